/*
 * Checks the analyzer's figures on its two paths: enumerating the whole state space, and falling
 * back to the solver with probes along its solution when the space passes MaxEnumeratedStates.
 * Tests choose the path by setting that limit, often to 10 or less. The expected figures come from
 * fixed report strings, from the explorer and solver called directly, and from a plain
 * breadth-first replay of the play. The remaining tests cover seeds, playouts, exhausted limits
 * and cancellation, the last with a second thread that cancels at staggered moments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/DeterministicRandom.h"
#include "puzzle/RuleState.h"
#include "puzzle/SolutionVerifier.h"
#include "puzzle/StageRules.h"
#include "solver/PuzzleAnalyzer.h"
#include "solver/StateSpaceExplorer.h"
#include "tests/fixtures/StageFixtures.h"
#include "RuleTestSupport.h"
#include "SolverTestSupport.h"

using namespace Brimwell;
using namespace Brimwell::Solver;
using Puzzle::Move;
using Puzzle::PuzzleLayout;
using Puzzle::StageRules;
using SolverTestSupport::Layout;

namespace {

// The report without its wall time, which is the one figure that may differ between equal analyses.
std::string Figures(const PuzzleAnalysis& analysis) {
    const std::string text = analysis.ToString();
    // The search runs from the end, so only the closing part such as " (0 ms)" is cut off and the
    // text up to the random rate stays.
    return text.substr(0, text.rfind(" ("));
}

// Adds the moves and the figures at six decimals to the report, so two analyses that differ only
// below the report's rounding still compare as different. The elapsed time stays out, as it varies
// between runs.
std::string Everything(const PuzzleAnalysis& analysis) {
    std::string moves;
    for (const Move move : analysis.Solution()) moves += std::to_string(move.From) + ">" + std::to_string(move.To) + " ";
    return Figures(analysis) + " | " + moves + "| " + std::to_string(analysis.SolverExpansions()) + " " +
           std::to_string(analysis.DeadStateRatio()) + " " + std::to_string(analysis.DeadEndRisk()) + " " +
           std::to_string(analysis.AverageBranching()) + " " + std::to_string(analysis.AverageOptimalChoices()) +
           " " + std::to_string(analysis.GreedySolveRate()) + " " + std::to_string(analysis.RandomSolveRate());
}

// A stage whose space is too large to enumerate at the default limit (about 10^6 states) but which the
// solver settles quickly.
PuzzleLayout LargeLayout() { return Layout("8406,2769,0961,8625,7441,3317,2495,3809,5857,1320,,,", 4); }

// Productive moves as the game lists them before each step of `solution`, and how many of them leave no
// way to the goal, found by an unpruned breadth-first search of the play itself.
struct Probes {
    // Both fields hold running sums inside ReferenceProbes and averages per solution step once it
    // returns.
    double branching = 0;
    double risk = 0;
};
// Replays the solution and tries every listed move at each position on the way. The solution must
// not be empty, because the sums are divided by its length.
Probes ReferenceProbes(const RuleTestSupport::Stage& stage, const std::vector<Move>& solution) {
    const StageRules* rules = stage.rules ? stage.rules.get() : StageRules::None().get();
    Puzzle::Board board(stage.layout);
    Puzzle::RuleState state;
    std::vector<Move> legal;
    Probes sums;
    for (const Move step : solution) {
        board.GetLegalMoves(legal, true, rules, &state);
        int dead = 0;
        for (const Move move : legal) {
            // Each trial works on copies of the board and the rule state, so the position on the
            // solution path is the same for the next move and for the real step at the end.
            Puzzle::Board copy = board;
            Puzzle::RuleState after = state;
            bool lost = false;
            RuleTestSupport::Play(copy, after, rules, move, lost);
            // Being solved is tested before being lost, so a pour that finishes the board counts
            // as alive even if a bomb's count runs out with it.
            if (copy.IsSolved()) continue;
            // The search starts from a stage, so the board in mid-play becomes a new layout, while
            // the moves made and the locks opened so far travel in the separate rule state.
            const RuleTestSupport::Stage rest{copy.ToLayout(), stage.rules ? stage.rules : StageRules::None()};
            if (lost || !RuleTestSupport::BreadthFirstMoves(rest, after).has_value()) ++dead;
        }
        sums.branching += static_cast<double>(legal.size());
        // Each step adds its own share, so one dead move out of four adds 0.25 however many moves
        // other steps offer. A step without moves adds 0 instead of dividing by zero.
        sums.risk += legal.empty() ? 0.0 : static_cast<double>(dead) / static_cast<double>(legal.size());
        bool lost = false;
        // The solution's own step is played last, once all its alternatives have been judged from
        // the position before it.
        RuleTestSupport::Play(board, state, rules, step, lost);
    }
    const double n = static_cast<double>(solution.size());
    return {sums.branching / n, sums.risk / n};
}

}  // namespace

TEST(PuzzleAnalyzer, SolvedLayoutIsCompleteWithNothingToChoose) {
    PuzzleAnalyzer analyzer;
    const PuzzleAnalysis analysis = analyzer.Analyze(Layout("00,11,", 2));
    EXPECT_EQ(analysis.Status(), SolveStatus::Solved);
    EXPECT_TRUE(analysis.IsSolvable());
    EXPECT_TRUE(analysis.IsOptimal());
    EXPECT_TRUE(analysis.StateSpaceComplete());
    EXPECT_EQ(analysis.ReachableStates(), 1);
    EXPECT_EQ(analysis.MinimumMoves(), 0);
    // With no step to average over, the per-step figures are 0 rather than a division by zero.
    // Both rates are 1 because the players already stand on the goal, and the star after the move
    // count marks a proven minimum.
    EXPECT_EQ(Figures(analysis), "Solved moves=0* states=1 dead=0.00 risk=0.00 branch=0.0 opt=0.0 forced=0 temp=0 "
                                 "greedy=1.00 random=1.00");
}

TEST(PuzzleAnalyzer, MeasuresTheNaturalShortestPath) {
    // Seven states; among the equally natural first pours the one generated first wins.
    PuzzleAnalyzer analyzer;
    // The first pour parks the top pair of container 1 in an empty container, the second completes
    // container 1 and the third joins the remaining pair to the parked one. Only the first goes
    // into an empty container, so temp is 1. Over the three steps opt=1.3 is 4/3, from two
    // shortest moves at the first step and one at each forced step, and branch=1.7 is 5/3.
    const PuzzleAnalysis analysis = analyzer.Analyze(Layout("0011,1100,,", 4));
    EXPECT_EQ(Figures(analysis), "Solved moves=3* states=7 dead=0.00 risk=0.00 branch=1.7 opt=1.3 forced=2 temp=1 "
                                 "greedy=1.00 random=1.00");
    EXPECT_EQ(analysis.Solution(), (std::vector<Move>{{1, 2}, {0, 1}, {0, 2}}));
    EXPECT_GE(analysis.ElapsedMilliseconds(), 0.0);
    // A complete enumeration yields the solution by itself, so no solver expansions are reported.
    EXPECT_EQ(analysis.SolverExpansions(), 0);
    const std::string text = analysis.ToString();
    // Figures relies on this ending to cut the time off, so a change to the report's tail has to
    // be made in both places.
    EXPECT_EQ(text.substr(text.size() - 4), " ms)");
}

TEST(PuzzleAnalyzer, ReportRoundsEachFigureAsItIsWritten) {
    // The risk here is 7/40 = 0.175; the nearest float lies a hair below it, so rounding the float's
    // widened binary value instead of its own digits would print 0.17.
    PuzzleAnalyzer analyzer;
    const PuzzleAnalysis analysis = analyzer.Analyze(Layout("0112,0123,30,202,133", 4));
    // Exact equality is intended: only this very float sits just under the rounding boundary, and
    // with any other value the report check below would no longer test it.
    ASSERT_EQ(analysis.DeadEndRisk(), 0.175f);
    EXPECT_EQ(Figures(analysis), "Solved moves=10* states=25 dead=0.24 risk=0.18 branch=1.7 opt=1.1 forced=9 temp=0 "
                                 "greedy=0.15 random=0.08");
}

TEST(PuzzleAnalyzer, CompleteAnalysisOfEveryFixtureIsShortestAndVerifies) {
    PuzzleAnalyzer analyzer;
    for (const auto& [name, stage] : Fixtures::AllStages()) {
        const auto layout = stage.GetLayout();
        const auto rules = stage.GetRules();
        const PuzzleAnalysis analysis = analyzer.Analyze(*layout, rules.get());
        // A separate enumeration of the same stage supplies the reference for the number of states
        // and of dead states.
        const StateSpace space = StateSpaceExplorer::Explore(*layout, rules.get(), 400000);
        ASSERT_EQ(analysis.Status(), SolveStatus::Solved) << name;
        EXPECT_TRUE(analysis.StateSpaceComplete()) << name;
        EXPECT_TRUE(analysis.IsOptimal()) << name;
        EXPECT_EQ(analysis.MinimumMoves(), stage.minimumMoves) << name;
        EXPECT_TRUE(Puzzle::SolutionVerifier::Verify(*layout, analysis.Solution(), rules.get()).IsValidSolution())
            << name;
        EXPECT_EQ(analysis.ReachableStates(), space.StateCount()) << name;
        EXPECT_FLOAT_EQ(analysis.DeadStateRatio(),
                        static_cast<float>(space.DeadStateCount()) / static_cast<float>(space.StateCount()))
            << name;

        const float n = static_cast<float>(analysis.MinimumMoves());
        EXPECT_LE(analysis.ForcedSteps(), analysis.MinimumMoves()) << name;
        EXPECT_LE(analysis.TemporaryMoves(), analysis.MinimumMoves()) << name;
        EXPECT_GE(analysis.AverageOptimalChoices(), 1.0f) << name;
        // The shortest moves are among the moves on offer, so their average cannot be larger.
        EXPECT_LE(analysis.AverageOptimalChoices(), analysis.AverageBranching()) << name;
        EXPECT_GE(analysis.DeadEndRisk(), 0.0f) << name;
        EXPECT_LE(analysis.DeadEndRisk(), 1.0f) << name;
        // Every step offers at least one shortest move, so only the forced steps can have exactly one.
        EXPECT_GE(analysis.AverageOptimalChoices() * n, 2 * n - static_cast<float>(analysis.ForcedSteps()) - 1e-3f)
            << name;
        for (const float rate : {analysis.GreedySolveRate(), analysis.RandomSolveRate()}) {
            EXPECT_GE(rate, 0.0f) << name;
            EXPECT_LE(rate, 1.0f) << name;
        }
    }
}

TEST(PuzzleAnalyzer, SameSeedRepeatsEveryFigure) {
    std::set<std::string> acrossSeeds;
    // The seeds include the largest 64-bit value, so the ends of the range are tried as well as
    // small numbers.
    for (const uint64_t seed : {1ull, 2ull, 77ull, 0xFFFFFFFFFFFFFFFFull}) {
        AnalysisOptions options;
        options.PlayoutSeed = seed;
        for (const auto& [name, stage] : Fixtures::AllStages()) {
            const auto rules = stage.GetRules();
            PuzzleAnalyzer first, second;
            const PuzzleAnalysis a = first.Analyze(*stage.GetLayout(), rules.get(), options);
            const PuzzleAnalysis b = second.Analyze(*stage.GetLayout(), rules.get(), options);
            // The third analysis reuses the first analyzer, so playout or search state surviving
            // from the earlier call would show up as a difference.
            const PuzzleAnalysis c = first.Analyze(*stage.GetLayout(), rules.get(), options);
            EXPECT_EQ(Everything(b), Everything(a)) << name;
            EXPECT_EQ(Everything(c), Everything(a)) << name;
            if (name == "frozen") acrossSeeds.insert(Figures(a));
        }
    }
    // The seed really drives the players: the frozen stage's rates are neither 0 nor 1.
    EXPECT_GT(acrossSeeds.size(), 1u);
}

TEST(PuzzleAnalyzer, WithoutPlayoutsBothRatesAreZero) {
    const auto stage = Fixtures::PlainStage();
    AnalysisOptions none;
    none.Playouts = 0;
    PuzzleAnalyzer analyzer;
    const PuzzleAnalysis with = analyzer.Analyze(*stage.GetLayout());
    const PuzzleAnalysis without = analyzer.Analyze(*stage.GetLayout(), none);
    // The rate of 1 with playouts shows that the zeros below come from leaving them out and not
    // from a stage the players cannot solve. Everything measured along the solution must stay the
    // same.
    EXPECT_EQ(with.GreedySolveRate(), 1.0f);
    EXPECT_EQ(without.GreedySolveRate(), 0.0f);
    EXPECT_EQ(without.RandomSolveRate(), 0.0f);
    EXPECT_EQ(without.AverageBranching(), with.AverageBranching());
    EXPECT_EQ(without.Solution(), with.Solution());
}

TEST(PuzzleAnalyzer, PlayersStepLimitGrowsWithTheSolution) {
    // The pairs fit three times the moves plus 10, with a floor of 30: 6 moves would give 28 and
    // are raised to 30, while 7 give 31 and 25 give 85.
    for (const auto& [moves, limit] : {std::pair{0, 30}, {6, 30}, {7, 31}, {10, 40}, {25, 85}}) {
        EXPECT_EQ(PuzzleAnalyzer::PlayerStepLimit(moves), limit) << moves;
    }
}

TEST(PuzzleAnalyzer, GreedyPlayersAlwaysHaveAMoveWhereOnlyTurningBackLooksBest) {
    // Behind the narrow neck a one-unit pour raises the estimate and only pouring it back lowers it:
    // greedy players there must still have the other moves to choose from.
    const PuzzleLayout layout = Layout("001,10,1,", 3);
    const auto rules = StageRules::Create(4, {}, {}, {}, 0, {}, std::vector<int>{1});
    PuzzleAnalyzer analyzer;
    // The trap depends on which moves the players happen to draw, so twenty seeds are tried. The
    // seed steers only the players, which is why the minimum of 3 holds for each of them.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        AnalysisOptions options;
        options.PlayoutSeed = seed;
        PuzzleAnalysis analysis;
        ASSERT_NO_THROW(analysis = analyzer.Analyze(layout, rules.get(), options)) << seed;
        EXPECT_EQ(analysis.Status(), SolveStatus::Solved);
        EXPECT_TRUE(analysis.StateSpaceComplete());
        EXPECT_EQ(analysis.MinimumMoves(), 3);
    }
    for (const auto& [name, stage] : Fixtures::AllStages()) {
        EXPECT_NO_THROW(analyzer.Analyze(*stage.GetLayout(), stage.GetRules().get())) << name;
    }
}

TEST(PuzzleAnalyzer, UnsolvableStageIsReportedOnBothPaths) {
    AnalysisOptions fallback;
    // A limit of 0 rules out the enumeration, so the same layout can be reported through the
    // solver as well.
    fallback.MaxEnumeratedStates = 0;
    PuzzleAnalyzer analyzer;
    const PuzzleAnalysis complete = analyzer.Analyze(Layout("01,10", 2));
    // Both containers are full and no pour is possible, so the start is the only state and it is
    // dead, which makes the ratio 1.00. The question mark takes the place of the star when no
    // minimum is proven.
    EXPECT_EQ(Figures(complete), "Unsolvable moves=0? states=1 dead=1.00 risk=0.00 branch=0.0 opt=0.0 forced=0 temp=0 "
                                 "greedy=0.00 random=0.00");
    EXPECT_FALSE(complete.IsSolvable());
    const PuzzleAnalysis solved = analyzer.Analyze(Layout("01,10", 2), fallback);
    // The plus sign marks a state count from an incomplete space. The dead ratio stays 0 here
    // because it is not measured on this path, not because the start is alive.
    EXPECT_EQ(Figures(solved), "Unsolvable moves=0? states=1+ dead=0.00 risk=0.00 branch=0.0 opt=0.0 forced=0 temp=0 "
                               "greedy=0.00 random=0.00");
    // The solver has to expand the start once to find that it has no moves.
    EXPECT_EQ(solved.SolverExpansions(), 1);
}

TEST(PuzzleAnalyzer, StageOverTheStateLimitIsMeasuredThroughTheSolver) {
    PuzzleAnalyzer analyzer;
    const PuzzleLayout layout = LargeLayout();
    const PuzzleAnalysis analysis = analyzer.Analyze(layout);
    EXPECT_FALSE(analysis.StateSpaceComplete());
    EXPECT_EQ(analysis.Status(), SolveStatus::Solved);
    EXPECT_TRUE(SolverTestSupport::ReplaysToSolved(layout, analysis.Solution()));
    EXPECT_NE(analysis.ToString().find(" states=" + std::to_string(analysis.ReachableStates()) + "+ "),
              std::string::npos)
        << analysis.ToString();
    // These figures need the complete space, so the fallback leaves them at fixed values: 1 for
    // the optimal choices, as only the solution's own move is known at each step, and 0 for the
    // others.
    EXPECT_EQ(analysis.AverageOptimalChoices(), 1.0f);
    EXPECT_EQ(analysis.GreedySolveRate(), 0.0f);
    EXPECT_EQ(analysis.RandomSolveRate(), 0.0f);
    EXPECT_EQ(analysis.ForcedSteps(), 0);
    EXPECT_EQ(analysis.DeadStateRatio(), 0.0f);

    PuzzleSolver solver;
    // These settings have to match what the fallback uses by default, or the expansion and state
    // counts compared below would drift apart even with both searches working.
    const SolveResult optimal = solver.Solve(layout, SolverOptions{1, 1500000, 6000000, 0});
    ASSERT_TRUE(optimal.IsSolved());
    EXPECT_EQ(analysis.Solution(), optimal.Moves());
    EXPECT_EQ(analysis.IsOptimal(), optimal.IsOptimal());
    EXPECT_EQ(analysis.SolverExpansions(), optimal.ExpandedStates());
    EXPECT_EQ(analysis.ReachableStates(), optimal.StoredStates());
}

TEST(PuzzleAnalyzer, FallbackProbesFindExactlyTheDeadEnds) {
    AnalysisOptions options;
    // Ten states are too few for any fixture, which the check on StateSpaceComplete confirms, so
    // each stage goes through the solver and the probes.
    options.MaxEnumeratedStates = 10;
    PuzzleAnalyzer analyzer;
    bool sawDeadEnds = false;
    for (const auto& [name, stage] : Fixtures::AllStages()) {
        const auto layout = stage.GetLayout();
        const auto rules = stage.GetRules();
        const PuzzleAnalysis analysis = analyzer.Analyze(*layout, rules.get(), options);
        ASSERT_EQ(analysis.Status(), SolveStatus::Solved) << name;
        EXPECT_FALSE(analysis.StateSpaceComplete()) << name;
        EXPECT_TRUE(analysis.IsOptimal()) << name;
        EXPECT_EQ(analysis.MinimumMoves(), stage.minimumMoves) << name;
        EXPECT_TRUE(Puzzle::SolutionVerifier::Verify(*layout, analysis.Solution(), rules.get()).IsValidSolution())
            << name;
        EXPECT_EQ(analysis.AverageOptimalChoices(), 1.0f) << name;

        const Probes expected = ReferenceProbes({*layout, rules}, analysis.Solution());
        EXPECT_FLOAT_EQ(analysis.AverageBranching(), static_cast<float>(expected.branching)) << name;
        EXPECT_FLOAT_EQ(analysis.DeadEndRisk(), static_cast<float>(expected.risk)) << name;
        // Without this, analyzer and reference could agree on a risk of zero for every stage and
        // the probes would never have been tested on a dead end.
        sawDeadEnds = sawDeadEnds || analysis.DeadEndRisk() > 0;
        int temporary = 0;
        Puzzle::Board board(*layout);
        for (const Move move : analysis.Solution()) {
            // The target must be looked at before the pour, since afterwards it is no longer
            // empty.
            temporary += board.IsEmpty(move.To) ? 1 : 0;
            Puzzle::PourRecord record;
            board.TryPour(move.From, move.To, record);
        }
        EXPECT_EQ(analysis.TemporaryMoves(), temporary) << name;
    }
    EXPECT_TRUE(sawDeadEnds);
}

TEST(PuzzleAnalyzer, ProbeThatRunsOutOfExpansionsIsNotADeadEnd) {
    // The frozen stage's dead ends are proven by probes; a probe allowed no expansion proves nothing.
    const auto stage = Fixtures::FrozenStage();
    const auto rules = stage.GetRules();
    AnalysisOptions options;
    options.MaxEnumeratedStates = 10;
    PuzzleAnalyzer analyzer;
    // The nonzero risk with normal probes comes first, so that the zero below can only be the
    // effect of the missing expansions. A probe counts a move as dead only when it proves there is
    // no way to the goal.
    EXPECT_GT(analyzer.Analyze(*stage.GetLayout(), rules.get(), options).DeadEndRisk(), 0.0f);
    options.FallbackProbeExpansions = 0;
    EXPECT_EQ(analyzer.Analyze(*stage.GetLayout(), rules.get(), options).DeadEndRisk(), 0.0f);
}

TEST(PuzzleAnalyzer, FallbackThatRunsOutTriesAHeavierWeightThenReportsTheLimit) {
    const PuzzleLayout layout = Layout("0120,1201,2012,,", 4);
    AnalysisOptions options;
    options.MaxEnumeratedStates = 10;
    options.MaxSolverExpansions = 5;
    PuzzleSolver solver;
    const SolveResult light = solver.Solve(layout, SolverOptions{1, 5, 6000000, 0});
    const SolveResult heavy = solver.Solve(layout, SolverOptions{2, 5, 6000000, 0});
    // Both weights must run out within five expansions. If the light search succeeded there would
    // be no second attempt, and if the heavy one did the analysis would report a solution instead
    // of the limit.
    ASSERT_EQ(light.Status(), SolveStatus::LimitReached);
    ASSERT_EQ(heavy.Status(), SolveStatus::LimitReached);

    PuzzleAnalyzer analyzer;
    const PuzzleAnalysis analysis = analyzer.Analyze(layout, options);
    EXPECT_EQ(analysis.Status(), SolveStatus::LimitReached);
    EXPECT_FALSE(analysis.IsSolvable());
    EXPECT_TRUE(analysis.Solution().empty());
    // The work of both attempts is added up, whereas the number of states is taken from the second
    // attempt alone.
    EXPECT_EQ(analysis.SolverExpansions(), light.ExpandedStates() + heavy.ExpandedStates());
    EXPECT_EQ(analysis.ReachableStates(), heavy.StoredStates());
    EXPECT_EQ(Figures(analysis).substr(0, 26), "LimitReached moves=0? stat");
}

TEST(PuzzleAnalyzer, CancelledBeforehandReportsNothing) {
    CancellationSource source;
    source.Cancel();
    PuzzleAnalyzer analyzer;
    // The two limits send the cancelled token down the enumeration path and the solver path in
    // turn, and both must give the same empty report.
    for (const int limit : {400000, 0}) {
        AnalysisOptions options;
        options.MaxEnumeratedStates = limit;
        const PuzzleAnalysis analysis = analyzer.Analyze(Layout("0011,1100,,", 4), options, source.Token());
        EXPECT_EQ(analysis.Status(), SolveStatus::Cancelled);
        EXPECT_FALSE(analysis.IsSolvable());
        EXPECT_EQ(analysis.ElapsedMilliseconds(), 0.0);
        EXPECT_EQ(analysis.ToString(), "Cancelled moves=0? states=0+ dead=0.00 risk=0.00 branch=0.0 opt=0.0 forced=0 "
                                       "temp=0 greedy=0.00 random=0.00 (0 ms)");
    }
}

TEST(PuzzleAnalyzer, CancelledAtAnyMomentNeverPassesForSolved) {
    // Cancelled at staggered moments, mostly while the fallback probes run. An analysis that was still
    // running well after the cancellation must report Cancelled with no figures; one that finished first
    // must equal an uncancelled one.
    using Clock = std::chrono::steady_clock;
    // A stage with dead ends along the way, so probes cut short would change the figures.
    const PuzzleLayout layout = Layout("8406,2769,0961,8625,7441,3317,2495,3809,5857,1320,,", 4);
    AnalysisOptions options;
    // One state is too few for the enumeration, so the time goes into the solver and the probes,
    // where the cancellation is meant to land.
    options.MaxEnumeratedStates = 1;
    PuzzleAnalyzer analyzer;
    const Clock::time_point started = Clock::now();
    const PuzzleAnalysis timed = analyzer.Analyze(layout, options);
    const Clock::duration full = Clock::now() - started;
    ASSERT_EQ(timed.Status(), SolveStatus::Solved);
    ASSERT_GT(timed.DeadEndRisk(), 0.0f);
    const std::string reference = Everything(timed);
    // Far more than the few instructions between the analysis' last look at the token and its return.
    const Clock::duration margin = std::max<Clock::duration>(std::chrono::milliseconds(5), full / 4);

    int cancelledCount = 0;
    for (int i = 0; i < 40; ++i) {
        CancellationSource source;
        std::atomic<Clock::rep> cancelledAt{0};
        std::thread canceller([&] {
            // The delays step evenly from 0 to 39/40 of a full run, so cancellations fall in each
            // phase of the analysis.
            std::this_thread::sleep_for(full * i / 40);
            // The time is noted before the cancellation, so it can only be early. The measured
            // delay then comes out too long rather than too short, which keeps the margin check
            // strict.
            cancelledAt = Clock::now().time_since_epoch().count();
            source.Cancel();
        });
        const PuzzleAnalysis analysis = analyzer.Analyze(layout, options, source.Token());
        const Clock::time_point returned = Clock::now();
        // The join must come before cancelledAt is read and before the locals captured by
        // reference go out of scope. It also makes sure the time has been written when the
        // analysis finishes before the canceller wakes.
        canceller.join();
        const Clock::time_point cancelled{Clock::duration(cancelledAt.load())};
        if (analysis.Status() == SolveStatus::Cancelled) {
            ++cancelledCount;
            // A default analysis has the same empty figures but prints a six-letter status, so
            // those six characters are swapped for Cancelled before comparing.
            EXPECT_EQ(Everything(analysis), Everything(PuzzleAnalysis{}).replace(0, 6, "Cancelled")) << i;
            EXPECT_EQ(analysis.ElapsedMilliseconds(), 0.0) << i;
        } else {
            EXPECT_EQ(Everything(analysis), reference) << i;
            // If the analysis returned before the cancellation, the difference is negative and
            // passes.
            EXPECT_LT(returned - cancelled, margin) << i << ": ran on after the cancellation and reported "
                                                    << analysis.ToString();
        }
    }
    // The number is only recorded, because how many runs are caught in time depends on the machine
    // and its load.
    RecordProperty("cancelled", cancelledCount);
}
