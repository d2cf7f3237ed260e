#include "puzzle/SolutionVerifier.h"

#include <cstddef>

#include "core/Text.h"
#include "puzzle/Board.h"
#include "puzzle/PourRules.h"
#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"

namespace Brimwell::Puzzle {
namespace {

SolutionVerification Failed(std::size_t step, PourFailure failure) {
    return {false, false, static_cast<int>(step), failure};
}

// A stored move is one the player makes with two taps, and the first tap ignores a complete container,
// so a move out of one fails even where the pour itself would be legal.
PourFailure TapFailure(const Board& board, const Move& move, const PourCheck& check) {
    if (check.Failure == PourFailure::InvalidContainer) return check.Failure;
    if (move.From >= 0 && move.From < board.ContainerCount() && board.IsComplete(move.From)) {
        return PourFailure::SourceComplete;
    }
    return check.Failure;
}

}  // namespace

std::string SolutionVerification::ToString() const {
    if (FailedStep >= 0) {
        return Text::Format("move {0} is illegal ({1})", FailedStep + 1, Puzzle::ToString(Failure));
    }
    return SolvesPuzzle ? "valid solution" : "moves are legal but the puzzle is not solved at the end";
}

SolutionVerification SolutionVerifier::Verify(const PuzzleLayout& layout, std::span<const Move> moves) {
    Board board(layout);
    PourRecord record;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const PourCheck check = PourRules::Evaluate(board, moves[i].From, moves[i].To);
        const PourFailure failure = TapFailure(board, moves[i], check);
        if (failure != PourFailure::None) return Failed(i, failure);
        board.TryPour(moves[i].From, moves[i].To, record);
    }
    return {true, board.IsSolved(), -1, PourFailure::None};
}

SolutionVerification SolutionVerifier::Verify(const PuzzleLayout& layout, std::span<const Move> moves,
                                              const StageRules* rules) {
    if (rules == nullptr || (!rules->HasPourRules() && rules->MoveLimit() <= 0)) return Verify(layout, moves);

    Board board(layout);
    RuleState state;
    PourRecord record;
    const auto limit = static_cast<std::size_t>(rules->MoveLimit() > 0 ? rules->MoveLimit() : 0);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (limit > 0 && i >= limit) return Failed(i, PourFailure::NoMovesLeft);
        const PourCheck check = PourRules::Evaluate(board, moves[i].From, moves[i].To, rules, &state);
        const PourFailure failure = TapFailure(board, moves[i], check);
        if (failure != PourFailure::None) return Failed(i, failure);
        board.TryPour(moves[i].From, moves[i].To, rules, &state, record);
        state.AfterMove(rules, board, record);
        // A pour that solves the board wins even when a bomb's countdown runs out on it: the play
        // counts it as solved, and a verdict stricter than the play would reject stages players can win.
        if (state.HasExploded(rules) && !board.IsSolved()) return Failed(i, PourFailure::NoMovesLeft);
    }
    return {true, board.IsSolved(), -1, PourFailure::None};
}

}  // namespace Brimwell::Puzzle
