#pragma once
// Holds the player record for the whole process, knows whether it has unsaved changes, and saves on
// request. Services change `Data()` in place and call MarkDirty(); the game flow decides when to save.
// Main thread only. The store shares ownership of its save service and clock.
//
// When the save could not be read (LoadStatus() is ReadFailed) the player plays on the last record
// that still read (a backup, PlaysOnBackup()), or on a fresh one when none did; neither is saved over
// the files while the load fails: each save first tries the load again. Once it succeeds, a backup's
// record the player has played on since is kept and saved (what the main file held becomes the new
// backup); otherwise the stored record replaces the one in memory in place (Data() stays the same
// object) and Reloaded is raised, so the player's real progress comes back as soon as storage reads.
//
// SaveFailing() tells whether progress can be kept right now: it is set by every failed save (each of
// which raises SaveFailed) and while the load fails, and cleared by a successful save or reload.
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
    // While LoadFailed(): the record in memory is the last one that read, not a fresh one.
    bool PlaysOnBackup() const { return LoadFailed() && onBackup_; }
    // The last save failed, or the save cannot be read: what is played now is not kept yet.
    bool SaveFailing() const { return LoadFailed() || lastSaveFailed_; }
    bool IsDirty() const { return dirty_; }

    void MarkDirty() { dirty_ = true; }
    // While LoadFailed(), tries the load again; true once the record is loaded (now or before). A
    // successful retry takes the stored record (repaired), leaves the store clean and raises Reloaded,
    // unless the player has played on a backup's record since: that one stays, dirty, to be saved.
    bool RetryLoad();
    // Stamps lastSavedUtcTicks (even when the save then fails) and saves. On success the store is
    // clean and Saved is raised; on failure it stays as dirty as it was and SaveFailed is raised.
    // While LoadFailed() it retries the load first and, while that fails, answers false without
    // writing; a retry that reloads a clean store answers false too, with nothing left to write.
    bool SaveNow();
    // SaveNow() when dirty; true without writing otherwise.
    bool SaveIfDirty();

    // Raised after each successful save.
    Event<> Saved;
    // Raised when a retried load replaced the record in memory with the stored one.
    Event<> Reloaded;
    // Raised after each save that failed (also one refused because the load still fails).
    Event<> SaveFailed;

private:
    // The repaired record of a load, or a new player's when there was none.
    static PlayerData Prepare(std::optional<PlayerData> loaded, const Core::IClock& clock, std::int64_t startingCoins);

    std::shared_ptr<ISaveService> saveService_;
    std::shared_ptr<const Core::IClock> clock_;
    PlayerData data_;
    SaveLoadStatus status_;
    bool dirty_ = false;
    bool onBackup_ = false;
    bool lastSaveFailed_ = false;
    std::int64_t startingCoins_ = 0;
};

} // namespace Brimwell::Save
