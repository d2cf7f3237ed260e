/*
 * Checks the puzzle solver from the outside: build a layout, run a search, then compare the
 * status, the pours and the state counts with fixed expectations. Pours are confirmed by replaying
 * them or through the verifier, and lengths on small random boards are compared with a separate
 * breadth-first search. Other tests stop a search early through its limits or a cancelled token,
 * and one checks the text of results built by hand. Random boards come from fixed seeds, so adding
 * or reordering a draw changes the boards after it. Solvers are often reused across boards, which
 * also exercises the state they keep between searches.
 */
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "core/CancellationToken.h"
#include "puzzle/Board.h"
#include "puzzle/SolutionVerifier.h"
#include "solver/PuzzleSolver.h"
#include "SolverTestSupport.h"

using namespace Brimwell;
using namespace Brimwell::Solver;
using namespace SolverTestSupport;

namespace {

// Sets the weight alone, so the other options keep their defaults and a difference between two
// runs comes from the weight.
SolverOptions Weighted(int weight) {
    SolverOptions options;
    options.HeuristicWeight = weight;
    return options;
}

// Hopeless but roomy: colour 0 has five units at capacity 4, so no state is a goal, and three empty
// bottles give hundreds of thousands of states to wander through.
PuzzleLayout HopelessLayout() { return Layout("7558,6010,4571,1833,0622,7244,7083,6254,8360,,,", 4); }

}  // namespace

TEST(PuzzleSolver, EdgeOutcomes) {
    PuzzleSolver solver;
    // An already solved start is answered without expanding anything, yet the start itself counts
    // as stored.
    const auto solved = solver.Solve(Layout("00,11,", 2));
    EXPECT_EQ(solved.Status(), SolveStatus::Solved);
    EXPECT_TRUE(solved.Moves().empty());
    EXPECT_TRUE(solved.IsOptimal());
    EXPECT_EQ(solved.ExpandedStates(), 0);
    EXPECT_EQ(solved.StoredStates(), 1);

    // Both bottles are full and there is no empty one, so the start is expanded once, yields no
    // child, and the search runs dry. That exhaustion is what gives Unsolvable rather than
    // LimitReached.
    const auto stuck = solver.Solve(Layout("01,10", 2));
    EXPECT_EQ(stuck.Status(), SolveStatus::Unsolvable);
    EXPECT_EQ(stuck.ExpandedStates(), 1);
    EXPECT_EQ(stuck.StoredStates(), 1);
    EXPECT_FALSE(stuck.IsOptimal());

    SolverOptions none;
    none.MaxExpandedStates = 0;
    const auto limited = solver.Solve(Layout("0011,1100,,", 4), none);
    EXPECT_EQ(limited.Status(), SolveStatus::LimitReached);
    // With a limit of 0 one expansion is still counted, so the reported count can be one above the
    // limit.
    EXPECT_EQ(limited.ExpandedStates(), 1);
    EXPECT_TRUE(limited.Moves().empty());
    EXPECT_FALSE(limited.IsOptimal());
}

TEST(PuzzleSolver, KnownShortestSolutions) {
    struct Case {
        const char* text;
        int capacity;
        int moves;
    };
    // Commas separate bottles and an empty field is an empty bottle: "0011,1100,," is two full
    // bottles and two empty ones. Each colour appears exactly capacity times, so a solved board
    // can exist.
    const Case cases[] = {
        {"0011,1100,,", 4, 3},
        {"012,120,201,,", 3, 7},
        {"0120,1201,2012,,", 4, 10},
        {"0123,1230,2301,3012,,", 4, 13},
    };
    PuzzleSolver solver;
    for (const auto& c : cases) {
        const auto layout = Layout(c.text, c.capacity);
        const auto result = solver.Solve(layout);
        // ASSERT rather than EXPECT, because the checks below only make sense for a solved result.
        ASSERT_EQ(result.Status(), SolveStatus::Solved) << c.text;
        EXPECT_TRUE(result.IsOptimal());
        EXPECT_EQ(static_cast<int>(result.Moves().size()), c.moves) << c.text;
        EXPECT_TRUE(ReplaysToSolved(layout, result.Moves())) << c.text;
    }
    // The first case in full: which pours, and how much work.
    const auto first = solver.Solve(Layout("0011,1100,,", 4));
    // The first pour moves a pair to empty bottle 2 and exposes the matching pair in bottle 0.
    // Bottle 1 then fills bottle 0 with its top pair and sends the rest to bottle 2. Pinning the
    // exact list also pins how ties between equally short solutions are broken.
    EXPECT_EQ(first.Moves(), (std::vector<Puzzle::Move>{{0, 2}, {1, 0}, {1, 2}}));
    // Three moves need at least three expansions: the start and the two boards before the goal.
    // The goal is not expanded, so 3 means no detour.
    EXPECT_EQ(first.ExpandedStates(), 3);
    EXPECT_EQ(first.StoredStates(), 5);
    // The first 51 characters end just before the elapsed time, which differs from run to run.
    EXPECT_EQ(first.ToString().substr(0, 51), "Solved in 3 moves (optimal), expanded 3, stored 5, ");
    const auto third = solver.Solve(Layout("0120,1201,2012,,", 4));
    // Ten moves need at least ten expansions, so 11 is only one beyond the solution path. A change
    // to ordering or pruning can move these counts while the answer stays optimal.
    EXPECT_EQ(third.ExpandedStates(), 11);
    EXPECT_EQ(third.StoredStates(), 37);
}

