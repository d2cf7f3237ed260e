#pragma once
// Holds the player record for the whole process, knows whether it has unsaved changes, and saves on
// request. Services change `Data()` in place and call MarkDirty(); the game flow decides when to save.
// Main thread only. The store shares ownership of its save service and clock.
//
// When the save could not be read (LoadStatus() is ReadFailed) the player plays on a fresh record
// that is never saved over the files: each save first tries the load again, and once it succeeds the
// stored record replaces the fresh one in place (Data() stays the same object) and Reloaded is raised,
// so the player's real progress comes back as soon as the storage reads again.
#include "core/Event.h"
#include "game/clock/IClock.h"
#include "game/save/ISaveService.h"
#include "game/save/PlayerData.h"
#include "game/save/SaveLoadStatus.h"

#include <cstdint>
#include <memory>

namespace Brimwell::Save {

class PlayerDataStore {
public:
    // Only stores its arguments. Throws ArgumentNullError("saveService") / ("clock").
    PlayerDataStore(std::shared_ptr<ISaveService> saveService, std::shared_ptr<const Core::IClock> clock,
                    PlayerData data, SaveLoadStatus status);

    // Loads and repairs the record; a player without one starts with max(0, startingCoins) coins and is
    // saved at once, unless the save could not be read. Throws ArgumentNullError("saveService") /
    // ("clock").
    static std::unique_ptr<PlayerDataStore> Load(std::shared_ptr<ISaveService> saveService,
                                                 std::shared_ptr<const Core::IClock> clock,
                                                 std::int64_t startingCoins);

    PlayerData& Data() { return data_; }
    const PlayerData& Data() const { return data_; }
    // The status of the last load: the first, or the retry that replaced a ReadFailed one.
    SaveLoadStatus LoadStatus() const { return status_; }
    // True while the save could not be read: nothing is saved until a retried load succeeds.
    bool LoadFailed() const { return status_ == SaveLoadStatus::ReadFailed; }
    bool IsDirty() const { return dirty_; }

    void MarkDirty() { dirty_ = true; }
    // While LoadFailed(), tries the load again; true once the record is loaded (now or before). A
    // successful retry takes the stored record (repaired), leaves the store clean and raises Reloaded.
    bool RetryLoad();
    // Stamps lastSavedUtcTicks (even when the save then fails) and saves. On success the store is
    // clean and Saved is raised; on failure it stays as dirty as it was. While LoadFailed() it
    // retries the load instead and answers false: the fresh record is not written.
    bool SaveNow();
    // SaveNow() when dirty; true without writing otherwise.
    bool SaveIfDirty();

    // Raised after each successful save.
    Event<> Saved;
    // Raised when a retried load replaced the fresh record with the stored one.
    Event<> Reloaded;

private:
    // The repaired record of a load, or a new player's when there was none.
    static PlayerData Prepare(std::optional<PlayerData> loaded, const Core::IClock& clock, std::int64_t startingCoins);

    std::shared_ptr<ISaveService> saveService_;
    std::shared_ptr<const Core::IClock> clock_;
    PlayerData data_;
    SaveLoadStatus status_;
    bool dirty_ = false;
    std::int64_t startingCoins_ = 0;
};

} // namespace Brimwell::Save
