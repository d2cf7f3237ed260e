/*
 * Tests move generation and the way back from a chain of search states to real pours. Small
 * hand-written states pin the pruning rules, and random layouts are played both on the board and
 * through the expander, which must reach the same set of states. Both sides meet in packed
 * canonical keys, which ignore the order of the containers. The path test hands over a chain of
 * such keys and expects the original container numbers back.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "core/Errors.h"
#include "puzzle/Board.h"
#include "solver/Expander.h"
#include "solver/Packed.h"
#include "solver/PathReconstructor.h"
#include "SolverTestSupport.h"

using namespace Brimwell;
using namespace Brimwell::Solver;
using namespace SolverTestSupport;

namespace {

std::vector<uint32_t> Codes(const PuzzleLayout& layout) {
    std::vector<uint32_t> codes(static_cast<size_t>(layout.ContainerCount()));
    for (int c = 0; c < layout.ContainerCount(); ++c) codes[static_cast<size_t>(c)] = Packed::FromLayout(layout, c);
    return codes;
}

// Sorts the columns into canonical order before packing, so layouts that differ only in the order
// of their containers share a key.
std::vector<uint64_t> KeyOf(const StateShape& shape, const std::vector<uint32_t>& actual, uint64_t extra = 0) {
    std::vector<uint32_t> canonical(actual.size());
    shape.Canonicalize(actual, canonical);
    std::vector<uint64_t> key(static_cast<size_t>(shape.Words()));
    shape.Pack(canonical, key, 0, extra);
    return key;
}

// Lists moves in the order generated; the positions are those of the sorted state, not of a
// layout.
std::vector<std::tuple<int, int, int>> MoveList(const Expander& expander) {
    std::vector<std::tuple<int, int, int>> moves;
    for (int m = 0; m < expander.MoveCount(); ++m) {
        moves.emplace_back(expander.MoveFrom(m), expander.MoveTo(m), expander.MoveAmount(m));
    }
    return moves;
}

}  // namespace

TEST(Expander, PrunesIdenticalNeighboursAndWholeColumnsIntoEmpty) {
    // Canonical order: [], [1], [0,1], [0,1]. The second [0,1] is neither source nor destination,
    // except for the pour from the first one into it; [1] alone is not moved into the empty bottle.
    const StateShape shape(4, 3, nullptr);
    Expander expander(shape);
    // A unit is stored as its color plus one, bottom unit lowest, so 0x21 is [0,1] and 0 is left
    // to mean empty. The codes are written in ascending order because no Canonicalize call sorts
    // them here.
    expander.LoadSorted(std::vector<uint32_t>{0x0u, 0x2u, 0x21u, 0x21u}, 0);
    EXPECT_EQ(expander.GenerateMoves(), 4);
    EXPECT_EQ(MoveList(expander), (std::vector<std::tuple<int, int, int>>{{1, 2, 1}, {2, 0, 1}, {2, 1, 1}, {2, 3, 1}}));

    // A full one-colour bottle stays put; a mixed bottle pours its top run into the empty one.
    expander.LoadSorted(std::vector<uint32_t>{0x0u, 0x111u, 0x221u, 0x333u}, 0);
    expander.GenerateMoves();
    EXPECT_EQ(MoveList(expander), (std::vector<std::tuple<int, int, int>>{{2, 0, 2}}));
    expander.BuildChild(0);
    // By position the pour gives 0x22, 0x111, 0x1, 0x333; sorting then moves the shortened column
    // to the front. A position in the child therefore need not be the same container as in the
    // parent.
    EXPECT_EQ(std::vector<uint32_t>(expander.Child().begin(), expander.Child().end()),
              (std::vector<uint32_t>{0x1u, 0x22u, 0x111u, 0x333u}));
    EXPECT_TRUE(expander.IsMoveIntoEmpty(0));
    EXPECT_TRUE(expander.MovesWholeSegment(0));
    // The destination now holds 2 of 3 units, one short of complete.
    EXPECT_FALSE(expander.CompletesDestination(0));
    EXPECT_FALSE(expander.ChildLost());
}

TEST(Expander, ChildrenAreExactlyTheBoardsDistinctSuccessors) {
    std::mt19937 random(17);
    std::vector<Puzzle::Move> legal;
    for (int round = 0; round < 400; ++round) {
        const int capacity = 2 + round % 5;
        const int colours = 2 + static_cast<int>(random() % 4);
        const auto layout = RandomPartialLayout(random, colours, capacity, colours + 1 + round % 3);
        const StateShape shape(layout.ContainerCount(), capacity, nullptr);
        const auto codes = Codes(layout);
        const auto parentKey = KeyOf(shape, codes);

        // Pours into two equal containers lead to the same key and the expander keeps only one of
        // them, so the states are compared as sets, not the moves.
        std::set<std::vector<uint64_t>> fromBoard;
        const Puzzle::Board board(layout);
        board.GetLegalMoves(legal, false);
        for (const auto move : legal) {
            Puzzle::Board child = board;
            Puzzle::PourRecord record;
            ASSERT_TRUE(child.TryPour(move.From, move.To, record));
            const auto key = KeyOf(shape, Codes(child.ToLayout()));
            if (key != parentKey) fromBoard.insert(key);  // a pour that changes nothing is pruned, rightly
        }

        Expander expander(shape);
        std::vector<uint32_t> canonical(codes.size());
        shape.Canonicalize(codes, canonical);
        expander.LoadSorted(canonical, 0);
        std::set<std::vector<uint64_t>> fromExpander;
        // The condition generates the moves anew before each child, so the loaded state must
        // remain the parent while children are built.
        for (int m = 0; m < expander.GenerateMoves(); ++m) {
            expander.BuildChild(m);
            std::vector<uint64_t> key(expander.ChildKey().begin(), expander.ChildKey().end());
            if (key != parentKey) fromExpander.insert(key);  // a pour may swap two equal-looking runs
        }
        ASSERT_EQ(fromExpander, fromBoard) << layout.ToString();
    }
}

// Containers 0 and 3 are both empty, so a pour into either gives the same key; the expected path
// names the lower one. The keys lie end to end in one flat chain that begins with the start, and
// the start alone means no moves.
TEST(PathReconstructor, MapsCanonicalStepsBackToRealContainers) {
    const auto layout = Layout(",0011,1100,", 4);
    const StateShape shape(4, 4, nullptr);
    auto actual = Codes(layout);
    PathReconstructor reconstructor(shape);
    const auto start = KeyOf(shape, actual);
    EXPECT_TRUE(reconstructor.Reconstruct(actual, start).empty());

    // Pour 1 -> 0, then 2 -> 1: the chain of canonical keys must come back as those very pours.
    std::vector<uint64_t> chain = start;
    Puzzle::Board board(layout);
    Puzzle::PourRecord record;
    for (const auto move : {Puzzle::Move(1, 0), Puzzle::Move(2, 1)}) {
        ASSERT_TRUE(board.TryPour(move.From, move.To, record));
        const auto key = KeyOf(shape, Codes(board.ToLayout()));
        chain.insert(chain.end(), key.begin(), key.end());
    }
    EXPECT_EQ(reconstructor.Reconstruct(actual, chain), (std::vector<Puzzle::Move>{{1, 0}, {2, 1}}));

    // A key no pour reaches.
    std::vector<uint64_t> broken = start;
    // Solving this layout takes more than one pour, so the very first step has no match; steps are
    // counted from 1.
    const auto solved = KeyOf(shape, Codes(Layout("0000,1111,,", 4)));
    broken.insert(broken.end(), solved.begin(), solved.end());
    try {
        reconstructor.Reconstruct(actual, broken);
        FAIL();
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Solver path is inconsistent at step 1.");
    }
}
