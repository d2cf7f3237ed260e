#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/RuleState.h"
#include "puzzle/SolutionVerifier.h"
#include "puzzle/StageRules.h"
#include "solver/Expander.h"
#include "solver/Packed.h"
#include "solver/PuzzleSolver.h"
#include "solver/SearchRules.h"
#include "RuleTestSupport.h"
#include "SolverTestSupport.h"

using namespace Brimwell;
using namespace Brimwell::Solver;
using namespace RuleTestSupport;
using SolverTestSupport::Layout;

namespace {

std::vector<uint32_t> Codes(const Puzzle::IBoardView& board) {
    std::vector<uint32_t> codes(static_cast<size_t>(board.ContainerCount()));
    for (int c = 0; c < board.ContainerCount(); ++c) {
        for (int s = 0; s < board.GetFill(c); ++s) {
            codes[static_cast<size_t>(c)] |= static_cast<uint32_t>(board.GetUnit(c, s) + 1) << (4 * s);
        }
    }
    return codes;
}

std::vector<std::tuple<int, int, int>> MoveList(const Expander& expander) {
    std::vector<std::tuple<int, int, int>> moves;
    for (int m = 0; m < expander.MoveCount(); ++m) {
        moves.emplace_back(expander.MoveFrom(m), expander.MoveTo(m), expander.MoveAmount(m));
    }
    return moves;
}

// An expander loaded with the start of a search on this stage and state.
struct Loaded {
    std::shared_ptr<const SearchRules> rules;
    StateShape shape;
    Expander expander;
    Loaded(const Stage& stage, const RuleState& state)
        : rules(SearchRules::Create(stage.rules.get(), &state, stage.layout.ContainerCount(), stage.layout.Capacity())),
          shape(stage.layout.ContainerCount(), stage.layout.Capacity(), rules),
          expander(shape) {
        const Board board(stage.layout);
        const auto actual = Codes(board);
        std::vector<uint32_t> canonical(actual.size());
        shape.Canonicalize(actual, canonical);
        expander.LoadSorted(canonical, 0);
    }
};

}  // namespace

TEST(MechanicsSearch, NarrowNeckCapAndBombInTheMoveList) {
    // Container 0: narrow neck holding three units of colour 1; container 1: capped for colour 2.
    const Stage narrow{Layout("111,,222,0,", 4),
                       Puzzle::StageRules::Create(5, {}, {}, {}, 0, {{1, 2}}, std::vector<int>{0})};
    Loaded a(narrow, RuleState());
    a.expander.GenerateMoves();
    // Positions: 0 = narrow bottle, 1 = capped bottle, then [], [0], [2,2,2] sorted. The narrow
    // bottle offers one unit, so it may pour into the empty plain bottle; the capped bottle takes only
    // colour 2, empty as it is, and a whole column into it is a real move; [0] and [2,2,2] are not
    // poured into the empty plain bottle.
    EXPECT_EQ(MoveList(a.expander), (std::vector<std::tuple<int, int, int>>{{0, 2, 1}, {4, 1, 3}}));

    // A bomb bottle emptied on the last move of its countdown is defused, not lost.
    const Stage bomb{Layout("0,00,1111,", 4), Puzzle::StageRules::Create(4, {}, {}, {}, 0, {}, {}, {}, {{0, 3}})};
    const RuleState twoMade(2, 0, 0, 0);
    Loaded b(bomb, twoMade);
    ASSERT_EQ(b.rules->BombLeftAt(0), 1);
    bool sawEmptying = false;
    for (int m = 0; m < b.expander.GenerateMoves(); ++m) {
        b.expander.BuildChild(m);
        const bool empties = b.expander.MoveFrom(m) == 0 && b.expander.MoveAmount(m) == b.expander.FillAt(0);
        EXPECT_EQ(b.expander.ChildLost(), !empties) << m;
        sawEmptying = sawEmptying || empties;
    }
    EXPECT_TRUE(sawEmptying);
}

