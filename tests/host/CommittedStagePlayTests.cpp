// The committed stages as a player meets them, through the play's taps alone: every stored solution is
// tapped through to a win, and the hints, from positions off the stored path, lead to a win within the
// stage's move limit, or back to a position that can still be won.
#include "host/StageDatabaseJson.h"

#include "game/hints/HintService.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/Board.h"
#include "solver/PuzzleSolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Brimwell::Runtime {
namespace {

using Gameplay::HintKind;
using Gameplay::HintResult;
using Gameplay::HintService;
using Gameplay::PuzzleSession;
using Gameplay::TapResult;
using Puzzle::Move;

const StageDatabase& Database()
{
    static const StageDatabase database =
        StageDatabaseJson::Load(std::string(BRIMWELL_SOURCE_DIR) + "/assets/stages/stages.json");
    return database;
}

std::shared_ptr<PuzzleSession> Play(const StageDatabase::StagePointer& stage)
{
    return std::make_shared<PuzzleSession>(stage);
}

// One pour made as the player makes it: the first tap selects the source, the second pours.
bool Tap(PuzzleSession& session, Move move)
{
    return session.Tap(move.From) == TapResult::Selected && session.Tap(move.To) == TapResult::Poured;
}

// Every pour two taps can make now, in container order.
std::vector<Move> TappableMoves(const PuzzleSession& session)
{
    std::vector<Move> moves;
    const int count = session.Board().ContainerCount();
    for (int from = 0; from < count; ++from) {
        for (int to = 0; to < count; ++to) {
            if (session.CanTapMove(from, to)) moves.emplace_back(from, to);
        }
    }
    return moves;
}

// No time budget: the answers must not depend on how busy the machine is.
Gameplay::HintConfig UntimedHints()
{
    Gameplay::HintConfig config;
    config.solverMilliseconds = 0;
    return config;
}

// Follows the hints with taps (undo advice with undos, extra-bottle advice with a bottle) until the board
// is solved. Every move hint must be a pour the taps make; no advice fails.
testing::AssertionResult FollowHintsToAWin(HintService& hints, PuzzleSession& session, int& undoAdvice)
{
    for (int step = 0; step < 300; ++step) {
        if (session.IsSolved()) return testing::AssertionSuccess();
        const HintResult hint = hints.ComputeNow(session);
        if (hint.Kind == HintKind::Move) {
            if (!Tap(session, hint.Move)) {
                return testing::AssertionFailure() << "the taps cannot make the hinted " << hint.ToString() << " at "
                                                   << session.Board().ToLayout().ToString() << ", moves left "
                                                   << session.MovesLeft();
            }
        } else if (hint.Kind == HintKind::UndoRecommended) {
            ++undoAdvice;
            session.GrantBonusUndos(hint.UndoSteps);
            for (int i = 0; i < hint.UndoSteps; ++i) session.Undo();
        } else if (hint.Kind == HintKind::ExtraBottleRecommended) {
            if (!session.AddExtraBottle()) {
                return testing::AssertionFailure() << "an extra bottle is advised but cannot be added at "
                                                   << session.Board().ToLayout().ToString();
            }
        } else {
            return testing::AssertionFailure() << "no advice (" << hint.ToString() << ") at "
                                               << session.Board().ToLayout().ToString() << " after "
                                               << session.MoveCount() << " moves";
        }
    }
    return testing::AssertionFailure() << "not solved after 300 hints";
}

// Under the sanitizers the searches run many times slower; there every fourth stage stands for all.
int StageStride()
{
#if defined(__SANITIZE_ADDRESS__)
    return 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return 4;
#else
    return 1;
#endif
#else
    return 1;
#endif
}

TEST(CommittedStagePlay, EveryStoredSolutionIsTappedToAWin)
{
    for (const auto& stage : Database().Stages()) {
        const auto session = Play(stage);
        const auto moves = stage->GetSolution();
        for (std::size_t i = 0; i < moves.size(); ++i) {
            ASSERT_TRUE(Tap(*session, moves[i]))
                << "stage " << stage->id << ": step " << i + 1 << " " << moves[i].ToString() << " cannot be tapped";
        }
        EXPECT_TRUE(session->IsSolved()) << "stage " << stage->id;
    }
}

TEST(CommittedStagePlay, HintsFromOffThePathWinWithinTheMoveLimit)
{
    HintService hints(UntimedHints());
    int stages = 0;
    int positions = 0;
    int undoAdvice = 0;
    const int stride = StageStride();
    for (const auto& stage : Database().Stages()) {
        const auto rules = stage->GetRules();
        if (rules->MoveLimit() <= 0 && rules->MaxFrozen() <= 0) continue;
        if (stages++ % stride != 0) continue;
        SCOPED_TRACE("stage " + std::to_string(stage->id));
        const auto solution = stage->GetSolution();

        // One pour off the stored path, a third of the way in.
        {
            hints.ClearCache();
            const auto session = Play(stage);
            const std::size_t prefix = solution.size() / 3;
            for (std::size_t i = 0; i < prefix; ++i) ASSERT_TRUE(Tap(*session, solution[i]));
            std::vector<Move> off = TappableMoves(*session);
            std::erase(off, solution[prefix]);
            if (!off.empty()) {
                ASSERT_TRUE(Tap(*session, off.front()));
                ++positions;
                EXPECT_TRUE(FollowHintsToAWin(hints, *session, undoAdvice));
            }
        }
        // A few random pours from the start.
        {
            hints.ClearCache();
            const auto session = Play(stage);
            std::mt19937 random(static_cast<unsigned>(stage->id));
            for (int i = 0; i < 3; ++i) {
                const std::vector<Move> moves = TappableMoves(*session);
                if (moves.empty() || session->IsSolved()) break;
                ASSERT_TRUE(Tap(*session, moves[random() % moves.size()]));
            }
            ++positions;
            EXPECT_TRUE(FollowHintsToAWin(hints, *session, undoAdvice));
        }
    }
    EXPECT_GT(stages, 100);
    EXPECT_GT(positions, stages / stride);
    RecordProperty("positions", positions);
    RecordProperty("undoAdvice", undoAdvice);
}

TEST(CommittedStagePlay, ALostBombStageAlwaysGetsUndoAdvice)
{
    // A few random pours that lose these bomb stages; the search cannot tell within its budget how many
    // to take back, but every pour back to the start always works there, by the stored solution.
    struct Case {
        int stage;
        unsigned seed;
    };
    const Case cases[] = {{880, 32}, {880, 36}, {920, 3}, {920, 10}, {996, 3}, {996, 5}, {996, 6}, {920, 1}};
    HintService hints(UntimedHints());
    int undoAdvice = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " seed " + std::to_string(c.seed));
        const auto stage = Database().Stages()[static_cast<std::size_t>(c.stage - 1)];
        const auto session = Play(stage);
        std::mt19937 random(c.seed);
        for (int i = 0; i < 2 + static_cast<int>(c.seed % 4); ++i) {
            const std::vector<Move> moves = TappableMoves(*session);
            ASSERT_FALSE(moves.empty());
            ASSERT_TRUE(Tap(*session, moves[random() % moves.size()]));
        }
        hints.ClearCache();
        const HintResult hint = hints.ComputeNow(*session);
        EXPECT_TRUE(hint.Kind == HintKind::Move || hint.Kind == HintKind::UndoRecommended) << hint.ToString();
        EXPECT_TRUE(FollowHintsToAWin(hints, *session, undoAdvice));
    }
    EXPECT_GE(undoAdvice, 7);
}

