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

PlayerData PlayerDataStore::Prepare(std::optional<PlayerData> loaded, const Core::IClock& clock,
                                    std::int64_t startingCoins)
{
    if (!loaded) {
        loaded.emplace();
        loaded->coins = std::max<std::int64_t>(0, startingCoins);
        loaded->createdUtcTicks = clock.UtcNow().Ticks();
    }
    PlayerDataMigrator::Upgrade(*loaded);
    return std::move(*loaded);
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
    PlayerData data = Prepare(std::move(loaded), *clock, startingCoins);
    auto store = std::make_unique<PlayerDataStore>(std::move(saveService), std::move(clock), std::move(data), status);
    store->startingCoins_ = startingCoins;
    store->onBackup_ = status == SaveLoadStatus::ReadFailed && !isNew;
    // An unreadable save is not an empty one: the fresh record must not be written over it.
    if (isNew && status != SaveLoadStatus::ReadFailed) {
        store->SaveNow();
    }
    return store;
}

bool PlayerDataStore::RetryLoad()
{
    if (!LoadFailed()) {
        return true;
    }
    SaveLoadStatus status = SaveLoadStatus::ReadFailed;
    std::optional<PlayerData> loaded = saveService_->Load(status);
    if (status == SaveLoadStatus::ReadFailed) {
        return false;
    }
    const bool wasOnBackup = onBackup_;
    onBackup_ = false;
    lastSaveFailed_ = false;
    status_ = status;
    if (!loaded) {
        // Nothing stored after all (the files went away): the record in memory is the player's own
        // and keeps what was played on it.
        dirty_ = true;
        return true;
    }
    if (wasOnBackup && dirty_) {
        // The player has seen and played on the backup's record; the stored one differs from it by
        // the last save at most, and the save that follows keeps that one as the new backup.
        return true;
    }
    data_ = Prepare(std::move(loaded), *clock_, startingCoins_);
    dirty_ = false;
    Reloaded.Raise();
    return true;
}

bool PlayerDataStore::SaveNow()
{
    if (LoadFailed()) {
        RetryLoad();
        if (LoadFailed()) {
            SaveFailed.Raise();
            return false;
        }
        if (!dirty_) {
            return false;
        }
    }
    data_.lastSavedUtcTicks = clock_->UtcNow().Ticks();
    if (!saveService_->Save(data_)) {
        lastSaveFailed_ = true;
        SaveFailed.Raise();
        return false;
    }
    dirty_ = false;
    lastSaveFailed_ = false;
    Saved.Raise();
    return true;
}

bool PlayerDataStore::SaveIfDirty() { return dirty_ ? SaveNow() : true; }

} // namespace Brimwell::Save
