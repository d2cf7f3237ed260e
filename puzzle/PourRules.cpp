#include "puzzle/PourRules.h"

#include <algorithm>

namespace Brimwell::Puzzle {

PourCheck PourRules::Evaluate(const IBoardView& board, int from, int to) noexcept {
    const int count = board.ContainerCount();
    if (from < 0 || to < 0 || from >= count || to >= count) return PourCheck::Invalid(PourFailure::InvalidContainer);
    if (from == to) return PourCheck::Invalid(PourFailure::SameContainer);
    if (board.GetFill(from) == 0) return PourCheck::Invalid(PourFailure::SourceEmpty);
    const int destinationFill = board.GetFill(to);
    const int room = board.Capacity() - destinationFill;
    if (room <= 0) return PourCheck::Invalid(PourFailure::DestinationFull);
    const int color = board.GetTopColor(from);
    if (destinationFill > 0 && board.GetTopColor(to) != color) return PourCheck::Invalid(PourFailure::ColorMismatch);
    return PourCheck::Valid(std::min(board.GetTopRunLength(from), room), color);
}

bool PourRules::IsPointless(const IBoardView& board, int from, int to) {
    // A tap never selects a complete container, so a pour out of one is no move the player can make.
    return board.IsComplete(from) || (board.IsEmpty(to) && board.IsMonochrome(from));
}

}  // namespace Brimwell::Puzzle
