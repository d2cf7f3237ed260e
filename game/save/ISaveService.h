#pragma once
// Where the player record is kept between runs. Called on the main thread, synchronously; the host
// builds one and PlayerDataStore uses it for the life of the process.
#include "game/save/PlayerData.h"
#include "game/save/SaveLoadStatus.h"

#include <optional>

namespace Brimwell::Save {

class ISaveService {
public:
    virtual ~ISaveService() = default;

    // The stored record, or none; `status` says how it was found. A damaged store is never an error
    // for the caller: it shows only in the status. With ReadFailed, a record given back is the last
    // one that could still be read (a backup), to be played on but not written over what could not.
    virtual std::optional<PlayerData> Load(SaveLoadStatus& status) = 0;
    // False when the record could not be stored; whatever was stored before is still readable.
    virtual bool Save(const PlayerData& data) = 0;
    virtual void Delete() = 0;
};

} // namespace Brimwell::Save
