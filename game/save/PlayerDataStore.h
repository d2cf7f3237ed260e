#pragma once
// Holds the player record for the whole process, knows whether it has unsaved changes, and saves on
// request. Services change `Data()` in place and call MarkDirty(); the game flow decides when to save.
// Main thread only. The store shares ownership of its save service and clock.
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
    // saved at once. Throws ArgumentNullError("saveService") / ("clock").
    static std::unique_ptr<PlayerDataStore> Load(std::shared_ptr<ISaveService> saveService,
                                                 std::shared_ptr<const Core::IClock> clock,
                                                 std::int64_t startingCoins);

    PlayerData& Data() { return data_; }
    const PlayerData& Data() const { return data_; }
    SaveLoadStatus LoadStatus() const { return status_; }
    bool IsDirty() const { return dirty_; }

    void MarkDirty() { dirty_ = true; }
    // Stamps lastSavedUtcTicks (even when the save then fails) and saves. On success the store is
    // clean and Saved is raised; on failure it stays as dirty as it was.
    bool SaveNow();
    // SaveNow() when dirty; true without writing otherwise.
    bool SaveIfDirty();

    // Raised after each successful save.
    Event<> Saved;

private:
    std::shared_ptr<ISaveService> saveService_;
    std::shared_ptr<const Core::IClock> clock_;
    PlayerData data_;
    SaveLoadStatus status_;
    bool dirty_ = false;
};

} // namespace Brimwell::Save
