#pragma once
// The answer of a pour check: legal or not, and if legal how many units of which colour would move.
#include "puzzle/PourFailure.h"

namespace Brimwell::Puzzle {

struct PourCheck {
    PourFailure Failure = PourFailure::None;
    int Amount = 0;
    int Color = -1;

    constexpr bool IsValid() const noexcept { return Failure == PourFailure::None; }

    static constexpr PourCheck Valid(int amount, int color) noexcept { return {PourFailure::None, amount, color}; }
    // A failed check always carries no amount and no colour.
    static constexpr PourCheck Invalid(PourFailure failure) noexcept { return {failure, 0, -1}; }

    constexpr bool operator==(const PourCheck&) const noexcept = default;
};

}  // namespace Brimwell::Puzzle
