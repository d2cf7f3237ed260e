#pragma once
// What a hint answer tells the player to do.
#include <string_view>

namespace Brimwell::Gameplay {

enum class HintKind : int {
    Move = 0,                    // make this pour
    UndoRecommended = 1,         // the position is lost; taking back some pours makes it solvable
    ExtraBottleRecommended = 2,  // the position is lost; one more empty bottle makes it solvable
    NotFound = 3,                // no advice: the search ran out of budget, or nothing helps
    AlreadySolved = 4,
};

// The enumerator's name ("UndoRecommended").
std::string_view ToString(HintKind kind) noexcept;

}  // namespace Brimwell::Gameplay
