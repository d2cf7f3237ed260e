#pragma once
// What a request to take back the last pour came to.

namespace Brimwell::Gameplay {

enum class UndoResult : int {
    Undone = 0,
    NothingToUndo = 1,
    NoUndosLeft = 2,
    // The play is solved; only a restart brings it back.
    Inactive = 3,
};

const char* ToString(UndoResult result) noexcept;

}  // namespace Brimwell::Gameplay
