#pragma once
// Why a pour is illegal. An illegal pour is an expected outcome, not an error: checks answer one of
// these and leave the board unchanged. The numeric values are stable.
#include <cstdint>
#include <string>

namespace Brimwell::Puzzle {

enum class PourFailure : std::int32_t {
    None = 0,              // the pour is legal
    InvalidContainer = 1,  // a container index is outside the board
    SameContainer = 2,     // source and destination are the same container
    SourceEmpty = 3,       // the source holds nothing
    DestinationFull = 4,   // the destination has no room
    ColorMismatch = 5,     // the destination's top colour differs from the source's
    Frozen = 6,            // source or destination is still frozen
    Locked = 7,            // source or destination is still locked
    NoMovesLeft = 8,       // the move limit is used up or a bomb went off; reported by plays and verifiers,
                           // never by a pour check
    Capped = 9,            // the destination accepts only another colour
    SourceComplete = 10,   // the source is complete (full, one colour), which a tap never selects; reported
                           // by verifiers of stored moves, never by a pour check
};

// The member's name ("DestinationFull"); a value outside the enumeration gives its decimal number.
std::string ToString(PourFailure failure);

}  // namespace Brimwell::Puzzle
