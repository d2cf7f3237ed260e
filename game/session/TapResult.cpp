/*
 * Gives a tap's outcome as text; the literals last for the whole run, so callers may keep the
 * pointer.
 */
#include "game/session/TapResult.h"

namespace Brimwell::Gameplay {

const char* ToString(TapResult result) noexcept {
    switch (result) {
        case TapResult::Selected: return "Selected";
        case TapResult::Deselected: return "Deselected";
        case TapResult::Poured: return "Poured";
        case TapResult::InvalidPour: return "InvalidPour";
        case TapResult::IgnoredEmpty: return "IgnoredEmpty";
        case TapResult::IgnoredComplete: return "IgnoredComplete";
        case TapResult::Ignored: return "Ignored";
    }
    // Keeps the result non-null even for a value that no case matches.
    return "Unknown";
}

}  // namespace Brimwell::Gameplay