// Stages with and without a move limit, with bombs, stones, necks, locks and hidden layers: from one pour
// off the stored solution (at the start, a third and two thirds of the way) and from random pours, the
// hints lead to a win by taps, never to "no advice".
TEST(CommittedStagePlay, HintsLeadEveryKindOfStageToAWin)
{
    struct Off {
        int stage;
        Move pour;  // the pour off the stored solution at the start; (-1, -1): the first tappable other one
    };
    const Off starts[] = {{819, Move(0, 11)}, {906, Move(-1, -1)}, {991, Move(-1, -1)}, {880, Move(-1, -1)},
                          {996, Move(-1, -1)}, {1000, Move(-1, -1)}, {500, Move(-1, -1)}};
    HintService hints(UntimedHints());
    int undoAdvice = 0;
    for (const Off& off : starts) {
        const auto stage = Database().Stages()[static_cast<std::size_t>(off.stage - 1)];
        const auto solution = stage->GetSolution();
        for (const std::size_t prefix : {std::size_t{0}, solution.size() / 3, 2 * solution.size() / 3}) {
            SCOPED_TRACE("stage " + std::to_string(off.stage) + ", off the stored solution after " +
                         std::to_string(prefix));
            hints.ClearCache();
            const auto session = Play(stage);
            for (std::size_t i = 0; i < prefix; ++i) ASSERT_TRUE(Tap(*session, solution[i]));
            Move pour = prefix == 0 ? off.pour : Move(-1, -1);
            if (pour.From < 0) {
                std::vector<Move> others = TappableMoves(*session);
                std::erase(others, solution[prefix]);
                if (others.empty()) continue;  // a forced step
                pour = others.front();
            }
            ASSERT_TRUE(Tap(*session, pour));
            EXPECT_TRUE(FollowHintsToAWin(hints, *session, undoAdvice));
        }
        for (const int pours : {5, 10, 20}) {
            SCOPED_TRACE("stage " + std::to_string(off.stage) + ", " + std::to_string(pours) + " random pours");
            hints.ClearCache();
            const auto session = Play(stage);
            std::mt19937 random(static_cast<unsigned>(off.stage * 100 + pours));
            for (int i = 0; i < pours && !session->IsSolved(); ++i) {
                const std::vector<Move> moves = TappableMoves(*session);
                if (moves.empty()) break;
                ASSERT_TRUE(Tap(*session, moves[random() % moves.size()]));
            }
            EXPECT_TRUE(FollowHintsToAWin(hints, *session, undoAdvice));
        }
    }
    RecordProperty("undoAdvice", undoAdvice);
}

