#include "game/hints/HintService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Errors.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/Board.h"
#include "puzzle/LayoutCodec.h"
#include "puzzle/PourRules.h"
#include "solver/PuzzleSolver.h"
#include "tests/fixtures/StageFixtures.h"
#include "tests/game/hints/HintTestSupport.h"

namespace Brimwell::Gameplay {
namespace {

using HintTests::Play;
using HintTests::PlainRecord;
using HintTests::StartSession;
using Puzzle::Move;

// Tests never depend on how fast the machine is: no time budget, the expansion budgets of the game.
HintConfig UntimedConfig() {
    HintConfig config;
    config.solverMilliseconds = 0;
    return config;
}

Puzzle::StageDefinition WithoutStoredSolution(Puzzle::StageDefinition stage) {
    stage.solution.clear();
    return stage;
}

// Follows the hints from the session's position to the solved board; the number of hints taken.
int FollowHints(HintService& hints, PuzzleSession& session, bool expectStored) {
    int taken = 0;
    while (!session.IsSolved() && taken < 100) {
        const HintResult hint = hints.ComputeNow(session);
        EXPECT_EQ(hint.Kind, HintKind::Move) << hint.ToString() << " at " << session.Board().ToLayout().ToString();
        if (hint.Kind != HintKind::Move) break;
        EXPECT_EQ(hint.FromStoredSolution, expectStored);
        if (expectStored) {
            EXPECT_EQ(hint.Move, session.NextStoredSolutionMove());
        }
        EXPECT_TRUE(hint.IsFor(session.Board()));
        EXPECT_TRUE(session.TryMove(hint.Move.From, hint.Move.To)) << hint.ToString();
        ++taken;
    }
    return taken;
}

// A fresh play of `stage` after `moves`, with the last `undos` of them taken back as the player does.
std::shared_ptr<PuzzleSession> PlayAndUndo(const Puzzle::StageDefinition& stage, const std::vector<Move>& moves, int undos) {
    auto session = StartSession(stage);
    for (const Move& move : moves) EXPECT_TRUE(session->TryMove(move.From, move.To));
    session->GrantBonusUndos(undos);
    for (int i = 0; i < undos; ++i) EXPECT_EQ(session->Undo(), UndoResult::Undone);
    return session;
}

// The fewest pours that win from where the play stands (a shortest-plan search with the play's mechanics
// state, no move limit); nullopt when none does.
std::optional<int> ShortestWin(const PuzzleSession& session) {
    Solver::PuzzleSolver solver;
    const Puzzle::RuleState state = session.RuleStateSnapshot();
    const auto shortest = solver.Solve(session.Board().ToLayout(), session.RulesPtr().get(), &state,
                                       Solver::SolverOptions::Optimal(2000000));
    if (!shortest.IsSolved()) return std::nullopt;
    return static_cast<int>(shortest.Moves().size());
}

bool Winnable(const PuzzleSession& session) {
    const auto shortest = ShortestWin(session);
    return shortest && *shortest <= session.MovesLeft();
}

TEST(HintServiceTest, DefaultsOfTheHintRecord) {
    const HintService hints;
    EXPECT_EQ(hints.Config().solverExpansions, 60000);
    EXPECT_EQ(hints.Config().solverMilliseconds, 400);
    EXPECT_EQ(hints.Config().maxUndoProbe, 12);
    EXPECT_EQ(hints.Config().probeExpansions, 15000);
}

TEST(HintServiceTest, SolvedBoardIsAnsweredWithoutSearch) {
    HintService hints;
    HintRequest request(Puzzle::LayoutCodec::Parse("000,111,,", 3));
    request.OnStoredSolution = true;
    request.StoredNext = Move(0, 2);

    const HintResult hint = hints.Compute(request);

    EXPECT_EQ(hint, HintResult(HintKind::AlreadySolved, Move(0, 0), 0, false, false, "000,111,,"));
    EXPECT_EQ(hints.SearchCount(), 0u);
}

TEST(HintServiceTest, StoredSolutionIsFollowedToTheEndOnEveryStage) {
    for (const auto& [name, stage] : Fixtures::AllStages()) {
        SCOPED_TRACE(name);
        HintService hints(UntimedConfig());
        const auto session = StartSession(stage);

        EXPECT_EQ(FollowHints(hints, *session, true), stage.minimumMoves);
        EXPECT_TRUE(session->IsSolved());
        EXPECT_EQ(hints.ComputeNow(*session).Kind, HintKind::AlreadySolved);
        EXPECT_EQ(hints.SearchCount(), 0u);
    }
}

TEST(HintServiceTest, StoredSolutionWinsOverTheCachedPlan) {
    HintService hints(UntimedConfig());
    const Puzzle::StageDefinition stage = Fixtures::PlainStage();
    // The same start without a stored solution puts a solver plan for this very position in the cache.
    const auto searched = StartSession(WithoutStoredSolution(stage));
    ASSERT_EQ(hints.ComputeNow(*searched).Kind, HintKind::Move);
    ASSERT_EQ(hints.SearchCount(), 1u);

    const auto following = StartSession(stage);
    const HintResult hint = hints.ComputeNow(*following);

    EXPECT_TRUE(hint.FromStoredSolution);
    EXPECT_EQ(hint.Move, Move(0, 3));
    EXPECT_EQ(hints.SearchCount(), 1u);
}

// Stage data is not verified while the game runs: a stored move that cannot be made here must not be
// offered (and charged for); the hint comes from a search instead.
TEST(HintServiceTest, IllegalStoredSolutionMoveFallsThroughToTheSearch) {
    struct Case {
        const char* what;
        Puzzle::StageDefinition stage;
        const char* solution;
    };
    const Case cases[] = {
        {"source empty", Fixtures::PlainStage(), "34"},
        {"container off the board", Fixtures::PlainStage(), "Z0"},
        {"same container", Fixtures::PlainStage(), "00"},
        {"into a frozen bottle", Fixtures::FrozenStage(), "04"},
        {"out of a locked bottle", Fixtures::LockedStage(), "13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Puzzle::StageDefinition stage = c.stage.Clone();
        stage.solution = c.solution;
        HintService hints(UntimedConfig());
        const auto session = StartSession(stage);
        ASSERT_TRUE(session->IsOnStoredSolution());

        const HintResult hint = hints.ComputeNow(*session);

        EXPECT_EQ(hint.Kind, HintKind::Move);
        EXPECT_FALSE(hint.FromStoredSolution);
        EXPECT_TRUE(session->Check(hint.Move.From, hint.Move.To).IsValid()) << hint.ToString();
        EXPECT_EQ(hints.SearchCount(), 1u);
    }
}

// The plan is keyed position by position with the mechanics' state replayed along it, so following it
// costs one search on every kind of stage.
TEST(HintServiceTest, FollowingASolverPlanCostsOneSearch) {
    for (const auto& [name, stage] : Fixtures::AllStages()) {
        SCOPED_TRACE(name);
        HintService hints(UntimedConfig());
        const auto session = StartSession(WithoutStoredSolution(stage));

        EXPECT_GE(FollowHints(hints, *session, false), stage.minimumMoves);
        EXPECT_TRUE(session->IsSolved());
        EXPECT_EQ(hints.SearchCount(), 1u);
    }
}

TEST(HintServiceTest, LeavingThePlanRunsANewSearch) {
    HintService hints(UntimedConfig());
    const auto session = StartSession(WithoutStoredSolution(Fixtures::PlainStage()));
    const HintResult first = hints.ComputeNow(*session);
    ASSERT_EQ(first.Kind, HintKind::Move);

    // Some legal pour other than the hinted one.
    Move other(-1, -1);
    for (int from = 0; from < session->Board().ContainerCount() && other.From < 0; ++from) {
        for (int to = 0; to < session->Board().ContainerCount(); ++to) {
            if (Move(from, to) != first.Move && session->Check(from, to).IsValid()) {
                other = Move(from, to);
                break;
            }
        }
    }
    ASSERT_TRUE(session->TryMove(other.From, other.To));

    const HintResult second = hints.ComputeNow(*session);
    EXPECT_EQ(second.Kind, HintKind::Move);
    EXPECT_EQ(hints.SearchCount(), 2u);
    // The new plan replaced the old one: back on its first position the service searches again.
    ASSERT_EQ(session->Undo(), UndoResult::Undone);
    EXPECT_EQ(hints.ComputeNow(*session).Kind, HintKind::Move);
    EXPECT_EQ(hints.SearchCount(), 3u);
}

TEST(HintServiceTest, ClearCacheForgetsThePlan) {
    HintService hints(UntimedConfig());
    const auto session = StartSession(WithoutStoredSolution(Fixtures::PlainStage()));
    ASSERT_EQ(hints.ComputeNow(*session).Kind, HintKind::Move);
    ASSERT_EQ(hints.ComputeNow(*session).Kind, HintKind::Move);
    ASSERT_EQ(hints.SearchCount(), 1u);

    hints.ClearCache();

    EXPECT_EQ(hints.ComputeNow(*session).Kind, HintKind::Move);
    EXPECT_EQ(hints.SearchCount(), 2u);
}

TEST(HintServiceTest, PlanKeyCarriesTheMechanicsStateOnlyWhereItMatters) {
    const auto layout = Puzzle::LayoutCodec::Parse("201,101,220,,", 3);
    const std::string text = layout.ToString();
    const auto plain = Puzzle::StageRules::Create(5, {}, {}, {{0, 2}}, 20);  // hidden layers and a limit only
    const auto frozen = Puzzle::StageRules::Create(5, {{4, 3}});
    const auto bomb = Puzzle::StageRules::Create(5, {}, {}, {}, 0, {}, {}, {}, {{0, 3}});
    struct Case {
        const char* what;
        const Puzzle::StageRules* rules;
        std::optional<Puzzle::RuleState> state;
        std::string key;
    };
    const Case cases[] = {
        {"no rules", nullptr, Puzzle::RuleState(2, 0, 0, 0), text},
        {"no state", frozen.get(), std::nullopt, text},
        {"no special container", plain.get(), Puzzle::RuleState(2, 1, 0, 0), text},
        {"frozen, one move", frozen.get(), Puzzle::RuleState(1, 0, 0, 0), text + "|1|0|0|0"},
        {"frozen, two moves", frozen.get(), Puzzle::RuleState(2, 0, 0, 0), text + "|2|0|0|0"},
        {"frozen, thawed", frozen.get(), Puzzle::RuleState(3, 0, 0, 0), text + "|3|0|0|0"},
        {"frozen, long thawed", frozen.get(), Puzzle::RuleState(9, 0, 0, 0), text + "|3|0|0|0"},
        {"bomb with bonus moves", bomb.get(), Puzzle::RuleState(9, 0, 0, 2), text + "|5|0|0|2"},
        {"masks unsigned", bomb.get(), Puzzle::RuleState(1, 1ull << 63, 5, 0),
         text + "|1|9223372036854775808|5|0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HintService::PlanKey(layout, c.rules, c.state ? &*c.state : nullptr), c.key) << c.what;
    }
}

// Positions found by playing the fixtures: the bomb can no longer be defused in time after the first of
// the moves, and taking back pours brings it back; on the frozen stage the spare bottle thaws too late
// unless the pour into the last free room is taken back, or another bottle is added.
TEST(HintServiceTest, LostPositionRecommendsTheFewestUndos) {
    struct Case {
        const char* what;
        Puzzle::StageDefinition stage;
        const char* moves;
        int undoSteps;
        bool extraBottleHelps;
    };
    const Case cases[] = {
        {"bomb, two undos", Fixtures::BombsStage(), "13 04", 2, false},
        {"bomb, three undos", Fixtures::BombsStage(), "23 24 23", 3, false},
        {"frozen, one undo, or an extra bottle", Fixtures::FrozenStage(), "23", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HintService hints(UntimedConfig());
        const auto session = StartSession(WithoutStoredSolution(c.stage));
        ASSERT_TRUE(Play(*session, c.moves));
        const std::string key = session->Board().ToLayout().ToString();

        const HintResult hint = hints.ComputeNow(*session);

        EXPECT_EQ(hint, HintResult(HintKind::UndoRecommended, Move(0, 0), c.undoSteps, c.extraBottleHelps, false, key));
        // Taking back exactly that many pours gives a position with a move again.
        for (int i = 0; i < c.undoSteps; ++i) ASSERT_EQ(session->Undo(), UndoResult::Undone);
        EXPECT_EQ(hints.ComputeNow(*session).Kind, HintKind::Move);
    }
}

// Plays wandering at random on the stages with a move limit, a bomb and a frozen bottle: every position
// that can still be won gets a move, every other one the fewest undos that make it winnable, as a look at
// each depth in turn finds them; among them positions lost only to the move limit.
TEST(HintServiceTest, UndoAdviceIsTheFewestUndosThatWin) {
    int lost = 0;
    int deeper = 0;
    int lostToTheLimit = 0;
    for (const Puzzle::StageDefinition& stage : {Fixtures::MoveLimitStage(), Fixtures::BombsStage(), Fixtures::FrozenStage()}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("stage " + std::to_string(stage.id) + " seed " + std::to_string(seed));
            const auto session = StartSession(stage);
            std::mt19937 random(seed);
            std::vector<Move> moves;
            for (int pour = 0; pour < 2 + static_cast<int>(seed % 7) && !session->IsSolved(); ++pour) {
                std::vector<Move> tappable;
                for (int from = 0; from < session->Board().ContainerCount(); ++from) {
                    for (int to = 0; to < session->Board().ContainerCount(); ++to) {
                        if (session->CanTapMove(from, to)) tappable.emplace_back(from, to);
                    }
                }
                if (tappable.empty()) break;
                moves.push_back(tappable[random() % tappable.size()]);
                ASSERT_TRUE(session->TryMove(moves.back().From, moves.back().To));
            }
            if (session->IsSolved()) continue;
            HintService hints(UntimedConfig());

            const HintResult hint = hints.ComputeNow(*session);

            if (Winnable(*session)) {
                EXPECT_EQ(hint.Kind, HintKind::Move) << hint.ToString();
                continue;
            }
            ++lost;
            int fewest = 0;
            for (int k = 1; k <= static_cast<int>(moves.size()) && fewest == 0; ++k) {
                if (Winnable(*PlayAndUndo(stage, moves, k))) fewest = k;
            }
            ASSERT_GT(fewest, 0) << "the start wins by its stored solution";
            EXPECT_EQ(hint.Kind, HintKind::UndoRecommended) << hint.ToString();
            EXPECT_EQ(hint.UndoSteps, fewest) << hint.ToString();
            deeper += fewest > 1 ? 1 : 0;
            lostToTheLimit += ShortestWin(*session) ? 1 : 0;
        }
    }
    EXPECT_GT(lost, 20);
    EXPECT_GT(deeper, 5);
    EXPECT_GT(lostToTheLimit, 3);
}

// Two pours into the bombs stage under `config`: the advice is to undo both when the stored solution
// proves the start winnable, and none without one.
void ExpectOnlyTheStartAdvised(const HintConfig& config) {
    struct Case {
        const char* what;
        Puzzle::StageDefinition stage;
        HintKind kind;
        int undoSteps;
    };
    const Case cases[] = {
        {"stored solution", Fixtures::BombsStage(), HintKind::UndoRecommended, 2},
        {"no stored solution", WithoutStoredSolution(Fixtures::BombsStage()), HintKind::NotFound, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HintService hints(config);
        const auto session = StartSession(c.stage);
        ASSERT_TRUE(Play(*session, "13 04"));

        const HintResult hint = hints.ComputeNow(*session);

        EXPECT_EQ(hint, HintResult(c.kind, Move(0, 0), c.undoSteps, false, false, session->Board().ToLayout().ToString()));
    }
}

// Past the probe's depth the start is the one position known to be winnable, by its stored solution;
// without one nothing is known to help.
TEST(HintServiceTest, PastTheProbeDepthTheAdviceIsToUndoEveryPour) {
    HintConfig config = UntimedConfig();
    config.maxUndoProbe = 1;
    ExpectOnlyTheStartAdvised(config);
}

TEST(HintServiceTest, HopelessPositionWithoutUndoRemedy) {
    struct Case {
        const char* what;
        Puzzle::StageDefinition stage;
        const char* moves;
        HintKind kind;
        bool extraBottleHelps;
    };
    const Case cases[] = {
        {"no room, an extra bottle allowed", PlainRecord("01,10", 2, 2, 1), "", HintKind::ExtraBottleRecommended, true},
        {"no room, no extra bottle", PlainRecord("01,10", 2, 2, 0), "", HintKind::NotFound, false},
        // Three units of one colour never fit one bottle of two: every depth of the short history is probed
        // and none helps, nor does a bottle more.
        {"never solvable, three pours made", PlainRecord("01,10,0", 2, 3, 1), "12 01 20", HintKind::NotFound, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HintService hints(UntimedConfig());
        const auto session = StartSession(c.stage);
        ASSERT_TRUE(Play(*session, c.moves));

        const HintResult hint = hints.ComputeNow(*session);

        EXPECT_EQ(hint, HintResult(c.kind, Move(0, 0), 0, c.extraBottleHelps, false,
                                   session->Board().ToLayout().ToString()));
    }
}

// A search that ran out of budget proves nothing about the position (undoing two pours would help, see
// above) and leaves no time for probes; the start still wins by its stored solution when there is one.
TEST(HintServiceTest, SearchStoppedByItsLimitAdvisesOnlyTheStart) {
    HintConfig config = UntimedConfig();
    // Lost positions are proven lost within a handful of expansions; a budget of none stops the search
    // before it can prove anything.
    config.solverExpansions = 0;
    ExpectOnlyTheStartAdvised(config);
}

TEST(HintServiceTest, RequestIsAnIndependentCopyOfThePlay) {
    HintService hints;
    const auto session = StartSession(Fixtures::FrozenStage());
    ASSERT_TRUE(Play(*session, "03"));

    const HintRequest request = hints.CreateRequest(*session);
    ASSERT_TRUE(Play(*session, "13"));

    EXPECT_EQ(request.Current.ToString(), "20,101,220,1,");
    EXPECT_EQ(request.History, std::vector<Puzzle::PourRecord>{Puzzle::PourRecord(0, 3, 1, 1)});
    EXPECT_TRUE(request.OnStoredSolution);
    EXPECT_EQ(request.StoredNext, Move(1, 3));
    EXPECT_TRUE(request.CanAddExtraBottle);
    EXPECT_EQ(request.Rules.get(), &session->Rules());
    ASSERT_TRUE(request.State.has_value());
    EXPECT_EQ(request.State->MovesMade(), 1);
    EXPECT_EQ(request.MoveCount, 1);
    EXPECT_EQ(request.StageId, 3);
}

TEST(HintServiceTest, ArgumentAndSearchErrorsReachTheCaller) {
    HintService hints;
    try {
        hints.CreateRequest(nullptr);
        FAIL() << "no error";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "session");
    }
    EXPECT_THROW(hints.ComputeNow(nullptr), ArgumentNullError);

    // A hopeless position whose history does not fit it: the undo probe cannot take the pour back.
    HintRequest request(Puzzle::LayoutCodec::Parse("01,10", 2));
    request.History = {Puzzle::PourRecord(0, 1, 1, 0)};
    EXPECT_THROW(hints.Compute(request), InvalidOperationError);
}

// The worker and the main thread may compute at the same time while a new stage clears the cache.
TEST(HintServiceTest, ConcurrentComputationsKeepTheCacheConsistent) {
    HintService hints(UntimedConfig());
    std::vector<HintRequest> requests;
    for (const auto& [name, stage] : Fixtures::AllStages()) {
        requests.push_back(hints.CreateRequest(*StartSession(WithoutStoredSolution(stage))));
        requests.back().CacheEpoch.reset();
    }

    std::atomic<int> wrong{0};
    auto work = [&](std::size_t offset) {
        for (int round = 0; round < 6; ++round) {
            for (std::size_t i = 0; i < requests.size(); ++i) {
                const HintRequest& request = requests[(i + offset) % requests.size()];
                const HintResult hint = hints.Compute(request);
                const Puzzle::Board board(request.Current);
                const bool legal = Puzzle::PourRules::Evaluate(board, hint.Move.From, hint.Move.To, request.Rules.get(),
                                                               request.State ? &*request.State : nullptr)
                                       .IsValid();
                if (hint.Kind != HintKind::Move || !legal || hint.BoardKey != request.Current.ToString()) ++wrong;
            }
        }
    };
    std::thread worker(work, 3);
    std::thread other(work, 0);
    for (int i = 0; i < 200; ++i) {
        hints.ClearCache();
        std::this_thread::yield();
    }
    worker.join();
    other.join();

    EXPECT_EQ(wrong.load(), 0);
}

TEST(HintResultTest, TextAndBoardMatch) {
    EXPECT_EQ(HintResult::ForMove(Move(3, 5), true, "k").ToString(), "Move 3->5");
    EXPECT_EQ(HintResult(HintKind::UndoRecommended, Move(0, 0), 2, true, false, "k").ToString(),
              "UndoRecommended (undo 2, extra bottle helps: True)");
    EXPECT_EQ(HintResult(HintKind::NotFound, Move(0, 0), 0, false, false, "k").ToString(),
              "NotFound (undo 0, extra bottle helps: False)");
    EXPECT_EQ(HintResult(HintKind::ExtraBottleRecommended, Move(0, 0), 0, true, false, "k").ToString(),
              "ExtraBottleRecommended (undo 0, extra bottle helps: True)");
    EXPECT_EQ(HintResult(HintKind::AlreadySolved, Move(0, 0), 0, false, false, "k").ToString(),
              "AlreadySolved (undo 0, extra bottle helps: False)");

    Puzzle::Board board(Puzzle::LayoutCodec::Parse("012,120,201,,", 3));
    const HintResult hint = HintResult::ForMove(Move(0, 3), false, "012,120,201,,");
    EXPECT_TRUE(hint.HasMove());
    EXPECT_TRUE(hint.IsFor(board));
    EXPECT_FALSE(hint.IsFor(nullptr));
    Puzzle::PourRecord record;
    ASSERT_TRUE(board.TryPour(0, 3, record));
    EXPECT_FALSE(hint.IsFor(board));
}

}  // namespace
}  // namespace Brimwell::Gameplay
