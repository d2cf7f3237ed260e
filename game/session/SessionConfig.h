#pragma once
// Tunables of one play, held by the game configuration under "session"; the field names are its keys.

namespace Brimwell::Gameplay {

struct SessionConfig {
    // Free undos at the start of a play and after a restart; a negative value counts as 0.
    int freeUndos = 5;
    // Whether a restart gives the free undos back (per attempt) or not (per play).
    bool resetFreeUndosOnRestart = true;
    // Whether an illegal pour moves the selection to the tapped container.
    bool selectTargetOnInvalidPour = true;
};

}  // namespace Brimwell::Gameplay
