#include "game/save/PlayerDataStore.h"

#include "core/Errors.h"
#include "game/save/PlayerDataMigrator.h"

#include <algorithm>

namespace Brimwell::Save {

PlayerDataStore::PlayerDataStore(std::shared_ptr<ISaveService> saveService,
                                 std::shared_ptr<const Core::IClock> clock, PlayerData data, SaveLoadStatus status)
    : saveService_(std::move(saveService)), clock_(std::move(clock)), data_(std::move(data)), status_(status)
{
    if (!saveService_) {
        throw ArgumentNullError("saveService");
    }
    if (!clock_) {
        throw ArgumentNullError("clock");
    }
}

std::unique_ptr<PlayerDataStore> PlayerDataStore::Load(std::shared_ptr<ISaveService> saveService,
                                                       std::shared_ptr<const Core::IClock> clock,
                                                       std::int64_t startingCoins)
{
    if (!saveService) {
        throw ArgumentNullError("saveService");
    }
    if (!clock) {
        throw ArgumentNullError("clock");
    }
    SaveLoadStatus status = SaveLoadStatus::NewPlayer;
    std::optional<PlayerData> loaded = saveService->Load(status);
    const bool isNew = !loaded.has_value();
    if (isNew) {
        loaded.emplace();
        loaded->coins = std::max<std::int64_t>(0, startingCoins);
        loaded->createdUtcTicks = clock->UtcNow().Ticks();
    }
    PlayerDataMigrator::Upgrade(*loaded);
    auto store = std::make_unique<PlayerDataStore>(std::move(saveService), std::move(clock), std::move(*loaded), status);
    if (isNew) {
        store->SaveNow();
    }
    return store;
}

bool PlayerDataStore::SaveNow()
{
    data_.lastSavedUtcTicks = clock_->UtcNow().Ticks();
    if (!saveService_->Save(data_)) {
        return false;
    }
    dirty_ = false;
    Saved.Raise();
    return true;
}

bool PlayerDataStore::SaveIfDirty() { return dirty_ ? SaveNow() : true; }

} // namespace Brimwell::Save
