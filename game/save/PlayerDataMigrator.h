#pragma once
// Brings any record, read or new, into the shape the rest of the game relies on: no empty design ids,
// current design names, counters inside their ranges. It repairs instead of rejecting; no stored value
// makes it fail. PlayerDataStore runs it after every load and on every new record.
#include "game/save/PlayerData.h"

namespace Brimwell::Save {

class PlayerDataMigrator {
public:
    PlayerDataMigrator() = delete;

    static void Upgrade(PlayerData& data);
};

} // namespace Brimwell::Save
