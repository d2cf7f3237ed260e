/*
 * Holds one record as serialised text, so a Load parses a fresh record instead of sharing the
 * object that was saved; the constructor refuses a null serializer because Load and Save use it
 * unchecked.
 */
#include "game/save/MemorySaveService.h"

#include "core/Errors.h"

namespace Brimwell::Save {

MemorySaveService::MemorySaveService(std::shared_ptr<const IPlayerDataSerializer> serializer)
    : serializer_(std::move(serializer))
{
    if (!serializer_) {
        throw ArgumentNullError("serializer");
    }
}

std::optional<PlayerData> MemorySaveService::Load(SaveLoadStatus& status)
{
    if (!stored_) {
        status = SaveLoadStatus::NewPlayer;
        return std::nullopt;
    }
    status = SaveLoadStatus::Loaded;
    return serializer_->Deserialize(*stored_);
}

bool MemorySaveService::Save(const PlayerData& data)
{
    stored_ = serializer_->Serialize(data);
    ++saveCount_;
    return true;
}

// The save count survives a delete.
void MemorySaveService::Delete() { stored_.reset(); }

} // namespace Brimwell::Save