TEST(PuzzleSolver, WeightOneMatchesAnUnprunedBreadthFirstSearch) {
    std::mt19937 random(99);
    PuzzleSolver solver;
    int solvable = 0;
    for (int round = 0; round < 150; ++round) {
        const int capacity = 2 + round % 3;
        const int colours = 2 + static_cast<int>(random() % 3);
        const auto layout = round % 2 == 0 ? RandomLayout(random, colours, capacity, 1 + round % 2)
                                           : RandomPartialLayout(random, colours, capacity, colours + 1);
        const auto reference = BreadthFirstMoves(layout);
        const auto result = solver.Solve(layout);
        // An empty reference means the full search found no solution, so the solver must prove the
        // same instead of giving up at a limit.
        if (!reference) {
            EXPECT_EQ(result.Status(), SolveStatus::Unsolvable) << layout.ToString();
            continue;
        }
        ++solvable;
        ASSERT_EQ(result.Status(), SolveStatus::Solved) << layout.ToString();
        // Only the length is compared, since a board can have several shortest solutions.
        EXPECT_EQ(static_cast<int>(result.Moves().size()), *reference) << layout.ToString();
        EXPECT_TRUE(Puzzle::SolutionVerifier::Verify(layout, result.Moves()).IsValidSolution()) << layout.ToString();
    }
    // Keeps the test meaningful: if nearly all 150 boards were unsolvable, the length comparison
    // would hardly run.
    EXPECT_GT(solvable, 50);
}

TEST(PuzzleSolver, WeightDecidesOptimalityClaim) {
    const auto layout = Layout("0120,1201,2012,,", 4);
    PuzzleSolver solver;
    // Weights below 1 must give the same optimal result as weight 1.
    for (const int weight : {0, -5, 1}) {
        const auto result = solver.Solve(layout, Weighted(weight));
        EXPECT_TRUE(result.IsOptimal()) << weight;
        EXPECT_EQ(result.Moves().size(), 10u) << weight;
    }
    for (const int weight : {2, 3}) {
        const auto result = solver.Solve(layout, Weighted(weight));
        ASSERT_TRUE(result.IsSolved());
        // The claim depends on the weight, not on the length found: even a 10-move answer must not
        // be called optimal here.
        EXPECT_FALSE(result.IsOptimal()) << weight;
        EXPECT_TRUE(ReplaysToSolved(layout, result.Moves()));
    }
}

TEST(PuzzleSolver, HugeWeightStaysSmall) {
    // Priorities of g + w x estimate would overflow 32 bits and ask the open queue for a slot per
    // priority; the weight is bounded instead.
    std::mt19937 random(8);
    PuzzleSolver solver;
    for (int round = 0; round < 5; ++round) {
        const auto layout = RandomLayout(random, 9, 4, 2);
        // An estimate of just 3 would give 3,000,000,000, above the 32-bit signed maximum of
        // 2,147,483,647.
        const auto result = solver.Solve(layout, Weighted(1000000000));
        ASSERT_EQ(result.Status(), SolveStatus::Solved) << layout.ToString();
        EXPECT_FALSE(result.IsOptimal());
        EXPECT_TRUE(ReplaysToSolved(layout, result.Moves()));
        EXPECT_LT(solver.LastSearchBytes(), 64ll << 20);
    }
}

