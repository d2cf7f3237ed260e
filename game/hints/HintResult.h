#pragma once
// One hint answer, for the board whose layout text is BoardKey. A plain value: it is computed on the hint
// worker and handed to the main thread by copy.
#include <string>

#include "game/hints/HintKind.h"
#include "puzzle/IBoardView.h"
#include "puzzle/Move.h"

namespace Brimwell::Gameplay {

struct HintResult {
    HintKind Kind = HintKind::NotFound;
    // The pour to make for a Move answer; (0, 0) otherwise.
    Puzzle::Move Move;
    // Pours to take back for UndoRecommended; 0 otherwise.
    int UndoSteps = 0;
    // One extra empty bottle makes the position solvable (looked at only when the position is lost).
    bool ExtraBottleWouldHelp = false;
    // The move comes from the stage's stored solution rather than a search.
    bool FromStoredSolution = false;
    // Layout text of the board the answer is for.
    std::string BoardKey;

    HintResult() = default;
    HintResult(HintKind kind, Puzzle::Move move, int undoSteps, bool extraBottleWouldHelp, bool fromStoredSolution,
               std::string boardKey);

    // A Move answer.
    static HintResult ForMove(Puzzle::Move move, bool stored, std::string boardKey);

    bool HasMove() const noexcept { return Kind == HintKind::Move; }

    // The answer was made for exactly this board (same layout text); false for a missing board. An answer
    // that is not for the board on screen is stale and must not be shown or charged for.
    bool IsFor(const Puzzle::IBoardView* board) const;
    bool IsFor(const Puzzle::IBoardView& board) const { return IsFor(&board); }

    // "Move 3->5", or "UndoRecommended (undo 2, extra bottle helps: True)".
    std::string ToString() const;

    bool operator==(const HintResult&) const = default;
};

}  // namespace Brimwell::Gameplay
