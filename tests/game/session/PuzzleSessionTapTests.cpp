#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "core/Errors.h"
#include "game/session/PuzzleSession.h"

namespace Brimwell::Gameplay {
namespace {

using Testing::EventLog;
using Testing::MakeSession;
using Testing::StageSketch;
using Testing::TapAll;
using Lines = std::vector<std::string>;

// 0 [0,1,1]  1 [1]  2 empty  3 [2,2,2] complete  4 [0,0] frozen for 5 moves  5 [1] locked by colour 0
// 6 [2]
StageSketch TapStage() {
    StageSketch s;
    s.capacity = 3;
    s.layout = "011,1,,222,00,1,2";
    s.frozen = "4:5";
    s.locked = "5:0";
    return s;
}

// One move allowed: after 0 -> 1 the limit is spent with colour 1 still split over 2 and 3.
StageSketch LimitStage() {
    StageSketch s;
    s.layout = "0,0,1,1";
    s.moveLimit = 1;
    return s;
}

struct TapCase {
    const char* name;
    StageSketch stage;
    bool selectTargetOnInvalidPour;
    std::vector<int> before;
    int tap;
    TapResult result;
    Lines events;
    int selectedAfter;
};

TEST(PuzzleSessionTapTest, OutcomesAndTheirEvents) {
    StageSketch solvedStage;
    solvedStage.layout = "00,11,";
    const TapCase cases[] = {
        {"frozen, nothing selected", TapStage(), true, {}, 4, TapResult::InvalidPour, {"InvalidMove(4,4,Frozen)"}, -1},
        {"locked, nothing selected", TapStage(), true, {}, 5, TapResult::InvalidPour, {"InvalidMove(5,5,Locked)"}, -1},
        {"empty", TapStage(), true, {}, 2, TapResult::IgnoredEmpty, {}, -1},
        {"complete", TapStage(), true, {}, 3, TapResult::IgnoredComplete, {}, -1},
        {"select", TapStage(), true, {}, 0, TapResult::Selected, {"SelectionChanged(-1,0)"}, 0},
        {"deselect", TapStage(), true, {0}, 0, TapResult::Deselected, {"SelectionChanged(0,-1)"}, -1},
        {"reselect on an illegal pour", TapStage(), true, {0}, 6, TapResult::InvalidPour,
         {"InvalidMove(0,6,ColorMismatch)", "SelectionChanged(0,6)"}, 6},
        {"illegal pour with reselection off", TapStage(), false, {0}, 6, TapResult::InvalidPour,
         {"InvalidMove(0,6,ColorMismatch)", "SelectionChanged(0,-1)"}, -1},
        {"illegal pour onto a complete container", TapStage(), true, {0}, 3, TapResult::InvalidPour,
         {"InvalidMove(0,3,DestinationFull)", "SelectionChanged(0,-1)"}, -1},
        {"illegal pour onto a frozen container", TapStage(), true, {0}, 4, TapResult::InvalidPour,
         {"InvalidMove(0,4,Frozen)", "SelectionChanged(0,-1)"}, -1},
        {"pour", TapStage(), true, {0}, 1, TapResult::Poured,
         {"SelectionChanged(0,-1)", "MoveApplied(0,1,2,1)", "ContainerCompleted(1,1)"}, -1},
        {"pour into an empty container", TapStage(), true, {6}, 2, TapResult::Poured,
         {"SelectionChanged(6,-1)", "MoveApplied(6,2,1,2)"}, -1},
        {"below the board", TapStage(), true, {0}, -1, TapResult::Ignored, {}, 0},
        {"beyond the board", TapStage(), true, {}, 7, TapResult::Ignored, {}, -1},
        {"spent move limit still selects", LimitStage(), true, {0, 1}, 2, TapResult::Selected,
         {"SelectionChanged(-1,2)"}, 2},
        {"spent move limit refuses the pour", LimitStage(), true, {0, 1, 2}, 3, TapResult::InvalidPour,
         {"InvalidMove(2,3,NoMovesLeft)", "SelectionChanged(2,3)"}, 3},
        {"solved", solvedStage, true, {}, 0, TapResult::Ignored, {}, -1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        SessionConfig config;
        config.selectTargetOnInvalidPour = c.selectTargetOnInvalidPour;
        auto session = MakeSession(c.stage, &config);
        EventLog log(*session);
        TapAll(*session, c.before);
        log.Take();
        EXPECT_EQ(session->Tap(c.tap), c.result);
        EXPECT_EQ(log.Take(), c.events);
        EXPECT_EQ(session->SelectedContainer(), c.selectedAfter);
    }
}

TEST(PuzzleSessionTapTest, PausedPlayIgnoresTaps) {
    auto session = MakeSession(TapStage());
    session->SetPaused(true);
    EventLog log(*session);
    EXPECT_EQ(session->Tap(0), TapResult::Ignored);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(session->TryMove(0, 1));
    EXPECT_EQ(session->MoveCount(), 0);
}

// Pour 0 -> 1 completes colour 0, leaves the source at two units so two of its three hidden layers show,
// and opens container 2, whose key colour is 0.
TEST(PuzzleSessionEventOrderTest, CompletingRevealingUnlockingPour) {
    StageSketch s;
    s.capacity = 4;
    s.layout = "1200,00,2111,22,";
    s.hidden = "0:3";
    s.locked = "2:0";
    auto session = MakeSession(s);
    EventLog log(*session);
    EXPECT_EQ(session->HiddenCount(0), 3);
    EXPECT_EQ(session->Tap(2), TapResult::InvalidPour);
    session->Tap(0);
    log.Take();

    EXPECT_EQ(session->Tap(1), TapResult::Poured);
    EXPECT_EQ(log.Take(), (Lines{"SelectionChanged(0,-1)", "MoveApplied(0,1,2,0)", "ContainerCompleted(1,0)",
                                 "LayersRevealed(0,2)", "Unlocked(2)"}));
    EXPECT_EQ(session->HiddenCount(0), 1);
    EXPECT_FALSE(session->IsLocked(2));
    EXPECT_EQ(session->MoveCount(), 1);
    EXPECT_EQ(session->TotalPours(), 1);
    EXPECT_EQ(session->CompletedContainers(), 1);
    EXPECT_EQ(session->Tap(2), TapResult::Selected);
}

// One pour that empties a bomb source and completes a bomb destination in colour 0, which opens two
// locks: every unlock comes before every defusal, each in container order.
TEST(PuzzleSessionEventOrderTest, UnlocksThenDefusalsInContainerOrder) {
    StageSketch s;
    s.layout = "0,11,0,2,2";
    s.bombs = "0:5,2:5";
    s.locked = "3:0,1:0";
    auto session = MakeSession(s);
    EventLog log(*session);
    ASSERT_TRUE(session->TryMove(0, 2));
    EXPECT_EQ(log.Take(), (Lines{"MoveApplied(0,2,1,0)", "ContainerCompleted(2,0)", "Unlocked(1)", "Unlocked(3)",
                                 "Defused(0)", "Defused(2)"}));
    EXPECT_FALSE(session->IsBombPending(0));
    EXPECT_EQ(session->BombMovesLeft(2), 0);
    EXPECT_FALSE(session->IsStuck());
}

TEST(PuzzleSessionEventOrderTest, ExplodingPourReportsEveryBombThenStuck) {
    StageSketch s;
    s.layout = "0,0,1,1,";
    s.bombs = "3:1,2:1";
    auto session = MakeSession(s);
    EventLog log(*session);
    EXPECT_TRUE(session->UsesMoves());
    EXPECT_EQ(session->BombMovesLeft(2), 1);
    ASSERT_TRUE(session->TryMove(0, 1));
    EXPECT_EQ(log.Take(), (Lines{"MoveApplied(0,1,1,0)", "ContainerCompleted(1,0)", "Exploded(2)", "Exploded(3)",
                                 "StuckChanged(true)"}));
    EXPECT_TRUE(session->HasExploded());
    EXPECT_TRUE(session->IsOutOfMoves());
    EXPECT_EQ(session->Check(2, 3).Failure, Puzzle::PourFailure::NoMovesLeft);
    EXPECT_EQ(session->Check(2, 3).Color, -1);
}

// The bomb of container 2 reaches zero on the very pour that solves the board: a solved play has not
// exploded.
TEST(PuzzleSessionEventOrderTest, SolvingPourIsNeverAnExplosion) {
    StageSketch s;
    s.layout = "0,0,1";
    s.bombs = "2:1";
    auto session = MakeSession(s);
    EventLog log(*session);
    ASSERT_TRUE(session->TryMove(0, 1));
    EXPECT_EQ(log.Take(), (Lines{"MoveApplied(0,1,1,0)", "ContainerCompleted(1,0)", "Solved()"}));
    EXPECT_TRUE(session->IsSolved());
    EXPECT_FALSE(session->HasExploded());
    EXPECT_FALSE(session->IsOutOfMoves());
}

// A consistent play cannot be stuck with a solving pour at hand (a stuck board offers only pointless
// pours, and a spent limit refuses all); a handler that throws out of Undo leaves the flag behind, which
// is exactly the state the solving pour must clean up before it reports Solved.
TEST(PuzzleSessionEventOrderTest, SolvingPourAfterStuckClearsTheFlagBeforeSolved) {
    StageSketch s;
    s.layout = "0,0,11,";
    s.moveLimit = 1;
    auto session = MakeSession(s);
    EventLog log(*session);
    ASSERT_TRUE(session->TryMove(0, 3));
    EXPECT_EQ(log.Take(), (Lines{"MoveApplied(0,3,1,0)", "StuckChanged(true)"}));

    const auto throwing = session->MoveUndone.Add([](const Puzzle::PourRecord&) { throw std::runtime_error("view"); });
    EXPECT_THROW(session->Undo(), std::runtime_error);
    session->MoveUndone.Remove(throwing);
    log.Take();
    ASSERT_TRUE(session->IsStuck());
    ASSERT_EQ(session->MovesLeft(), 1);

    TapAll(*session, {0, 1});
    EXPECT_EQ(log.Take(), (Lines{"SelectionChanged(-1,0)", "SelectionChanged(0,-1)", "MoveApplied(0,1,1,0)",
                                 "ContainerCompleted(1,0)", "StuckChanged(false)", "Solved()"}));
    EXPECT_TRUE(session->IsSolved());
    EXPECT_FALSE(session->IsStuck());
    EXPECT_EQ(session->Tap(2), TapResult::Ignored);
    EXPECT_FALSE(session->TryMove(2, 3));
}

TEST(PuzzleSessionTest, MoveLimitCountsAndSticks) {
    auto session = MakeSession(LimitStage());
    EXPECT_TRUE(session->HasMoveLimit());
    EXPECT_EQ(session->MoveLimit(), 1);
    EXPECT_EQ(session->MovesLeft(), 1);
    EXPECT_FALSE(session->IsStuck());
    ASSERT_TRUE(session->TryMove(0, 1));
    EXPECT_EQ(session->MovesLeft(), 0);
    EXPECT_TRUE(session->IsStuck());
    EXPECT_TRUE(session->IsOutOfMoves());
    EXPECT_FALSE(session->HasExploded());
    EXPECT_FALSE(session->TryMove(2, 3));

    auto unlimited = MakeSession(TapStage());
    EXPECT_FALSE(unlimited->HasMoveLimit());
    EXPECT_EQ(unlimited->MoveLimit(), 0);
    EXPECT_EQ(unlimited->MovesLeft(), INT_MAX);
    EXPECT_FALSE(unlimited->UsesMoves());
}

TEST(PuzzleSessionTest, StuckWithoutProductivePourAtConstruction) {
    StageSketch s;
    s.layout = "01,10";
    EXPECT_TRUE(MakeSession(s)->IsStuck());
    s.layout = "01,10,";
    EXPECT_FALSE(MakeSession(s)->IsStuck());
}

TEST(PuzzleSessionTest, APourOutOfACompleteContainerIsNoMoveOfThePlayer) {
    // Capacity 3: the complete 000 could pour one unit onto the 0 of container 1, and the frozen
    // container 2 waits for a move to pass; but the first tap ignores a complete container, so the
    // player has no pour at all.
    StageSketch s;
    s.capacity = 3;
    s.layout = "000,10,1";
    s.frozen = "2:2";
    const auto session = MakeSession(s);
    EXPECT_TRUE(session->Check(0, 1).IsValid());
    EXPECT_FALSE(session->CanTapMove(0, 1));
    EXPECT_EQ(session->Tap(0), TapResult::IgnoredComplete);
    EXPECT_TRUE(session->IsStuck());

    // The same board with an open move elsewhere: the tappable pours are exactly the ones CanTapMove names.
    s.layout = "000,10,1,";
    s.frozen.clear();
    const auto open = MakeSession(s);
    EXPECT_FALSE(open->IsStuck());
    EXPECT_TRUE(open->CanTapMove(1, 3));
    EXPECT_FALSE(open->CanTapMove(0, 3));
    EXPECT_FALSE(open->CanTapMove(3, 1));  // empty source
    EXPECT_FALSE(open->CanTapMove(1, 9));  // off the board
    open->SetPaused(true);
    EXPECT_FALSE(open->CanTapMove(1, 3));
}

TEST(PuzzleSessionTest, TryMoveClearsTheSelectionAndRefusesIllegalPours) {
    auto session = MakeSession(TapStage());
    EventLog log(*session);
    session->Tap(6);
    log.Take();
    EXPECT_FALSE(session->TryMove(0, 6));
    EXPECT_FALSE(session->TryMove(-1, 0));
    EXPECT_FALSE(session->TryMove(0, 7));
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(session->SelectedContainer(), 6);
    EXPECT_TRUE(session->TryMove(0, 1));
    EXPECT_EQ(log.Take(), (Lines{"SelectionChanged(6,-1)", "MoveApplied(0,1,2,1)", "ContainerCompleted(1,1)"}));
}

TEST(PuzzleSessionTest, CheckNeverThrowsForBadIndices) {
    auto session = MakeSession(TapStage());
    EXPECT_EQ(session->Check(-1, 0).Failure, Puzzle::PourFailure::InvalidContainer);
    EXPECT_EQ(session->Check(0, 99).Failure, Puzzle::PourFailure::InvalidContainer);
    EXPECT_EQ(session->Check(2, 2).Failure, Puzzle::PourFailure::SameContainer);
    const Puzzle::PourCheck legal = session->Check(0, 1);
    EXPECT_TRUE(legal.IsValid());
    EXPECT_EQ(legal.Amount, 2);
    EXPECT_EQ(legal.Color, 1);
}

TEST(PuzzleSessionTest, StoredSolutionIsFollowedUntilThePlayLeavesIt) {
    StageSketch s;
    s.layout = "0,1,0,1,";
    s.solution = "0213";
    auto session = MakeSession(s);
    EXPECT_TRUE(session->IsOnStoredSolution());
    EXPECT_EQ(session->NextStoredSolutionMove(), Puzzle::Move(0, 2));
    ASSERT_TRUE(session->TryMove(0, 2));
    EXPECT_EQ(session->NextStoredSolutionMove(), Puzzle::Move(1, 3));
    ASSERT_TRUE(session->TryMove(1, 4));
    EXPECT_FALSE(session->IsOnStoredSolution());
    EXPECT_EQ(session->NextStoredSolutionMove(), Puzzle::Move(-1, -1));
    // Pouring back gives the board of the solution again, but only the history counts.
    ASSERT_TRUE(session->TryMove(4, 1));
    EXPECT_FALSE(session->IsOnStoredSolution());
    ASSERT_EQ(session->Undo(), UndoResult::Undone);
    ASSERT_EQ(session->Undo(), UndoResult::Undone);
    EXPECT_TRUE(session->IsOnStoredSolution());
    EXPECT_EQ(session->NextStoredSolutionMove(), Puzzle::Move(1, 3));

    s.solution.clear();
    auto unsolved = MakeSession(s);
    EXPECT_FALSE(unsolved->IsOnStoredSolution());
    EXPECT_EQ(unsolved->NextStoredSolutionMove(), Puzzle::Move(-1, -1));
}

// The hint follows the stored solution through this prefix, so it must drop back with an undo, start
// again with a restart, and never count a stored move that only matches after the play went elsewhere.
TEST(PuzzleSessionTest, StoredSolutionPrefixFollowsUndoAndRestart) {
    StageSketch s;
    s.layout = "0,1,0,1,2,2";
    s.solution = "021345";

    auto undone = MakeSession(s);
    ASSERT_TRUE(undone->TryMove(0, 2));
    ASSERT_EQ(undone->Undo(), UndoResult::Undone);
    EXPECT_TRUE(undone->IsOnStoredSolution());
    EXPECT_EQ(undone->NextStoredSolutionMove(), Puzzle::Move(0, 2));

    auto restarted = MakeSession(s);
    ASSERT_TRUE(restarted->TryMove(0, 2));
    restarted->Restart();
    EXPECT_TRUE(restarted->IsOnStoredSolution());
    EXPECT_EQ(restarted->NextStoredSolutionMove(), Puzzle::Move(0, 2));

    // 1 -> 3 first leaves the solution; the stored first move made second must not count, or the undo
    // below would report the play back on the solution with 1 -> 3 still to do while it is already done.
    auto late = MakeSession(s);
    ASSERT_TRUE(late->TryMove(1, 3));
    ASSERT_TRUE(late->TryMove(0, 2));
    ASSERT_EQ(late->Undo(), UndoResult::Undone);
    EXPECT_FALSE(late->IsOnStoredSolution());
    EXPECT_EQ(late->NextStoredSolutionMove(), Puzzle::Move(-1, -1));
}

TEST(PuzzleSessionTest, HiddenLayersAreClippedBelowTheTop) {
    StageSketch s;
    s.capacity = 4;
    s.layout = "012,1,0,21,";
    s.hidden = "0:5,1:2,3:1";
    auto session = MakeSession(s);
    EXPECT_EQ(session->HiddenCount(0), 2);
    EXPECT_EQ(session->HiddenCount(1), 0);
    EXPECT_EQ(session->HiddenCount(2), 0);
    EXPECT_EQ(session->HiddenCount(3), 1);
    EXPECT_EQ(session->HiddenCount(-1), 0);
    EXPECT_EQ(session->HiddenCount(5), 0);
}

TEST(PuzzleSessionTest, ContainerQueriesAreNeutralOffTheRules) {
    StageSketch s;
    s.capacity = 4;
    s.layout = "0,1,01,1";
    s.frozen = "0:2";
    s.locked = "1:0";
    s.capped = "2:1";
    s.necks = "2:1";
    s.stones = "3:1";
    s.bombs = "3:9";
    auto session = MakeSession(s);
    EXPECT_TRUE(session->IsFrozen(0));
    EXPECT_EQ(session->FrozenMovesLeft(0), 2);
    EXPECT_TRUE(session->IsLocked(1));
    EXPECT_EQ(session->CapColor(2), 1);
    EXPECT_TRUE(session->IsNarrow(2));
    EXPECT_EQ(session->Stones(3), 1);
    EXPECT_EQ(session->BombMovesLeft(3), 9);
    EXPECT_TRUE(session->IsBombPending(3));
    for (const int c : {-1, 4, 64}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(session->IsFrozen(c));
        EXPECT_EQ(session->FrozenMovesLeft(c), 0);
        EXPECT_FALSE(session->IsLocked(c));
        EXPECT_EQ(session->CapColor(c), -1);
        EXPECT_FALSE(session->IsNarrow(c));
        EXPECT_EQ(session->Stones(c), 0);
        EXPECT_EQ(session->BombMovesLeft(c), 0);
        EXPECT_FALSE(session->IsBombPending(c));
    }
}

TEST(PuzzleSessionTest, ConstructionErrors) {
    try {
        PuzzleSession session(nullptr);
        FAIL() << "expected ArgumentNullError";
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "stage");
    }
    StageSketch badLayout = TapStage();
    badLayout.layout = "01#";
    EXPECT_THROW(MakeSession(badLayout), FormatError);
    StageSketch badSolution = TapStage();
    badSolution.solution = "012";
    EXPECT_THROW(MakeSession(badSolution), FormatError);
}

TEST(PuzzleSessionTest, DefaultsWithoutConfiguration) {
    auto session = MakeSession(TapStage());
    EXPECT_EQ(session->FreeUndosRemaining(), 5);
    EXPECT_EQ(session->UndosRemaining(), 5);
    EXPECT_EQ(session->SelectedContainer(), -1);
    EXPECT_FALSE(session->IsSolved());
    EXPECT_FALSE(session->IsPaused());
    EXPECT_TRUE(session->IsActive());
    EXPECT_FALSE(session->CanUndo());
    EXPECT_EQ(session->Board().ToLayout().ToString(), "011,1,,222,00,1,2");

    SessionConfig negative;
    negative.freeUndos = -3;
    EXPECT_EQ(MakeSession(TapStage(), &negative)->FreeUndosRemaining(), 0);
}

// The game flow replaces the play from inside the play's own events; the session must outlive that
// handler's return and be released only when the tap has finished.
TEST(PuzzleSessionLifetimeTest, OwnerMayReleaseThePlayInsideItsEvents) {
    StageSketch s;
    s.layout = "0,0,1,1,";
    std::shared_ptr<PuzzleSession> current = MakeSession(s);
    std::weak_ptr<PuzzleSession> first = current;
    current->Solved.Add([&current, s] { current = MakeSession(s); });
    current->MoveApplied.Add([&current](const Puzzle::PourRecord&) {
        if (current->MoveCount() == 2) current.reset();
    });

    ASSERT_TRUE(current->TryMove(0, 1));
    std::shared_ptr<PuzzleSession> held = current;
    EXPECT_EQ(held->Tap(2), TapResult::Selected);
    held.reset();
    EXPECT_EQ(current->Tap(3), TapResult::Poured);  // MoveApplied drops the play, Solved still follows
    EXPECT_TRUE(first.expired());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->MoveCount(), 0);
}

}  // namespace
}  // namespace Brimwell::Gameplay
