/*
 * Builds hint answers, ties each to a board by its layout text and renders them for reading. The
 * text stored at construction is what IsFor later compares with the board in play.
 */
#include "game/hints/HintResult.h"

#include <utility>

#include "core/Text.h"
#include "puzzle/PuzzleLayout.h"

namespace Brimwell::Gameplay {

std::string_view ToString(HintKind kind) noexcept {
    switch (kind) {
        case HintKind::Move: return "Move";
        case HintKind::UndoRecommended: return "UndoRecommended";
        case HintKind::ExtraBottleRecommended: return "ExtraBottleRecommended";
        case HintKind::NotFound: return "NotFound";
        case HintKind::AlreadySolved: return "AlreadySolved";
    }
    return "Unknown";
}

// Takes the fields as given and does not check that they fit the kind; ForMove fills in the ones a
// Move answer leaves unused.
HintResult::HintResult(HintKind kind, Puzzle::Move move, int undoSteps, bool extraBottleWouldHelp,
                       bool fromStoredSolution, std::string boardKey)
    : Kind(kind),
      Move(move),
      UndoSteps(undoSteps),
      ExtraBottleWouldHelp(extraBottleWouldHelp),
      FromStoredSolution(fromStoredSolution),
      BoardKey(std::move(boardKey)) {}

HintResult HintResult::ForMove(Puzzle::Move move, bool stored, std::string boardKey) {
    return HintResult(HintKind::Move, move, 0, false, stored, std::move(boardKey));
}

bool HintResult::IsFor(const Puzzle::IBoardView* board) const {
    // Compares content, not identity: another board object with the same layout text matches.
    return board != nullptr && board->ToLayout().ToString() == BoardKey;
}

std::string HintResult::ToString() const {
    if (Kind == HintKind::Move) return Text::Format("Move {0}", Move.ToString());
    // The qualifier is needed because inside the class the member ToString hides the free
    // function.
    return Text::Format("{0} (undo {1}, extra bottle helps: {2})", Gameplay::ToString(Kind), UndoSteps,
                        ExtraBottleWouldHelp);
}

}  // namespace Brimwell::Gameplay
