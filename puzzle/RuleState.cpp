/*
 * Combines the counters of one play with the fixed stage rules to decide which containers are
 * blocked and whether a bomb has run out. A single move count drives both thawing and bomb
 * countdowns, while the two masks record what is permanently opened or defused. AfterMove must
 * follow the pour on the board, and HasExploded must follow AfterMove to judge that pour.
 */
#include "puzzle/RuleState.h"

#include <algorithm>
#include <climits>

namespace Brimwell::Puzzle {

namespace {

constexpr int NotNegative(int value) noexcept { return value < 0 ? 0 : value; }

// Counters are plain ints that callers may set freely; saturating keeps a long play or a large grant
// from wrapping into a negative count.
constexpr int SaturatingAdd(int a, int b) noexcept {
    // Widened before adding, so INT_MAX plus 1 is clamped to INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

RuleState::RuleState(int movesMade, std::uint64_t unlockedMask, std::uint64_t defusedMask, int bonusMoves) noexcept
    : movesMade_(NotNegative(movesMade)),
      unlockedMask_(unlockedMask),
      defusedMask_(defusedMask),
      bonusMoves_(NotNegative(bonusMoves)) {}

RuleState RuleState::Clone() const noexcept { return RuleState(movesMade_, unlockedMask_, defusedMask_, bonusMoves_); }

int RuleState::FrozenMovesLeft(const StageRules& rules, int c) const noexcept {
    // With a frozen value of 3, one move made leaves 2 and five moves leave 0.
    const long long left = static_cast<long long>(rules.FrozenMoves(c)) - movesMade_;
    return left > 0 ? static_cast<int>(left) : 0;
}

bool RuleState::IsLocked(const StageRules& rules, int c) const noexcept { return rules.IsLocked(c) && !IsUnlocked(c); }

bool RuleState::IsBombPending(const StageRules& rules, int c) const noexcept { return rules.HasBomb(c) && !IsDefused(c); }

int RuleState::BombMovesLeft(const StageRules& rules, int c) const noexcept {
    if (!IsBombPending(rules, c)) return 0;
    // In 64 bits: the bonus and the move count are caller-set ints and may sit near the limits.
    const long long left = static_cast<long long>(rules.BombMoves(c)) + bonusMoves_ - movesMade_;
    // A bomb of 5 with 2 bonus moves and 4 moves made has 3 left.
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

PourFailure RuleState::Blocked(const StageRules& rules, int c) const noexcept {
    if (FrozenMovesLeft(rules, c) > 0) return PourFailure::Frozen;
    if (IsLocked(rules, c)) return PourFailure::Locked;
    return PourFailure::None;
}

bool RuleState::HasExploded(const StageRules* rules) const noexcept {
    if (rules == nullptr || rules->MaxBomb() == 0) return false;
    for (const int c : rules->SpecialContainers()) {
        // BombMovesLeft is also 0 where no bomb is pending, so the pending test must come first or
        // defused bombs would count as exploded.
        if (IsBombPending(*rules, c) && BombMovesLeft(*rules, c) == 0) return true;
    }
    return false;
}

void RuleState::AfterMove(const StageRules* rules, const IBoardView& board, const PourRecord& record,
                          std::vector<int>* opened, std::vector<int>* defused) {
    movesMade_ = SaturatingAdd(movesMade_, 1);
    if (rules == nullptr) return;
    const bool done = board.IsComplete(record.To);
    // The -1 is never compared with a lock colour, since the test below checks done first.
    const int color = done ? board.GetTopColor(record.To) : -1;
    const int boardCount = board.ContainerCount();
    for (const int c : rules->SpecialContainers()) {
        // Bits exist for containers 0..63 only; a container beyond cannot be marked and keeps its mechanic.
        if (c >= 64) continue;
        // Skipping unlocked containers keeps a later completion of the same colour from reporting
        // them again.
        if (done && rules->LockColor(c) == color && !IsUnlocked(c)) {
            unlockedMask_ |= std::uint64_t{1} << c;
            if (opened != nullptr) opened->push_back(c);
        }
        // Looks at every special container, not only the two in the record. The boardCount test
        // keeps rules for containers the board lacks from querying it.
        if (IsBombPending(*rules, c) && c < boardCount && (board.IsEmpty(c) || board.IsComplete(c))) {
            defusedMask_ |= std::uint64_t{1} << c;
            if (defused != nullptr) defused->push_back(c);
        }
    }
}

void RuleState::AfterUndo() noexcept {
    // Stops at 0, so surplus undos cannot lengthen frozen counts or countdowns.
    if (movesMade_ > 0) --movesMade_;
}

void RuleState::GrantMoves(int count) noexcept {
    if (count > 0) bonusMoves_ = SaturatingAdd(bonusMoves_, count);
}

}  // namespace Brimwell::Puzzle
