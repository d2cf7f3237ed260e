#pragma once
// The difficulty scale of stages. Stored in stage records, so the values are fixed.
#include <cstdint>
#include <string>

namespace Brimwell::Puzzle {

enum class DifficultyTier : std::int32_t {
    Tutorial = 0,
    Easy = 1,
    Medium = 2,
    Hard = 3,
    VeryHard = 4,
    Expert = 5,
    Master = 6,
};

// The member's name ("VeryHard"); a value outside the enumeration gives its decimal number.
std::string ToString(DifficultyTier tier);

}  // namespace Brimwell::Puzzle
