#pragma once

namespace Brimwell::Save {

// What loading the player record came to.
enum class SaveLoadStatus {
    NewPlayer = 0,            // no save existed
    Loaded = 1,               // the main file read
    RecoveredFromBackup = 2,  // the main file was missing or damaged; ".tmp" or ".bak" read instead
    ResetAfterCorruption = 3, // save files existed but none read; the player starts fresh
    // A save file exists but could not be read (an I/O error or a refused permission, not damage):
    // nothing was quarantined, recovered over or reset, and no save replaces the files until a load
    // has succeeded.
    ReadFailed = 4,
};

} // namespace Brimwell::Save
