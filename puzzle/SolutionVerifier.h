#pragma once
// Replays a stored move list on a fresh board and says whether every move was legal and whether the
// board ends solved. A legal move is one the player's taps can make: a move out of a complete container
// (full, one colour) fails with SourceComplete, as the first tap ignores such a container. For the tooling that prepares stage data; the running game never calls it.
// Stateless, usable from any thread with its own arguments.
#include <span>
#include <string>

#include "puzzle/Move.h"
#include "puzzle/PourFailure.h"
#include "puzzle/PuzzleLayout.h"

namespace Brimwell::Puzzle {

class StageRules;

// The verdict of one replay.
struct SolutionVerification {
    bool AllMovesLegal = true;
    bool SolvesPuzzle = false;
    int FailedStep = -1;  // index from 0 of the first illegal move, -1 when every move was legal
    PourFailure Failure = PourFailure::None;

    bool IsValidSolution() const noexcept { return AllMovesLegal && SolvesPuzzle; }

    // "valid solution", "moves are legal but the puzzle is not solved at the end", or
    // «move 3 is illegal (DestinationFull)» (the step counted from 1).
    std::string ToString() const;

    bool operator==(const SolutionVerification&) const noexcept = default;
};

class SolutionVerifier {
public:
    SolutionVerifier() = delete;

    // Replay under the plain pour rules.
    static SolutionVerification Verify(const PuzzleLayout& layout, std::span<const Move> moves);

    // Replay under the stage's mechanics. A spent move limit or an exploded bomb fails the move that
    // reached it with NoMovesLeft; granted bonus moves play no part. Missing rules, or rules with no
    // special container and no move limit, replay under the plain rules.
    static SolutionVerification Verify(const PuzzleLayout& layout, std::span<const Move> moves,
                                       const StageRules* rules);
};

}  // namespace Brimwell::Puzzle
