// The stage-mechanics overloads of PourRules and Board. They sit apart from the plain rules because
// they need StageRules and RuleState, which the plain board knows nothing about.
#include <algorithm>

#include "core/Errors.h"
#include "puzzle/Board.h"
#include "puzzle/PourRules.h"
#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"

namespace Brimwell::Puzzle {

// Indices are checked before anything else because the later board and state lookups use them.
// Blocked containers come before the fill checks, so a blocked empty source reports the block, not
// SourceEmpty.
PourCheck PourRules::Evaluate(const IBoardView& board, int from, int to, const StageRules* rules,
                              const RuleState* state) {
    if (rules == nullptr || !rules->HasPourRules()) return Evaluate(board, from, to);
    const int count = board.ContainerCount();
    if (from < 0 || to < 0 || from >= count || to >= count) return PourCheck::Invalid(PourFailure::InvalidContainer);
    if (from == to) return PourCheck::Invalid(PourFailure::SameContainer);
    // Without a state, blocking is not checked at all; the stone, cap and narrow rules below still
    // apply.
    if (state != nullptr) {
        const PourFailure source = state->Blocked(*rules, from);
        if (source != PourFailure::None) return PourCheck::Invalid(source);
        const PourFailure destination = state->Blocked(*rules, to);
        if (destination != PourFailure::None) return PourCheck::Invalid(destination);
    }
    const int sourceFill = board.GetFill(from);
    if (sourceFill == 0) return PourCheck::Invalid(PourFailure::SourceEmpty);
    const int destinationFill = board.GetFill(to);
    // Stones take up room only in the destination: capacity 4, fill 1 and one stone leave room for
    // 2.
    const int room = board.Capacity() - destinationFill - rules->Stones(to);
    if (room <= 0) return PourCheck::Invalid(PourFailure::DestinationFull);
    const int color = board.GetTopColor(from);
    if (destinationFill > 0 && board.GetTopColor(to) != color) return PourCheck::Invalid(PourFailure::ColorMismatch);
    // Tested after the top colours, so a filled destination with another top colour reports
    // ColorMismatch even when it is capped.
    if (rules->IsCapped(to) && rules->CapColor(to) != color) return PourCheck::Invalid(PourFailure::Capped);
    // A narrow source gives one unit per pour: a top run of 3 with room for 2 moves 1 instead of
    // 2.
    const int offered = rules->IsNarrow(from) ? 1 : board.GetTopRunLength(from);
    return PourCheck::Valid(std::min(room, offered), color);
}

// Mechanics can only rescue a pour the plain rule calls pointless, never condemn another one. A
// complete source stays pointless whatever the mechanics.
bool PourRules::IsPointless(const IBoardView& board, int from, int to, const StageRules* rules,
                            const RuleState* state) {
    if (!IsPointless(board, from, to)) return false;
    if (board.IsComplete(from) || rules == nullptr || !rules->HasPourRules()) return true;
    // With no state to tell whether a bomb is still pending, any bomb the rules place counts.
    const auto keepsMeaning = [&](int c) {
        if (rules->IsPermanent(c)) return true;
        return state != nullptr ? state->IsBombPending(*rules, c) : rules->HasBomb(c);
    };
    return !keepsMeaning(from) && !keepsMeaning(to);
}

// An illegal pour goes through Apply too, which zeroes `record` and leaves the board alone.
bool Board::TryPour(int from, int to, const StageRules* rules, const RuleState* state, PourRecord& record) {
    return Apply(PourRules::Evaluate(*this, from, to, rules, state), from, to, record);
}

void Board::GetLegalMoves(std::vector<Move>& buffer, bool productiveOnly, const StageRules* rules,
                          const RuleState* state) const {
    buffer.clear();
    const int count = ContainerCount();
    for (int from = 0; from < count; ++from) {
        // Evaluate would reject an empty source anyway; skipping it here saves the whole inner
        // loop.
        if (fills_[static_cast<std::size_t>(from)] == 0) continue;
        for (int to = 0; to < count; ++to) {
            if (to == from) continue;
            if (!PourRules::Evaluate(*this, from, to, rules, state).IsValid()) continue;
            if (productiveOnly && PourRules::IsPointless(*this, from, to, rules, state)) continue;
            buffer.emplace_back(from, to);
        }
    }
}

// Stops at the first pour that counts, without filling a buffer. It needs both rules and state; if
// either is missing, the plain overload answers.
bool Board::HasProductiveMove(const StageRules* rules, const RuleState* state) const {
    if (rules == nullptr || state == nullptr || !rules->HasPourRules()) return HasProductiveMove();
    const int movesMade = state->MovesMade();
    const int maxFrozen = rules->MaxFrozen();
    const int count = ContainerCount();
    for (int from = 0; from < count; ++from) {
        // Complete sources are skipped before the frozen exception below, so a pour out of one
        // never counts, even while ice remains. With a MaxFrozen of 5, a pointless pour from
        // another source counts after 4 moves but no longer after 5.
        if (fills_[static_cast<std::size_t>(from)] == 0 || IsComplete(from)) continue;
        for (int to = 0; to < count; ++to) {
            if (to == from) continue;
            if (!PourRules::Evaluate(*this, from, to, rules, state).IsValid()) continue;
            // While some container may still be frozen, any legal pour counts: waiting moves thaw the ice.
            if (movesMade < maxFrozen || !PourRules::IsPointless(*this, from, to, rules, state)) return true;
        }
    }
    return false;
}

}  // namespace Brimwell::Puzzle