TEST(MechanicsSearch, ChildrenAreExactlyThePlaysDistinctSuccessors) {
    // For random stages in random mid-play states, the expander's children (their containers, the
    // locks they open, the bombs they defuse, whether they lose) are the successors the rule-aware
    // board and rule state give, apart from pours that change nothing at all.
    std::mt19937 random(23);
    std::vector<Puzzle::Move> legal;
    int compared = 0;
    for (int round = 0; round < 3000; ++round) {
        const int capacity = 2 + round % 3;
        const int colours = 2 + static_cast<int>(random() % 3);
        const Stage stage = RandomStage(random, colours, capacity, colours + 1 + round % 2);
        const int count = stage.layout.ContainerCount();
        const RuleState state(static_cast<int>(random() % 4), random() % 2 == 0 ? 0 : random(), 0,
                              static_cast<int>(random() % 3));
        const Board board(stage.layout);
        if (state.HasExploded(stage.rules.get())) continue;
        Loaded loaded(stage, state);
        if (loaded.rules == nullptr) continue;
        ++compared;
        using Facts = std::tuple<std::vector<uint32_t>, uint64_t, uint64_t, bool>;
        auto canonicalOf = [&](const std::vector<uint32_t>& actual) {
            std::vector<uint32_t> canonical(actual.size());
            loaded.shape.Canonicalize(actual, canonical);
            return canonical;
        };
        const auto parentCodes = canonicalOf(Codes(board));
        // Such a pour only lets time pass; losing to a bomb that way is pruned, which loses nothing.
        auto SameAsParent = [&](const Facts& f) {
            return std::get<0>(f) == parentCodes && std::get<1>(f) == 0 && std::get<2>(f) == 0;
        };

        std::set<Facts> fromPlay;
        board.GetLegalMoves(legal, false, stage.rules.get(), &state);
        for (const auto move : legal) {
            if (board.IsComplete(move.From)) continue;
            Board child = board;
            RuleState after = state;
            bool lost = false;
            ASSERT_TRUE(Play(child, after, stage.rules.get(), move, lost));
            lost = after.HasExploded(stage.rules.get());
            const Facts facts{canonicalOf(Codes(child)), after.UnlockedMask() & ~state.UnlockedMask(),
                              after.DefusedMask() & ~state.DefusedMask(), lost};
            if (!SameAsParent(facts)) fromPlay.insert(facts);
        }

        std::set<Facts> fromSearch;
        auto& expander = loaded.expander;
        for (int m = 0; m < expander.GenerateMoves(); ++m) {
            expander.BuildChild(m);
            uint64_t opened = 0, defused = 0;
            for (int p = 0; p < loaded.rules->Special(); ++p) {
                const uint64_t bit = uint64_t{1} << loaded.rules->OriginalOf(p);
                if ((SearchRules::Locks(expander.ChildExtra()) >> p) & 1u) opened |= bit;
                if ((SearchRules::Defused(expander.ChildExtra()) >> p) & 1u) defused |= bit;
            }
            const std::vector<uint32_t> codes(expander.Child().begin(), expander.Child().end());
            // A lost child carries no facts in the search; compare its containers only.
            const Facts facts = expander.ChildLost() ? Facts{codes, 0, 0, true} : Facts{codes, opened, defused, false};
            if (!SameAsParent(facts)) fromSearch.insert(facts);
        }
        std::set<Facts> playComparable;
        for (const auto& f : fromPlay) {
            playComparable.insert(std::get<3>(f) ? Facts{std::get<0>(f), 0, 0, true} : f);
        }
        ASSERT_EQ(fromSearch, playComparable) << stage.layout.ToString() << " " << stage.rules->ToString()
                                              << " moves " << state.MovesMade() << " count " << count;
    }
    EXPECT_GT(compared, 1000);
}

