/*
 * Follows the play state kept beside a board: moves made, bonus moves, and bit masks of unlocked
 * and defused containers. Each play pours on the board first and then advances the state with the
 * resulting record. Freezing and bomb countdowns are worked out from the move counts, so undo
 * brings them back, while opened locks and defused bombs are stored bits that survive it. The
 * board and the state are undone separately.
 */
#include "puzzle/RuleState.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/PourRules.h"
#include "puzzle/PuzzleLayout.h"
#include "puzzle/StageRules.h"

using Brimwell::Puzzle::Board;
using Brimwell::Puzzle::PourFailure;
using Brimwell::Puzzle::PourRecord;
using Brimwell::Puzzle::PourRules;
using Brimwell::Puzzle::PuzzleLayout;
using Brimwell::Puzzle::RuleState;
using Brimwell::Puzzle::StageRules;

namespace {

// Pours with the mechanics and advances the state the way a play does.
PourRecord Pour(Board& board, const StageRules& rules, RuleState& state, int from, int to,
                std::vector<int>* opened = nullptr, std::vector<int>* defused = nullptr) {
    // The pour is judged by the state before the move is counted. AfterMove then needs the board
    // as it is after the pour, together with the record that TryPour filled in, to find what was
    // completed or emptied.
    PourRecord record;
    EXPECT_TRUE(board.TryPour(from, to, &rules, &state, record)) << from << "->" << to;
    state.AfterMove(&rules, board, record, opened, defused);
    return record;
}

TEST(RuleState, ConstructionTakesNegativeCountsAsZero) {
    const RuleState zero;
    EXPECT_EQ(zero, RuleState(0, 0, 0, 0));
    // Only the two counts are raised to zero. The masks are taken bit for bit, including the top
    // bit for container 63.
    const RuleState state(-3, 0b101, 0x8000000000000000ull, -1);
    EXPECT_EQ(state.MovesMade(), 0);
    EXPECT_EQ(state.BonusMoves(), 0);
    EXPECT_EQ(state.UnlockedMask(), 0b101u);
    EXPECT_EQ(state.DefusedMask(), 0x8000000000000000ull);

    RuleState set;
    // The setter applies the same floor as the constructor.
    set.SetMovesMade(-2);
    set.SetBonusMoves(7);
    const RuleState clone = set.Clone();
    EXPECT_EQ(clone.MovesMade(), 0);
    EXPECT_EQ(clone.BonusMoves(), 7);
}

TEST(RuleState, BitsExistForContainersZeroToSixtyThree) {
    const std::uint64_t all = ~std::uint64_t{0};
    EXPECT_TRUE(RuleState::Bit(all, 0));
    EXPECT_TRUE(RuleState::Bit(all, 63));
    // Indices outside 0 to 63 have to be answered before any shift, because shifting a 64-bit
    // value by 64 or by a negative amount is undefined in C++.
    EXPECT_FALSE(RuleState::Bit(all, 64));
    EXPECT_FALSE(RuleState::Bit(all, -1));
    EXPECT_FALSE(RuleState::Bit(0b10, 0));
    const RuleState state(0, 0b100, 0b1000, 0);
    EXPECT_TRUE(state.IsUnlocked(2));
    EXPECT_TRUE(state.IsDefused(3));
    EXPECT_FALSE(state.IsUnlocked(3));
}

TEST(RuleState, FrozenContainerThawsAfterItsMovesAndRefreezesOnUndo) {
    // Containers 0 and 1 pass one unit back and forth; container 2 is frozen for 3 moves.
    Board board(PuzzleLayout(4, {{1}, {}, {2, 2}, {}}));
    // The pair reads as container 2, frozen for 3 moves.
    const auto rules = StageRules::Create(4, {{2, 3}});
    RuleState state;
    Pour(board, *rules, state, 0, 1);
    Pour(board, *rules, state, 1, 0);
    EXPECT_EQ(state.Blocked(*rules, 2), PourFailure::Frozen);
    // Two of the three moves are spent, so 3 - 2 = 1 is left. The third pour brings it to 0 and
    // thaws the container.
    EXPECT_EQ(state.FrozenMovesLeft(*rules, 2), 1);
    EXPECT_TRUE(state.IsFrozen(*rules, 2));
    // Container 3 is empty and would accept the pour, so the freeze alone causes the refusal.
    EXPECT_EQ(PourRules::Evaluate(board, 2, 3, rules.get(), &state).Failure, PourFailure::Frozen);
    Pour(board, *rules, state, 0, 1);
    EXPECT_EQ(state.Blocked(*rules, 2), PourFailure::None);
    EXPECT_EQ(state.FrozenMovesLeft(*rules, 2), 0);
    // Undo takes the move count from 3 back to 2, and the freeze follows because it depends on
    // that count alone.
    state.AfterUndo();
    EXPECT_EQ(state.Blocked(*rules, 2), PourFailure::Frozen);
    EXPECT_EQ(state.MovesMade(), 2);
}

TEST(RuleState, CompletingTheKeyColourOpensTheLockForGood) {
    // Pouring container 1's two 3s onto container 0 completes colour 3 and opens container 4.
    Board board(PuzzleLayout(4, {{3, 3}, {3, 3}, {0, 0, 0, 0}, {}, {1}}));
    // The third argument pairs a locked container with its key colour: container 4 waits for
    // colour 3 and container 3 for colour 0.
    const auto rules = StageRules::Create(5, {}, {{4, 3}, {3, 0}});
    RuleState state;
    EXPECT_EQ(state.Blocked(*rules, 4), PourFailure::Locked);
    std::vector<int> opened;
    const PourRecord record = Pour(board, *rules, state, 1, 0, &opened);
    // Container 3 waits for colour 0, which is complete already but was not completed by this pour.
    EXPECT_EQ(opened, std::vector<int>{4});
    EXPECT_TRUE(state.IsUnlocked(4));
    EXPECT_FALSE(state.IsLocked(*rules, 4));
    EXPECT_TRUE(state.IsLocked(*rules, 3));
    // Revert restores the units and AfterUndo lowers the move count. Neither does the other's
    // part, so an undo needs both calls.
    board.Revert(record);
    state.AfterUndo();
    EXPECT_EQ(state.MovesMade(), 0);
    EXPECT_EQ(state.Blocked(*rules, 4), PourFailure::None);
    // Completing colour 3 again reports nothing new.
    opened.clear();
    Pour(board, *rules, state, 1, 0, &opened);
    EXPECT_TRUE(opened.empty());
}

TEST(RuleState, BombExplodesWhenItsCountdownRunsOutWhilePending) {
    // Container 2 holds the bomb (countdown 5); 0 and 1 pass a unit back and forth to spend moves.
    const auto rules = StageRules::Create(4, {}, {}, {}, 0, {}, {}, {}, {{2, 5}});
    Board board(PuzzleLayout(4, {{1}, {}, {2, 3}, {}}));
    RuleState state;
    // Even steps pour 0 into 1 and odd steps pour back. After four moves the unit is in container
    // 0 again and 5 - 4 = 1 move is left on the bomb.
    for (int i = 0; i < 4; ++i) Pour(board, *rules, state, i % 2 == 0 ? 0 : 1, i % 2 == 0 ? 1 : 0);
    EXPECT_TRUE(state.IsBombPending(*rules, 2));
    EXPECT_EQ(state.BombMovesLeft(*rules, 2), 1);
    EXPECT_FALSE(state.HasExploded(rules.get()));

    // The state and the board are cloned together so that both branches below start from the same
    // position.
    RuleState late = state.Clone();
    Board lateBoard = board.Clone();
    Pour(lateBoard, *rules, late, 0, 1);
    EXPECT_EQ(late.BombMovesLeft(*rules, 2), 0);
    EXPECT_TRUE(late.HasExploded(rules.get()));
    // The explosion is not stored either: with one move taken back, the countdown is 1 again.
    late.AfterUndo();
    EXPECT_FALSE(late.HasExploded(rules.get()));

    // Five granted moves push the explosion back by five moves.
    RuleState granted = state.Clone();
    Board grantedBoard = board.Clone();
    // The bomb now has 5 + 5 - 4 = 6 moves left. Five pours leave 1, and the sixth sets it off.
    granted.GrantMoves(5);
    for (int i = 0; i < 5; ++i) {
        Pour(grantedBoard, *rules, granted, i % 2 == 0 ? 0 : 1, i % 2 == 0 ? 1 : 0);
        EXPECT_FALSE(granted.HasExploded(rules.get())) << i;
    }
    EXPECT_EQ(granted.BombMovesLeft(*rules, 2), 1);
    // The fifth pour left the unit in container 1, so this one has to go back to 0.
    Pour(grantedBoard, *rules, granted, 1, 0);
    EXPECT_TRUE(granted.HasExploded(rules.get()));
}

TEST(RuleState, EmptyingABombOnItsLastMoveDefusesIt) {
    const auto rules = StageRules::Create(3, {}, {}, {}, 0, {}, {}, {}, {{0, 1}, {2, 4}});
    Board board(PuzzleLayout(4, {{1}, {}, {2}}));
    RuleState state;
    std::vector<int> defused;
    // This single pour empties container 0 and also uses up its countdown of 1. The defusal has to
    // count in the same step, or the bomb would explode with no moves left.
    Pour(board, *rules, state, 0, 1, nullptr, &defused);
    EXPECT_EQ(defused, std::vector<int>{0});
    EXPECT_TRUE(state.IsDefused(0));
    EXPECT_EQ(state.BombMovesLeft(*rules, 0), 0);
    EXPECT_FALSE(state.HasExploded(rules.get()));
    // A defusal stays through undo while the other bomb's countdown grows back.
    state.AfterUndo();
    EXPECT_TRUE(state.IsDefused(0));
    // Bomb 2 was down to 3 after the pour and is back at 4.
    EXPECT_EQ(state.BombMovesLeft(*rules, 2), 4);
}

TEST(RuleState, CompletingABombContainerDefusesIt) {
    const auto rules = StageRules::Create(3, {}, {}, {}, 0, {}, {}, {}, {{1, 2}});
    // With capacity 2, the poured 4 fills container 1 with a single colour. That completes it, and
    // its bit in the mask is 0b10.
    Board board(PuzzleLayout(2, {{4}, {4}, {5}}));
    RuleState state;
    std::vector<int> defused;
    Pour(board, *rules, state, 0, 1, nullptr, &defused);
    EXPECT_EQ(defused, std::vector<int>{1});
    EXPECT_EQ(state.DefusedMask(), 0b10u);
}

TEST(RuleState, MissingRulesOnlyCountTheMove) {
    Board board(PuzzleLayout(4, {{1}, {}}));
    RuleState state(0, 0, 0, 0);
    PourRecord record;
    // The record is used on the next line, so the test stops here if the pour is refused.
    ASSERT_TRUE(board.TryPour(0, 1, record));
    state.AfterMove(nullptr, board, record);
    EXPECT_EQ(state, RuleState(1, 0, 0, 0));
    EXPECT_FALSE(state.HasExploded(nullptr));
    state.AfterUndo();
    // The second undo has no move to take back, and the count stays at zero.
    state.AfterUndo();
    EXPECT_EQ(state.MovesMade(), 0);
}

TEST(RuleState, GrantsAddOnlyPositiveCountsAndNeverWrap) {
    const auto rules = StageRules::Create(1, {}, {}, {}, 0, {}, {}, {}, {{0, 40}});
    RuleState state;
    state.GrantMoves(0);
    state.GrantMoves(-5);
    EXPECT_EQ(state.BonusMoves(), 0);
    state.GrantMoves(3);
    // The countdown of 40 is extended by the 3 bonus moves.
    EXPECT_EQ(state.BombMovesLeft(*rules, 0), 43);
    // 3 + INT_MAX is held at INT_MAX, and so is the countdown of 40 plus that bonus.
    state.GrantMoves(INT_MAX);
    EXPECT_EQ(state.BonusMoves(), INT_MAX);
    EXPECT_EQ(state.BombMovesLeft(*rules, 0), INT_MAX);
    state.SetMovesMade(INT_MAX);
    // 40 + INT_MAX - INT_MAX is 40. The sum must be kept wide until the moves are subtracted:
    // capping it at INT_MAX beforehand would give 0.
    EXPECT_EQ(state.BombMovesLeft(*rules, 0), 40);
    // Container 0 has a bomb but no freeze, so nothing is left to wait for.
    EXPECT_EQ(state.FrozenMovesLeft(*rules, 0), 0);
}

}  // namespace
