/*
 * Explores whole state graphs and checks their counts, edges and distances to a solved state.
 * State 0 is the start, each state owns a row of edges from FirstEdge up to EndEdge, and a
 * distance of -1 means that no solved state can be reached. ExpectConsistent derives these facts
 * again by replaying the moves of an Expander, while other tests compare the start distance with
 * the solver, the stage fixtures and a plain breadth-first search. Distances exist only when
 * exploration ran to its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "core/Errors.h"
#include "puzzle/RuleState.h"
#include "solver/Expander.h"
#include "solver/Packed.h"
#include "solver/PuzzleSolver.h"
#include "solver/StateSpaceExplorer.h"
#include "tests/fixtures/StageFixtures.h"
#include "RuleTestSupport.h"
#include "SolverTestSupport.h"

using namespace Brimwell;
using namespace Brimwell::Solver;
using Puzzle::PuzzleLayout;
using Puzzle::StageRules;
using SolverTestSupport::Layout;

namespace {

// Decode fills a buffer the caller provides, which needs an entry for each container; the last
// test shows that a shorter one is refused.
std::vector<uint32_t> Codes(const StateSpace& space, int state) {
    std::vector<uint32_t> codes(static_cast<size_t>(space.Shape().ContainerCount()));
    space.Decode(state, codes);
    return codes;
}

std::vector<uint64_t> Key(const StateSpace& space, int state) {
    std::vector<uint64_t> key(static_cast<size_t>(space.Shape().Words()));
    space.CopyKey(state, key);
    return key;
}

// Checks every fact a complete space promises about its states, edges and distances, against the
// expander's own moves: goals are exactly the solved states and have no edges; each edge is the first
// generated pour that reaches its target; no state has two edges to one target; and each distance is 0
// at a goal, one more than the best successor's elsewhere, and -1 when no successor leads anywhere.
void ExpectConsistent(const StateSpace& space, const std::string& name) {
    // An ASSERT returns from this helper only, so the calling test carries on after a failure
    // here.
    ASSERT_TRUE(space.IsComplete()) << name;
    ASSERT_EQ(space.Distance().size(), static_cast<size_t>(space.StateCount())) << name;
    Expander expander(space.Shape());
    const int count = space.Shape().ContainerCount();
    int firstGoal = -1;
    for (int s = 0; s < space.StateCount(); ++s) {
        const auto codes = Codes(space, s);
        const auto key = Key(space, s);
        // The codes come from a stored state and are already in canonical order, as LoadSorted
        // expects. The extra word carries the rule progress, without which frozen, locked or bomb
        // containers would be expanded as if no move had been made.
        expander.LoadSorted(codes, space.Shape().Extra(key, 0));
        const bool solved = Packed::IsSolved(codes, count);
        const int d = space.Distance()[static_cast<size_t>(s)];
        ASSERT_EQ(d == 0, solved) << name << " state " << s;
        ASSERT_EQ(space.IsGoal(s), solved) << name << " state " << s;
        if (solved) {
            if (firstGoal < 0) firstGoal = s;
            ASSERT_EQ(space.FirstEdge(s), space.EndEdge(s)) << name << " goal " << s << " has edges";
            continue;
        }
        std::set<int> targets;
        int best = -1;
        const int moves = expander.GenerateMoves();
        // This index is kept across the edges of one state. Edges are stored in the order their
        // pours were generated, so a single forward pass over the moves matches them all, and an
        // edge out of order would find no move left.
        int nextMove = 0;
        for (int e = space.FirstEdge(s); e < space.EndEdge(s); ++e) {
            const int t = space.EdgeTarget(e);
            ASSERT_TRUE(targets.insert(t).second) << name << " state " << s << " has two edges to " << t;
            // The edge's pour is the first generated move that leads to t.
            bool found = false;
            for (; nextMove < moves && !found; ++nextMove) {
                expander.BuildChild(nextMove);
                // A child lost to the rules gets no edge, unless the same pour solves the board,
                // which counts as a win.
                if (expander.ChildLost() && !Packed::IsSolved(expander.Child(), count)) continue;
                const std::vector<uint64_t> child(expander.ChildKey().begin(), expander.ChildKey().end());
                if (child != Key(space, t)) {
                    const int known = space.Table().Find(child);
                    ASSERT_GE(known, 0) << name;
                    // A move that does not lead to t may be passed over only if an earlier edge
                    // already reaches its child. Otherwise the explorer left out a successor.
                    ASSERT_TRUE(targets.count(known)) << name << " state " << s << " skipped a child";
                    continue;
                }
                found = true;
                EXPECT_EQ(expander.MoveFrom(nextMove), space.EdgeFrom(e)) << name;
                EXPECT_EQ(expander.MoveTo(nextMove), space.EdgeTo(e)) << name;
            }
            ASSERT_TRUE(found) << name << " edge " << e << " matches no move";
            const int td = space.Distance()[static_cast<size_t>(t)];
            // Dead successors are ignored. With successor distances -1, 4 and 2 the best is 2, so
            // this state must have distance 3.
            if (td >= 0 && (best < 0 || td < best)) best = td;
        }
        EXPECT_EQ(d, best < 0 ? -1 : best + 1) << name << " state " << s;
    }
    // With several goals the index names the lowest-numbered one, and with none it is -1, which is
    // also the starting value of firstGoal.
    EXPECT_EQ(space.GoalIndex(), firstGoal) << name;
    EXPECT_EQ(space.IsSolvable(), space.Distance()[0] >= 0) << name;
}

}  // namespace

TEST(StateSpaceExplorer, SolvedLayoutIsOneGoalWithoutEdges) {
    // Two complete containers and an empty one are already solved. Pours into the empty container
    // would be possible, but a goal is not expanded, so the space stays at one state.
    const StateSpace space = StateSpaceExplorer::Explore(Layout("00,11,", 2), 400000);
    EXPECT_TRUE(space.IsComplete());
    EXPECT_EQ(space.StateCount(), 1);
    EXPECT_EQ(space.EdgeCount(), 0);
    EXPECT_EQ(std::vector<int>(space.Distance().begin(), space.Distance().end()), std::vector<int>{0});
    EXPECT_EQ(space.GoalIndex(), 0);
    EXPECT_TRUE(space.IsGoal(0));
    EXPECT_TRUE(space.IsSolvable());
    EXPECT_EQ(space.DeadStateCount(), 0);
}

TEST(StateSpaceExplorer, KnownSpacesOfPlainLayouts) {
    struct Case {
        const char* text;
        int capacity;
        int states;
        int moves;
    };
    // The last unit of each text is the top one. For 0011,1100 with two empties, pouring 11 into
    // an empty container, 00 onto the remaining 00 and then 11 onto 11 solves it in 3 moves.
    for (const Case c : {Case{"0011,1100,,", 4, 7, 3}, Case{"012,120,201,,", 3, 93, 7},
                         Case{"0120,1201,2012,,", 4, 310, 10}, Case{"0123,1230,2301,3012,,", 4, 980, 13}}) {
        const StateSpace space = StateSpaceExplorer::Explore(Layout(c.text, c.capacity), 400000);
        EXPECT_EQ(space.StateCount(), c.states) << c.text;
        EXPECT_EQ(space.Distance()[0], c.moves) << c.text;
        ExpectConsistent(space, c.text);
    }
    // Every state of this space can still be solved, so none is dead.
    EXPECT_EQ(StateSpaceExplorer::Explore(Layout("0011,1100,,", 4), 400000).DeadStateCount(), 0);
}

TEST(StateSpaceExplorer, StoppedEarlyGivesNoDistances) {
    CancellationSource cancelled;
    // The token is cancelled before exploration begins, so only the start state is recorded.
    cancelled.Cancel();
    const PuzzleLayout layout = Layout("0120,1201,2012,,", 4);
    struct Case {
        const char* name;
        StateSpace space;
        int states;  // -1: more than the limit, fewer than the whole space
    };
    const Case cases[] = {
        {"limit 0", StateSpaceExplorer::Explore(layout, 0), 1},
        {"limit -5", StateSpaceExplorer::Explore(layout, -5), 1},
        {"cancelled", StateSpaceExplorer::Explore(layout, 400000, cancelled.Token()), 1},
        {"limit 50", StateSpaceExplorer::Explore(layout, 50), -1},
    };
    for (const Case& c : cases) {
        const StateSpace& space = c.space;
        EXPECT_FALSE(space.IsComplete()) << c.name;
        if (c.states > 0) {
            EXPECT_EQ(space.StateCount(), c.states) << c.name;
            EXPECT_EQ(space.EdgeCount(), 0) << c.name;
        } else {
            EXPECT_GT(space.StateCount(), 50) << c.name;
            // 310 is the full size of this same layout in KnownSpacesOfPlainLayouts; the two
            // numbers have to change together.
            EXPECT_LT(space.StateCount(), 310) << c.name;
        }
        // A distance is only known once all edges are, so a partial space reports none and names
        // no goal, even if a solved state had been found.
        EXPECT_TRUE(space.Distance().empty()) << c.name;
        EXPECT_EQ(space.GoalIndex(), -1) << c.name;
        EXPECT_FALSE(space.IsSolvable()) << c.name;
        EXPECT_EQ(space.DeadStateCount(), 0) << c.name;
        // Edge rows stay readable: processed states keep theirs, the rest have none.
        for (int s = 0; s < space.StateCount(); ++s) {
            EXPECT_FALSE(space.IsGoal(s)) << c.name;
            EXPECT_LE(space.FirstEdge(s), space.EndEdge(s)) << c.name;
            for (int e = space.FirstEdge(s); e < space.EndEdge(s); ++e) {
                // A target may be a state that was found but not yet expanded; it still has a
                // valid number.
                EXPECT_LT(space.EdgeTarget(e), space.StateCount()) << c.name;
            }
        }
        EXPECT_EQ(space.EndEdge(space.StateCount() - 1), space.EdgeCount()) << c.name;
    }
}

TEST(StateSpaceExplorer, DistanceFromStartMatchesTheOptimalSolver) {
    PuzzleSolver solver;
    // A result of LimitReached would say nothing about solvability, so it fails the check instead
    // of being read as unsolvable. An unsolvable layout is expected to give -1.
    const auto check = [&](const std::string& name, const PuzzleLayout& layout, const StageRules* rules) {
        const StateSpace space = StateSpaceExplorer::Explore(layout, rules, 400000);
        ASSERT_TRUE(space.IsComplete()) << name;
        const SolveResult optimal = solver.Solve(layout, rules, nullptr, SolverOptions::Optimal(2000000));
        ASSERT_NE(optimal.Status(), SolveStatus::LimitReached) << name;
        const int expected = optimal.IsSolved() ? static_cast<int>(optimal.Moves().size()) : -1;
        EXPECT_EQ(space.Distance()[0], expected) << name;
        EXPECT_EQ(space.IsSolvable(), optimal.IsSolved()) << name;
        ExpectConsistent(space, name);
    };
    for (const auto& [name, stage] : Fixtures::AllStages()) {
        const auto rules = stage.GetRules();
        check(name, *stage.GetLayout(), rules.get());
        // The recorded minimum of the stage is a third source, independent of both the solver and
        // the explorer.
        EXPECT_EQ(StateSpaceExplorer::Explore(*stage.GetLayout(), rules.get(), 400000).Distance()[0],
                  stage.minimumMoves)
            << name;
    }

    // The fixed seed repeats the same layouts on each run with the same standard library, so a
    // failure can be reproduced from its name.
    std::mt19937 random(2107);
    int deadStates = 0;
    for (int i = 0; i < 40; ++i) {
        const PuzzleLayout layout = i % 2 == 0 ? SolverTestSupport::RandomPartialLayout(random, 3, 3, 5)
                                               : SolverTestSupport::RandomLayout(random, 3, 3, 1);
        check("plain " + layout.ToString(), layout, nullptr);
        // The reference compares whole board texts, so boards that differ only in container order
        // are separate states there, while the explorer merges them. The shortest distance must
        // not depend on that.
        const auto reference = SolverTestSupport::BreadthFirstMoves(layout);
        EXPECT_EQ(StateSpaceExplorer::Explore(layout, 400000).Distance()[0], reference ? *reference : -1)
            << layout.ToString();
        deadStates += StateSpaceExplorer::Explore(layout, 400000).DeadStateCount();

        const RuleTestSupport::Stage stage = RuleTestSupport::RandomStage(random, 3, 3, 5);
        check("rules " + stage.layout.ToString(), stage.layout, stage.rules.get());
    }
    // Without a dead state somewhere in the random layouts, the checks of -1 distances could pass
    // without testing much.
    EXPECT_GT(deadStates, 0) << "the corpus should exercise dead states";
}

TEST(StateSpaceExplorer, StateWithoutMovesIsDead) {
    // Both containers are full and their tops differ, so no pour exists. The start is not solved
    // either, which makes it the one dead state.
    const StateSpace space = StateSpaceExplorer::Explore(Layout("01,10", 2), 400000);
    EXPECT_TRUE(space.IsComplete());
    EXPECT_EQ(space.StateCount(), 1);
    EXPECT_EQ(space.EdgeCount(), 0);
    EXPECT_EQ(space.Distance()[0], -1);
    EXPECT_EQ(space.DeadStateCount(), 1);
    EXPECT_EQ(space.GoalIndex(), -1);
    EXPECT_FALSE(space.IsSolvable());
}

TEST(StateSpaceExplorer, PourBackIntoTheSameStateIsKeptAsOneEdge) {
    // [1,2,2,2] poured into [1,2] gives [1,2] and [1,2,2,2] again.
    const StateSpace space = StateSpaceExplorer::Explore(Layout("1222,12,0,0", 4), 400000);
    // Sorting the containers makes the swapped contents the same key, so the edge leads from state
    // 0 to itself. Such a loop cannot shorten a path, since it would only add one to the state's
    // own distance.
    bool loop = false;
    for (int e = space.FirstEdge(0); e < space.EndEdge(0); ++e) loop = loop || space.EdgeTarget(e) == 0;
    EXPECT_TRUE(loop);
    ExpectConsistent(space, "self loop");
}

TEST(StateSpaceExplorer, SolvingPourOnABombsLastCountIsAGoal) {
    // The only pour solves the board while the bomb beside it runs out: the play counts that as a win.
    const PuzzleLayout layout = Layout("00,0,11", 3);
    const auto rules = StageRules::Create(3, {}, {}, {}, 0, {}, {}, {}, {{2, 1}});
    const StateSpace space = StateSpaceExplorer::Explore(layout, rules.get(), 400000);
    EXPECT_TRUE(space.IsSolvable());
    // The win must be tested before the loss; otherwise this pour would be dropped and the start
    // would be dead.
    EXPECT_EQ(space.Distance()[0], 1);
    EXPECT_EQ(space.DeadStateCount(), 0);

    // Without the win the same countdown loses every pour.
    const PuzzleLayout longer = Layout("00,01,1,", 3);
    // No single pour empties or completes container 1, so the bomb cannot be defused in its one
    // remaining move, and none solves the board. Every child is therefore lost.
    const auto bomb = StageRules::Create(4, {}, {}, {}, 0, {}, {}, {}, {{1, 1}});
    const StateSpace lost = StateSpaceExplorer::Explore(longer, bomb.get(), 400000);
    EXPECT_FALSE(lost.IsSolvable());
    ExpectConsistent(lost, "bomb");
}

TEST(StateSpaceExplorer, StateAndEdgeNumbersAreChecked) {
    const StateSpace space = StateSpaceExplorer::Explore(Layout("0011,1100,,", 4), 400000);
    // Valid numbers run from 0 to one below the count, so both -1 and the count itself are tried.
    EXPECT_THROW(space.FirstEdge(-1), IndexError);
    EXPECT_THROW(space.EndEdge(space.StateCount()), IndexError);
    EXPECT_THROW(space.EdgeTarget(space.EdgeCount()), IndexError);
    EXPECT_THROW(space.IsGoal(space.StateCount()), IndexError);
    // The layout has four containers, so a buffer of one entry is too short to decode into.
    std::vector<uint32_t> shortCodes(1);
    EXPECT_THROW(space.Decode(0, shortCodes), ArgumentError);
}
