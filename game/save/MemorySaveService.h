#pragma once
// Keeps the serialised record in memory: for hosts and tests that must not touch the disk.
#include "game/save/IPlayerDataSerializer.h"
#include "game/save/ISaveService.h"

#include <memory>
#include <optional>
#include <string>

namespace Brimwell::Save {

class MemorySaveService final : public ISaveService {
public:
    // Throws ArgumentNullError("serializer").
    explicit MemorySaveService(std::shared_ptr<const IPlayerDataSerializer> serializer);

    // Loaded with the deserialized text while one is held (which may still give none), otherwise
    // NewPlayer and none.
    std::optional<PlayerData> Load(SaveLoadStatus& status) override;
    bool Save(const PlayerData& data) override;
    void Delete() override;

    const std::optional<std::string>& Stored() const { return stored_; }
    int SaveCount() const { return saveCount_; }

private:
    std::shared_ptr<const IPlayerDataSerializer> serializer_;
    std::optional<std::string> stored_;
    int saveCount_ = 0;
};

} // namespace Brimwell::Save
