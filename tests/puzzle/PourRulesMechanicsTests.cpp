// The stage-mechanics forms of PourRules and of the Board operations built on them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/Move.h"
#include "puzzle/PourCheck.h"
#include "puzzle/PourRules.h"
#include "puzzle/PuzzleLayout.h"
#include "puzzle/RuleState.h"
#include "puzzle/StageRules.h"

using namespace Brimwell::Puzzle;

namespace {

using Values = StageRules::ContainerValues;

// Capacity 4:            0: 1 1 1    1: empty   2: 2 1    3: 2 2 2 2 (full)   4: empty   5: 3
Board MixedBoard() { return Board(PuzzleLayout(4, {{1, 1, 1}, {}, {2, 1}, {2, 2, 2, 2}, {}, {3}})); }

// One pour on MixedBoard and its expected check. An absent state is passed as a null pointer,
// which differs from a fresh state: a fresh one has no moves made and no locks opened, so ice and
// locks still block.
struct CheckCase {
    const char* name;
    std::shared_ptr<const StageRules> rules;
    std::optional<RuleState> state;
    int from;
    int to;
    PourCheck expected;
};

// Builds rules for the six containers of MixedBoard, leaving out hidden layers and the move limit.
// Values pair a container index with a number: moves until thaw for frozen, a colour for locked
// and capped, a count for stones. Necks are bare indices.
std::shared_ptr<const StageRules> Rules(Values frozen, Values locked = {}, Values capped = {}, std::vector<int> necks = {},
                                        Values stones = {}, Values bombs = {}) {
    return StageRules::Create(6, frozen, locked, {}, 0, capped, necks, stones, bombs);
}

// Most rejections break two rules at once, so the expected failure shows which check comes first:
// index, same container, blocked source, blocked destination, empty source, full destination,
// colour mismatch, cap. Within one container ice is reported before a lock. Changing this order
// changes the reason a caller receives, even though the pour stays illegal.
TEST(PourRulesWithMechanics, ChecksInTheirOrderSourceBeforeDestination) {
    const RuleState fresh;
    const auto invalid = [](PourFailure f) { return PourCheck::Invalid(f); };
    // Valid takes the amount, then the colour. The amount is the smallest of the top run, the free
    // room and the neck limit. Container 0 has a run of three; container 2 holds two units, so one
    // stone leaves 4 - 2 - 1 = 1 and only one unit moves. The second number of the state is a bit
    // mask of opened locks, so 0b100 opens container 2.
    const std::vector<CheckCase> cases = {
        {"index outside before blocked", Rules({{0, 3}, {1, 3}}), fresh, -1, 1, invalid(PourFailure::InvalidContainer)},
        {"index past the end", Rules({{0, 3}}), fresh, 0, 6, invalid(PourFailure::InvalidContainer)},
        {"same container before blocked", Rules({{1, 3}}), fresh, 1, 1, invalid(PourFailure::SameContainer)},
        {"frozen source into locked destination", Rules({{0, 2}}, {{2, 5}}), fresh, 0, 2, invalid(PourFailure::Frozen)},
        {"locked source into frozen destination", Rules({{2, 2}}, {{0, 5}}), fresh, 0, 2, invalid(PourFailure::Locked)},
        {"frozen before locked in one container", Rules({{0, 2}}, {{0, 5}}), fresh, 0, 2, invalid(PourFailure::Frozen)},
        {"blocked destination before an empty source", Rules({{2, 1}}), fresh, 1, 2, invalid(PourFailure::Frozen)},
        {"locked destination before a full one", Rules({}, {{3, 2}}), fresh, 0, 3, invalid(PourFailure::Locked)},
        {"empty source before a full destination", Rules({}, {}, {}, {}, {{4, 1}}), fresh, 1, 3,
         invalid(PourFailure::SourceEmpty)},
        {"stones fill the destination", Rules({}, {}, {}, {}, {{2, 2}}), fresh, 0, 2,
         invalid(PourFailure::DestinationFull)},
        {"full before a colour mismatch", Rules({{4, 1}}), RuleState(1, 0, 0, 0), 0, 3,
         invalid(PourFailure::DestinationFull)},
        {"mismatch before the cap", Rules({}, {}, {{5, 4}}), fresh, 0, 5, invalid(PourFailure::ColorMismatch)},
        {"cap rejects even into an empty container", Rules({}, {}, {{1, 4}}), fresh, 0, 1, invalid(PourFailure::Capped)},
        {"cap accepts its colour", Rules({}, {}, {{1, 1}}), fresh, 0, 1, PourCheck::Valid(3, 1)},
        {"one stone and two units leave room for one", Rules({}, {}, {}, {}, {{2, 1}}), fresh, 0, 2,
         PourCheck::Valid(1, 1)},
        {"a narrow neck pours one unit of a run of three", Rules({}, {}, {}, {0}), fresh, 0, 1, PourCheck::Valid(1, 1)},
        {"thawed once the moves are made", Rules({{2, 2}}), RuleState(2, 0, 0, 0), 0, 2, PourCheck::Valid(2, 1)},
        {"open once unlocked", Rules({}, {{2, 5}}), RuleState(0, 0b100, 0, 0), 0, 2, PourCheck::Valid(2, 1)},
        {"without a state nothing is blocked", Rules({{0, 5}}, {{1, 0}}), std::nullopt, 0, 1, PourCheck::Valid(3, 1)},
        {"without a state stones still count", Rules({{0, 5}}, {}, {}, {}, {{2, 1}}), std::nullopt, 0, 2,
         PourCheck::Valid(1, 1)},
        {"without a state caps still count", Rules({{0, 5}}, {}, {{1, 0}}), std::nullopt, 0, 1,
         invalid(PourFailure::Capped)},
        {"without a state necks still count", Rules({{1, 5}}, {}, {}, {0}), std::nullopt, 0, 4, PourCheck::Valid(1, 1)},
        {"containers beyond the rules have no mechanic", StageRules::Create(2, {{0, 9}}), fresh, 2, 4,
         PourCheck::Valid(1, 1)},
    };
    const Board board = MixedBoard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns the optional into the nullable pointer that Evaluate takes. It points into the
        // case list, which outlives the call.
        const RuleState* state = c.state ? &*c.state : nullptr;
        EXPECT_EQ(PourRules::Evaluate(board, c.from, c.to, c.rules.get(), state), c.expected);
    }
}