TEST(PuzzleSolver, SameInputSameAnswer) {
    std::mt19937 random(4);
    for (int round = 0; round < 10; ++round) {
        const auto layout = RandomLayout(random, 7, 4, 2);
        PuzzleSolver a, b;
        const auto options = SolverOptions::Fast(60000, 0);
        const auto first = a.Solve(layout, options);
        const auto again = a.Solve(layout, options);  // reused arrays and queue
        const auto fresh = b.Solve(layout, options);
        // Compares a second run on the used solver and a run on a new one with the first. The
        // status need not be Solved, only equal, and elapsed time is left out because it varies.
        for (const auto* other : {&again, &fresh}) {
            EXPECT_EQ(other->Status(), first.Status());
            EXPECT_EQ(other->Moves(), first.Moves());
            EXPECT_EQ(other->ExpandedStates(), first.ExpandedStates());
            EXPECT_EQ(other->StoredStates(), first.StoredStates());
        }
    }
}

TEST(PuzzleSolver, CancellationAndTimeAreReadEvery1024Expansions) {
    const auto layout = HopelessLayout();
    PuzzleSolver solver;
    CancellationSource source;
    source.Cancel();
    const auto cancelled = solver.Solve(layout, SolverOptions::Optimal(2000000), source.Token());
    EXPECT_EQ(cancelled.Status(), SolveStatus::Cancelled);
    // The token is cancelled before the search starts, yet the request is noticed only at the
    // first poll, after 1024 expansions.
    EXPECT_EQ(cancelled.ExpandedStates(), 1024);
    EXPECT_TRUE(cancelled.Moves().empty());

    // A search that ends before the first poll never sees the request.
    const auto quick = solver.Solve(Layout("0011,1100,,", 4), SolverOptions{}, source.Token());
    EXPECT_EQ(quick.Status(), SolveStatus::Solved);

    SolverOptions timed = SolverOptions::Optimal(2000000);
    timed.MaxMilliseconds = 1;
    const auto late = solver.Solve(layout, timed);
    EXPECT_EQ(late.Status(), SolveStatus::LimitReached);
    // LimitReached is shared by several limits, so the multiple of 1024 is what ties this stop to
    // the poll that reads the clock.
    EXPECT_EQ(late.ExpandedStates() % 1024, 0);
    EXPECT_GE(late.ElapsedMilliseconds(), 1.0);
}

TEST(PuzzleSolver, StoredLimitEndsTheSearch) {
    SolverOptions options = SolverOptions::Optimal(2000000);
    options.MaxStoredStates = 500;
    PuzzleSolver solver;
    const auto result = solver.Solve(HopelessLayout(), options);
    EXPECT_EQ(result.Status(), SolveStatus::LimitReached);
    EXPECT_GT(result.StoredStates(), 500);  // the table may overshoot by one state's children
    // Twelve bottles allow at most 12 x 11 = 132 ordered pours from one state, so the ceiling of
    // 500 + 182 leaves some room.
    EXPECT_LT(result.StoredStates(), 500 + 14 * 13);
}

TEST(PuzzleSolver, MemoryBoundEndsTheSearchWithinItsBytes) {
    PuzzleSolver solver;
    for (const long long bound : {1LL << 20, 4LL << 20}) {
        SolverOptions options = SolverOptions::Fast(2000000, 0);
        options.MaxSearchBytes = bound;
        const auto result = solver.Solve(HopelessLayout(), options);
        EXPECT_EQ(result.Status(), SolveStatus::LimitReached) << bound;
        // The lower bound catches a search that stops far too early: with 1 MiB allowed, it must
        // have used more than 256 KiB.
        EXPECT_GT(result.SearchBytes(), bound / 4) << bound;
        EXPECT_LE(result.SearchBytes(), bound) << bound;
        EXPECT_EQ(result.SearchBytes(), solver.LastSearchBytes());
    }
    // Every search reports its bytes, and a bound it does not reach changes nothing.
    SolverOptions roomy;
    roomy.MaxSearchBytes = 64LL << 20;
    const auto small = solver.Solve(Layout("0120,1201,2012,,", 4), roomy);
    const auto unbounded = solver.Solve(Layout("0120,1201,2012,,", 4));
    EXPECT_GT(small.SearchBytes(), 0);
    EXPECT_EQ(small.Moves(), unbounded.Moves());
    EXPECT_EQ(small.ExpandedStates(), unbounded.ExpandedStates());
}

