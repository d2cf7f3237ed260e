/*
 * Maps each pour outcome to its name through a switch whose cases all return, so the decimal
 * fallback is reached only by values no case lists.
 */
#include "puzzle/PourFailure.h"

#include "core/Text.h"

namespace Brimwell::Puzzle {

std::string ToString(PourFailure failure) {
    // Without a default label, compilers can warn when a new enumerator has no case; until it gets
    // one it prints as its number.
    switch (failure) {
        case PourFailure::None: return "None";
        case PourFailure::InvalidContainer: return "InvalidContainer";
        case PourFailure::SameContainer: return "SameContainer";
        case PourFailure::SourceEmpty: return "SourceEmpty";
        case PourFailure::DestinationFull: return "DestinationFull";
        case PourFailure::ColorMismatch: return "ColorMismatch";
        case PourFailure::Frozen: return "Frozen";
        case PourFailure::Locked: return "Locked";
        case PourFailure::NoMovesLeft: return "NoMovesLeft";
        case PourFailure::Capped: return "Capped";
        case PourFailure::SourceComplete: return "SourceComplete";
    }
    // Only a cast of a stored number gets here; its value is still worth showing.
    return Text::FromInt(static_cast<long long>(failure));
}

}  // namespace Brimwell::Puzzle