TEST(MechanicsSearch, WeightOneMatchesTheBreadthFirstPlayAndEverySolutionReplays) {
    std::mt19937 random(31);
    PuzzleSolver solver;
    int solved = 0, unsolvable = 0;
    for (int round = 0; round < 600; ++round) {
        const int capacity = 2 + round % 3;
        const int colours = 2 + static_cast<int>(random() % 3);
        const Stage stage = RandomStage(random, colours, capacity, colours + 1 + round % 2);
        const RuleState start(static_cast<int>(random() % 2), 0, 0, 0);
        const auto reference = BreadthFirstMoves(stage, start, 300000);
        if (reference && *reference < 0) continue;
        const auto result = solver.Solve(stage.layout, stage.rules.get(), &start, SolverOptions::Optimal(2000000));
        const std::string where = stage.layout.ToString() + " " + stage.rules->ToString();
        if (!reference) {
            EXPECT_EQ(result.Status(), SolveStatus::Unsolvable) << where;
            ++unsolvable;
            continue;
        }
        ASSERT_EQ(result.Status(), SolveStatus::Solved) << where;
        EXPECT_EQ(static_cast<int>(result.Moves().size()), *reference) << where;
        EXPECT_TRUE(ReplaysToSolved(stage, start, result.Moves())) << where;
        ++solved;
    }
    EXPECT_GT(solved, 200);
    EXPECT_GT(unsolvable, 10);
}

