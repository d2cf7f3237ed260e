#include "puzzle/DifficultyTier.h"

#include "core/Text.h"

namespace Brimwell::Puzzle {

std::string ToString(DifficultyTier tier) {
    switch (tier) {
        case DifficultyTier::Tutorial: return "Tutorial";
        case DifficultyTier::Easy: return "Easy";
        case DifficultyTier::Medium: return "Medium";
        case DifficultyTier::Hard: return "Hard";
        case DifficultyTier::VeryHard: return "VeryHard";
        case DifficultyTier::Expert: return "Expert";
        case DifficultyTier::Master: return "Master";
    }
    // Only a cast of a stored number gets here; its value is still worth showing.
    return Text::FromInt(static_cast<long long>(tier));
}

}  // namespace Brimwell::Puzzle
