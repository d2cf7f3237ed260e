/*
 * Turns the outcome of a tap or an undo into its enumerator's name, returned as a string literal
 * that the caller must not free.
 */
#include "game/session/TapResult.h"
#include "game/session/UndoResult.h"

namespace Brimwell::Gameplay {

const char* ToString(TapResult result) noexcept {
    // Without a default label, compilers that check enum switches can warn when an enumerator has
    // no case.
    switch (result) {
        case TapResult::Selected: return "Selected";
        case TapResult::Deselected: return "Deselected";
        case TapResult::Poured: return "Poured";
        case TapResult::InvalidPour: return "InvalidPour";
        case TapResult::IgnoredEmpty: return "IgnoredEmpty";
        case TapResult::IgnoredComplete: return "IgnoredComplete";
        case TapResult::Ignored: return "Ignored";
    }
    return "Unknown";
}

const char* ToString(UndoResult result) noexcept {
    switch (result) {
        case UndoResult::Undone: return "Undone";
        case UndoResult::NothingToUndo: return "NothingToUndo";
        case UndoResult::NoUndosLeft: return "NoUndosLeft";
        case UndoResult::Inactive: return "Inactive";
    }
    // A value matching no case, such as one cast from an integer, falls through to here.
    return "Unknown";
}

}  // namespace Brimwell::Gameplay
