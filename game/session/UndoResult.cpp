/*
 * Gives each undo outcome the spelling of its enumerator; a number cast from outside the
 * enumeration yields "Unknown" instead of failing.
 */
#include "game/session/UndoResult.h"

namespace Brimwell::Gameplay {

const char* ToString(UndoResult result) noexcept {
    switch (result) {
        case UndoResult::Undone: return "Undone";
        case UndoResult::NothingToUndo: return "NothingToUndo";
        case UndoResult::NoUndosLeft: return "NoUndosLeft";
        case UndoResult::Inactive: return "Inactive";
    }
    return "Unknown";
}

}  // namespace Brimwell::Gameplay