// Twenty pours in, after wasting moves by pouring one unit between the two spare bottles: no undo the
// probes look at (down to twelve) leaves enough moves to win, and the start does, by the stored
// solution; the advice is to take back every pour.
TEST(CommittedStagePlay, AdviceIsTheStartWhenEveryShallowUndoIsLost)
{
    const auto stage = Database().Stages()[818];
    ASSERT_EQ(stage->GetRules()->MoveLimit(), 34);
    const auto session = Play(stage);
    ASSERT_TRUE(Tap(*session, Move(0, 11)));
    for (int i = 1; i < 20; ++i) ASSERT_TRUE(Tap(*session, i % 2 == 1 ? Move(11, 12) : Move(12, 11)));
    ASSERT_EQ(session->MoveCount(), 20);
    HintService hints(UntimedHints());

    const HintResult hint = hints.ComputeNow(*session);

    EXPECT_EQ(hint.Kind, HintKind::UndoRecommended) << hint.ToString();
    EXPECT_EQ(hint.UndoSteps, 20);
    // Each shallow undo is lost beyond doubt: an exhaustive search within its moves left finds nothing.
    for (int undos = 1; undos <= hints.Config().maxUndoProbe; ++undos) {
        const auto undone = Play(stage);
        ASSERT_TRUE(Tap(*undone, Move(0, 11)));
        for (int i = 1; i < 20 - undos; ++i) ASSERT_TRUE(Tap(*undone, i % 2 == 1 ? Move(11, 12) : Move(12, 11)));
        Solver::SolverOptions options = Solver::SolverOptions::Fast(4000000, 0);
        options.MaxDepth = undone->MovesLeft();
        const Puzzle::RuleState state = undone->RuleStateSnapshot();
        EXPECT_EQ(Solver::PuzzleSolver().Solve(undone->Board().ToLayout(), undone->RulesPtr().get(), &state, options).Status(),
                  Solver::SolveStatus::Unsolvable)
            << undos << " undos";
    }
    int undoAdvice = 0;
    EXPECT_TRUE(FollowHintsToAWin(hints, *session, undoAdvice));
    EXPECT_EQ(undoAdvice, 1);
}

TEST(CommittedStagePlay, OnceTheMovesAreSpentNoMoveIsHinted)
{
    HintService hints(UntimedHints());
    int tried = 0;
    int spent = 0;
    for (const auto& stage : Database().Stages()) {
        if (stage->GetRules()->MoveLimit() <= 0) continue;
        if (tried++ % 10 != 0) continue;
        SCOPED_TRACE("stage " + std::to_string(stage->id));
        const auto session = Play(stage);
        std::mt19937 random(static_cast<unsigned>(stage->id));
        while (session->MovesLeft() > 0 && !session->IsSolved()) {
            const std::vector<Move> moves = TappableMoves(*session);
            if (moves.empty()) break;
            ASSERT_TRUE(Tap(*session, moves[random() % moves.size()]));
        }
        if (session->IsSolved() || session->MovesLeft() > 0) continue;
        ++spent;
        const HintResult hint = hints.ComputeNow(*session);
        EXPECT_FALSE(hint.HasMove()) << hint.ToString();
    }
    EXPECT_GT(spent, 5);
}

}  // namespace
}  // namespace Brimwell::Runtime