// The depth bound cuts every child whose cost and estimate pass it, which is exact only while the
// estimate never exceeds the pours still needed, thaws, locks, caps, necks, stones and bombs included.
TEST(MechanicsSearch, DepthBoundIsExactUnderEveryMechanic) {
    std::mt19937 random(53);
    PuzzleSolver solver;
    int checked = 0;
    for (int round = 0; round < 600; ++round) {
        const int capacity = 2 + round % 3;
        const int colours = 2 + static_cast<int>(random() % 3);
        const Stage stage = RandomStage(random, colours, capacity, colours + 1 + round % 2);
        const RuleState start(static_cast<int>(random() % 2), 0, 0, 0);
        const auto reference = BreadthFirstMoves(stage, start, 300000);
        if (!reference || *reference < 1) continue;
        const std::string where = stage.layout.ToString() + " " + stage.rules->ToString();
        for (const int weight : {1, 3}) {
            SolverOptions options = SolverOptions::Fast(2000000, 0);
            options.HeuristicWeight = weight;
            options.MaxDepth = *reference;
            const auto within = solver.Solve(stage.layout, stage.rules.get(), &start, options);
            ASSERT_EQ(within.Status(), SolveStatus::Solved) << where << " weight " << weight;
            EXPECT_LE(static_cast<int>(within.Moves().size()), *reference) << where;
            EXPECT_TRUE(ReplaysToSolved(stage, start, within.Moves())) << where;
            if (*reference > 1) {
                options.MaxDepth = *reference - 1;
                EXPECT_EQ(solver.Solve(stage.layout, stage.rules.get(), &start, options).Status(),
                          SolveStatus::Unsolvable)
                    << where << " weight " << weight;
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

TEST(MechanicsSearch, AnyWeightGivesPlansThePlayAccepts) {
    std::mt19937 random(41);
    PuzzleSolver solver;
    int solved = 0;
    for (int round = 0; round < 2000; ++round) {
        const int capacity = 3 + round % 2;
        const int colours = 3 + static_cast<int>(random() % 4);
        const Stage stage = RandomStage(random, colours, capacity, colours + 2);
        // Half the time a fresh play, which the stage-data verifier can judge as well.
        const bool fresh = round % 2 == 0;
        const RuleState start = fresh ? RuleState() : RuleState(static_cast<int>(random() % 3), 0, 0, 1);
        for (const int weight : {1, 3}) {
            SolverOptions options = SolverOptions::Fast(20000, 0);
            options.HeuristicWeight = weight;
            const auto result = solver.Solve(stage.layout, stage.rules.get(), &start, options);
            if (!result.IsSolved()) continue;
            ++solved;
            ASSERT_TRUE(ReplaysToSolved(stage, start, result.Moves()))
                << stage.layout.ToString() << " " << stage.rules->ToString() << " weight " << weight;
            if (fresh) {
                const auto verdict = Puzzle::SolutionVerifier::Verify(stage.layout, result.Moves(), stage.rules.get());
                ASSERT_TRUE(verdict.IsValidSolution()) << stage.layout.ToString() << " " << stage.rules->ToString()
                                                       << " " << verdict.ToString();
            }
        }
    }
    EXPECT_GT(solved, 1000);
}

TEST(MechanicsSearch, ACompleteContainerIsNeverPouredOut) {
    // Colour 0 starts complete and is the key of the lock on container 1: pouring that column into an
    // empty bottle would complete it again and open the lock, but no tap selects a complete container,
    // so the lock never opens and the stage cannot be won.
    const Stage locked{Layout("00,12,21,,", 2), Puzzle::StageRules::Create(5, {}, {{1, 0}})};
    PuzzleSolver solver;
    EXPECT_EQ(solver.Solve(locked.layout, locked.rules.get(), nullptr).Status(), SolveStatus::Unsolvable);
    EXPECT_EQ(BreadthFirstMoves(locked, RuleState()), std::nullopt);

    // Container 1 thaws after three moves. The only 10-move solutions pass the time by pouring from the
    // complete 0s; the taps cannot, so the plan found waits with pours the player can make, in 11.
    const Stage frozen{Layout("0000,2321,3212,331,1", 4), Puzzle::StageRules::Create(5, {{1, 3}})};
    const auto result = solver.Solve(frozen.layout, frozen.rules.get(), nullptr);
    ASSERT_EQ(result.Status(), SolveStatus::Solved);
    EXPECT_EQ(static_cast<int>(result.Moves().size()), 11);
    EXPECT_EQ(BreadthFirstMoves(frozen, RuleState()), 11);
    EXPECT_TRUE(ReplaysToSolved(frozen, RuleState(), result.Moves()));
    EXPECT_TRUE(Puzzle::SolutionVerifier::Verify(frozen.layout, result.Moves(), frozen.rules.get()).IsValidSolution());
}

TEST(MechanicsSearch, ExplodedStartIsUnsolvable) {
    const Stage stage{Layout("01,10,,", 2), Puzzle::StageRules::Create(4, {}, {}, {}, 0, {}, {}, {}, {{0, 3}})};
    const RuleState spent(3, 0, 0, 0);
    ASSERT_TRUE(spent.HasExploded(stage.rules.get()));
    PuzzleSolver solver;
    const auto result = solver.Solve(stage.layout, stage.rules.get(), &spent);
    EXPECT_EQ(result.Status(), SolveStatus::Unsolvable);
    EXPECT_EQ(result.ExpandedStates(), 0);
    EXPECT_EQ(result.StoredStates(), 1);
    // The same position with a move granted is still alive.
    const RuleState granted(3, 0, 0, 3);
    EXPECT_TRUE(solver.Solve(stage.layout, stage.rules.get(), &granted).IsSolved());
}

TEST(MechanicsSearch, SolvingPourOnTheBombsLastCountWins) {
    // The bomb bottle [0] is one colour but not full; the only pour solves the board as the count runs
    // out, which the play counts as solved.
    const Stage stage{Layout("0,11,1", 3), Puzzle::StageRules::Create(3, {}, {}, {}, 0, {}, {}, {}, {{0, 1}})};
    PuzzleSolver solver;
    const auto result = solver.Solve(stage.layout, stage.rules.get(), nullptr);
    ASSERT_EQ(result.Status(), SolveStatus::Solved);
    EXPECT_EQ(result.Moves().size(), 1u);
    EXPECT_TRUE(ReplaysToSolved(stage, RuleState(), result.Moves()));
}

TEST(MechanicsSearch, OverloadsWithoutRulesIgnoreLocks) {
    const Stage stage{Layout("0011,1100,,", 4), Puzzle::StageRules::Create(4, {}, {{0, 1}, {1, 0}})};
    PuzzleSolver solver;
    EXPECT_EQ(solver.Solve(stage.layout, stage.rules.get(), nullptr).Status(), SolveStatus::Unsolvable);
    const auto plain = solver.Solve(stage.layout);
    EXPECT_TRUE(plain.IsSolved());
    EXPECT_EQ(plain.Moves().size(), 3u);
}