TEST(PuzzleSolver, DepthBoundFindsOnlySolutionsWithinIt) {
    std::mt19937 random(77);
    PuzzleSolver solver;
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        const auto layout = RandomLayout(random, 3 + round % 3, 3 + round % 2, 2);
        const auto shortest = solver.Solve(layout);
        // Solved starts are skipped because n would be 0, leaving no shorter depth to test.
        if (!shortest.IsSolved() || shortest.Moves().empty()) continue;
        const int n = static_cast<int>(shortest.Moves().size());
        for (const int weight : {1, 3}) {
            SolverOptions options;
            options.HeuristicWeight = weight;
            options.MaxDepth = n;
            const auto within = solver.Solve(layout, options);
            ASSERT_EQ(within.Status(), SolveStatus::Solved) << layout.ToString() << " weight " << weight;
            // As n is already the shortest length, a valid solution within it has exactly n moves,
            // even at weight 3, which alone promises no shortest answer.
            EXPECT_LE(static_cast<int>(within.Moves().size()), n);
            EXPECT_TRUE(ReplaysToSolved(layout, within.Moves()));
            // One move fewer than the shortest is proven impossible, whatever the weight.
            options.MaxDepth = n - 1;
            // With n = 5 the bound is 4 and the board becomes Unsolvable. With n = 1 the bound is
            // 0, which does not restrict the depth, so the board is still solved.
            EXPECT_EQ(solver.Solve(layout, options).Status(), n > 1 ? SolveStatus::Unsolvable : SolveStatus::Solved)
                << layout.ToString() << " weight " << weight;
        }
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

TEST(PuzzleSolver, BoardOverloadSolvesTheCurrentContents) {
    Puzzle::Board board(Layout("0011,1100,,", 4));
    Puzzle::PourRecord record;
    ASSERT_TRUE(board.TryPour(0, 2, record));
    PuzzleSolver solver;
    const auto result = solver.Solve(board);
    ASSERT_TRUE(result.IsSolved());
    // The pour already made is the first of the three-move solution, so two remain. The replay
    // must start from the board's current layout, not from the original text.
    EXPECT_EQ(result.Moves().size(), 2u);
    EXPECT_TRUE(ReplaysToSolved(board.ToLayout(), result.Moves()));
}

TEST(SolveResult, Text) {
    const SolveResult solved(SolveStatus::Solved, {{0, 1}, {2, 0}}, true, 12, 40, 3.25);
    // 3.25 is exact in binary and so a true tie: the expected 3.3 requires rounding halves up,
    // where rounding to even would print 3.2.
    EXPECT_EQ(solved.ToString(), "Solved in 2 moves (optimal), expanded 12, stored 40, 3.3 ms");
    const SolveResult fast(SolveStatus::Solved, {{0, 1}}, false, 1, 2, 0.04);
    EXPECT_EQ(fast.ToString(), "Solved in 1 moves, expanded 1, stored 2, 0.0 ms");
    const SolveResult limit(SolveStatus::LimitReached, {}, true, 1025, 9000, 401.0);
    EXPECT_FALSE(limit.IsOptimal());  // only a solution can be optimal
    EXPECT_EQ(limit.ToString(), "LimitReached, expanded 1025, stored 9000, 401.0 ms");
    EXPECT_TRUE(SolveResult::NoMoves().empty());
}

TEST(PuzzleSolver, EverySolutionVerifiesOnThousandsOfBoards) {
    std::mt19937 random(123);
    PuzzleSolver solver;
    int solved = 0;
    for (int round = 0; round < 3000; ++round) {
        const int capacity = 2 + round % 5;
        const bool large = round % 10 == 0;
        // Round 20 is large, with 9 to 14 colours, capacity 2 and weight 1. Round 21 is a small
        // partial board with 2 to 6 colours, capacity 3 and weight 3.
        const int colours = large ? 9 + static_cast<int>(random() % 6) : 2 + static_cast<int>(random() % 5);
        const auto layout = round % 3 == 0 ? RandomPartialLayout(random, colours, capacity, colours + 1)
                                           : RandomLayout(random, colours, capacity, large ? 2 : 1 + round % 2);
        const int weight = 1 + 2 * (round % 2);
        SolverOptions options = SolverOptions::Fast(large ? 60000 : 20000, 0);
        // Set after Fast so that it replaces whatever weight those options carry.
        options.HeuristicWeight = weight;
        const auto result = solver.Solve(layout, options);
        // Unsolvable boards and searches cut off by a limit are both passed over, so the count at
        // the end guards against too few solutions being verified.
        if (!result.IsSolved()) continue;
        ++solved;
        const auto verdict = Puzzle::SolutionVerifier::Verify(layout, result.Moves());
        ASSERT_TRUE(verdict.IsValidSolution()) << layout.ToString() << " weight " << weight << ": " << verdict.ToString();
    }
    EXPECT_GT(solved, 1500);
}