TEST(PourRulesWithMechanics, RulesWithoutSpecialContainersPourByThePlainRules) {
    // Hidden layers, a move limit and tightness change no pour; a frozen state would otherwise show.
    const auto hiddenOnly = StageRules::Create(6, {}, {}, {{0, 2}, {3, 1}}, 5, {}, {}, {}, {}, true);
    const RuleState state(0, 0, 0, 0);
    const Board board = MixedBoard();
    // Runs one index past each end of the six containers, so rejected indices are compared as well
    // as real pours.
    for (int from = -1; from <= 6; ++from) {
        for (int to = -1; to <= 6; ++to) {
            EXPECT_EQ(PourRules::Evaluate(board, from, to, hiddenOnly.get(), &state), PourRules::Evaluate(board, from, to));
            EXPECT_EQ(PourRules::Evaluate(board, from, to, nullptr, &state), PourRules::Evaluate(board, from, to));
        }
    }
    std::vector<Move> plain;
    std::vector<Move> ruled;
    for (const bool productiveOnly : {false, true}) {
        // Both lists must match in order as well as content, with and without the filter for
        // pointless pours.
        board.GetLegalMoves(plain, productiveOnly);
        board.GetLegalMoves(ruled, productiveOnly, hiddenOnly.get(), &state);
        EXPECT_EQ(ruled, plain);
    }
    EXPECT_EQ(board.HasProductiveMove(hiddenOnly.get(), &state), board.HasProductiveMove());
}

// One pour and whether it counts as pointless, meaning that it only moves a one-colour stack into
// an empty container, or empties a complete one, without gaining anything.
struct PointlessCase {
    const char* name;
    std::shared_ptr<const StageRules> rules;
    std::optional<RuleState> state;
    int from;
    int to;
    bool pointless;
};

// Ice alone does not rescue a pointless pour, because it goes away by itself. A neck, cap or
// stones make the two containers unequal, so moving a stack between them can matter, and so can a
// bomb not yet defused. A complete source overrides all of these: its pour stays pointless even
// into a capped container or with a bomb inside.
TEST(PourRulesWithMechanics, PermanentContainersAndLiveBombsKeepAPourMeaningful) {
    // Capacity 4:  0: 1 1 (one colour)   1: empty   2: 3 3 3 3 (complete)   3: 2 1
    const Board board(PuzzleLayout(4, {{1, 1}, {}, {3, 3, 3, 3}, {2, 1}}));
    // Makes rules for five containers although the board has four. Container 4 exists only in the
    // rules and carries the lock in the key column cases.
    const auto make = [](Values frozen, Values locked, Values capped, std::vector<int> necks, Values stones,
                         Values bombs) {
        return StageRules::Create(5, frozen, locked, {}, 0, capped, necks, stones, bombs);
    };
    const RuleState fresh;
    // The third number of the state is a bit mask of defused bombs: 0b1 covers container 0 and
    // turns its pour pointless again. With no state a bomb cannot be known to be defused, so it
    // counts as live. In the second mask 0b10000 marks the lock of container 4 as open.
    const std::vector<PointlessCase> cases = {
        {"no rules", nullptr, fresh, 0, 1, true},
        {"plain pour into a filled container", make({{0, 1}}, {}, {}, {}, {}, {}), fresh, 3, 0, false},
        {"source not one colour", make({{0, 1}}, {}, {}, {}, {}, {}), fresh, 3, 1, false},
        {"a temporary mechanic alone", make({{0, 1}}, {}, {}, {}, {}, {}), fresh, 0, 1, true},
        {"narrow source", make({}, {}, {}, {0}, {}, {}), fresh, 0, 1, false},
        {"capped destination", make({}, {}, {{1, 1}}, {}, {}, {}), fresh, 0, 1, false},
        {"destination with stones", make({}, {}, {}, {}, {{1, 1}}, {}), fresh, 0, 1, false},
        {"pending bomb in the source", make({}, {}, {}, {}, {}, {{0, 5}}), fresh, 0, 1, false},
        {"defused bomb in the source", make({}, {}, {}, {}, {}, {{0, 5}}), RuleState(0, 0, 0b1, 0), 0, 1, true},
        {"any bomb without a state", make({}, {}, {}, {}, {}, {{1, 5}}), std::nullopt, 0, 1, false},
        // No tap selects a complete container, whatever pouring it out would open or defuse.
        {"complete key column of a shut lock", make({}, {{4, 3}}, {}, {}, {}, {}), fresh, 2, 1, true},
        {"complete key column without a state", make({}, {{4, 3}}, {}, {}, {}, {}), std::nullopt, 2, 1, true},
        {"complete column into a capped bottle", make({}, {}, {{1, 3}}, {}, {}, {}), fresh, 2, 1, true},
        {"complete column holding a pending bomb", make({}, {}, {}, {}, {}, {{2, 5}}), fresh, 2, 1, true},
        {"lock already open", make({}, {{4, 3}}, {}, {}, {}, {}), RuleState(0, 0b10000, 0, 0), 2, 1, true},
        {"lock of another colour", make({}, {{4, 1}}, {}, {}, {}, {}), fresh, 2, 1, true},
        {"key colour but not a complete column", make({}, {{4, 1}}, {}, {}, {}, {}), fresh, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RuleState* state = c.state ? &*c.state : nullptr;
        EXPECT_EQ(PourRules::IsPointless(board, c.from, c.to, c.rules.get(), state), c.pointless);
    }
}

TEST(BoardWithMechanics, LegalMovesLeaveOutBlockedAndPointlessPoursInOrder) {
    // Capacity 3:  0: 0 0   1: 1   2: empty   3: 1 1; container 3 is frozen for 2 moves, 2 accepts only colour 1.
    const Board board(PuzzleLayout(3, {{0, 0}, {1}, {}, {1, 1}}));
    // The cap on container 2 shuts out colour 0, so 0->2 is missing from the lists below.
    // Container 1 is the only other unfrozen source, which leaves 1->2 while the ice holds.
    const auto rules = StageRules::Create(4, {{3, 2}}, {}, {}, 0, {{2, 1}});
    RuleState state;
    // The leftover move shows that GetLegalMoves replaces the contents of the list and does not
    // append to them.
    std::vector<Move> moves = {Move(9, 9)};
    board.GetLegalMoves(moves, false, rules.get(), &state);
    EXPECT_EQ(moves, (std::vector<Move>{Move(1, 2)}));
    // Two moves made is exactly the thaw count of container 3, so it opens now, both as source and
    // as destination.
    state.SetMovesMade(2);
    board.GetLegalMoves(moves, false, rules.get(), &state);
    EXPECT_EQ(moves, (std::vector<Move>{Move(1, 2), Move(1, 3), Move(3, 1), Move(3, 2)}));
    board.GetLegalMoves(moves, true, rules.get(), &state);
    // The capped destination keeps its pours; nothing here is pointless.
    EXPECT_EQ(moves, (std::vector<Move>{Move(1, 2), Move(1, 3), Move(3, 1), Move(3, 2)}));

    // Null rules and a null state must give the same list as the overload without them.
    board.GetLegalMoves(moves, true, nullptr, nullptr);
    std::vector<Move> plain;
    board.GetLegalMoves(plain, true);
    EXPECT_EQ(moves, plain);
}

// HasProductiveMove normally ignores pointless pours. While a container is still frozen, any legal
// pour from an incomplete container counts, since making moves is what brings the thaw; otherwise
// a board that is only waiting would be declared stuck.
TEST(BoardWithMechanics, WhileIceMayStillThawEveryLegalPourCounts) {
    // Only pointless pours are legal: one-colour stacks into the empty container.
    const Board board(PuzzleLayout(3, {{0, 0}, {1, 1}, {}, {2}}));
    const auto rules = StageRules::Create(4, {{3, 3}});
    RuleState state;
    EXPECT_FALSE(board.HasProductiveMove());
    EXPECT_TRUE(board.HasProductiveMove(rules.get(), &state));
    // Reaching the thaw count ends the exception: container 3 is open, but its single unit could
    // only go into the empty container, which is pointless too.
    state.SetMovesMade(3);
    EXPECT_FALSE(board.HasProductiveMove(rules.get(), &state));
    // Without a state the plain answer stands.
    EXPECT_FALSE(board.HasProductiveMove(rules.get(), nullptr));
    // A live bomb makes such a pour worth making.
    const auto bomb = StageRules::Create(4, {}, {}, {}, 0, {}, {}, {}, {{0, 9}});
    // This state has three moves made but no bomb defused, so pouring container 0 into the empty
    // one counts again.
    EXPECT_TRUE(board.HasProductiveMove(bomb.get(), &state));
    const RuleState defused(0, 0, 0b1, 0);
    EXPECT_FALSE(board.HasProductiveMove(bomb.get(), &defused));

    // A pour out of a complete container is no tap the player can make, not even to let the ice thaw.
    const Board complete(PuzzleLayout(2, {{0, 0}, {1, 1}, {}, {2}}));
    const RuleState early;
    EXPECT_FALSE(complete.HasProductiveMove(rules.get(), &early));
    EXPECT_FALSE(complete.HasProductiveMove(bomb.get(), &early));
}

TEST(BoardWithMechanics, TryPourAppliesTheRuleAwareAmountAndLeavesTheStateAlone) {
    Board board = MixedBoard();
    // Container 0 has a narrow neck and container 5 stays frozen until one move is made.
    const auto rules = StageRules::Create(6, {{5, 1}}, {}, {}, 0, {}, std::vector<int>{0});
    const RuleState state;
    // Starts with values no pour here could produce, so the checks prove that TryPour writes the
    // record on success and again on failure.
    PourRecord record(7, 7, 7, 7);
    ASSERT_TRUE(board.TryPour(0, 1, rules.get(), &state, record));
    // Only one unit of the run of three goes through the neck, and the record must hold that
    // amount, not the length of the run.
    EXPECT_EQ(record, PourRecord(0, 1, 1, 1));
    EXPECT_EQ(board.ToString(), "11,1,21,2222,,3");
    EXPECT_EQ(state, RuleState());

    // One pour has been made, yet container 5 is still frozen: TryPour reads the move count from
    // the state and does not advance it. Keeping the state current is up to the caller.
    EXPECT_FALSE(board.TryPour(5, 4, rules.get(), &state, record));
    // A rejected pour zeroes the record, which then equals a default one, so the return value is
    // what tells success from failure. The board must stay unchanged too.
    EXPECT_EQ(record, PourRecord(0, 0, 0, 0));
    EXPECT_EQ(board.ToString(), "11,1,21,2222,,3");
}

}  // namespace
