/*
 * Plays small hand-written stages and checks the helps a play can receive: undo, granted undos and
 * moves, extra bottles, restart and pause. A case builds a session from a StageSketch, pours or
 * taps it into the wanted state, and then reads its counters and rule state. Where the order of
 * events matters, an EventLog is attached after the setup, so its lines cover just the steps that
 * follow. Take() hands over the lines gathered so far and empties the log, which lets one log
 * check several steps in turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

// Two mixed full bottles and two empty ones: the top pair of container 0 can shuttle between the empty
// bottles for as long as a test likes.
StageSketch ShuttleStage() {
    StageSketch s;
    s.capacity = 4;
    // Layout text lists the containers by index, units from bottom to top, and an empty entry is
    // an empty container. So "0011" has two units of colour 1 on top, and pouring 0 -> 2 moves
    // both.
    s.layout = "0011,1100,,";
    return s;
}

// Pour 0 -> 1 completes colour 0, uncovers two layers of container 0 and opens container 2.
StageSketch RevealStage() {
    StageSketch s;
    s.capacity = 4;
    s.layout = "1200,00,2111,22,";
    // Hidden entries read container:layers, counted from the bottom, so here just the top unit of
    // "1200" shows. The pour 0 -> 1 still takes both units of colour 0 and leaves one hidden
    // layer.
    s.hidden = "0:3";
    // Lock entries read container:colour: container 2 opens when colour 0 is complete.
    s.locked = "2:0";
    s.maxExtraBottles = 2;
    return s;
}

// Accepts a call only if it throws ArgumentOutOfRangeError naming "count". The FAIL line catches a
// call that returns normally; an exception of another type leaves the helper and fails the test
// that called it.
template <typename F>
void ExpectCountError(F&& call) {
    try {
        call();
        FAIL() << "expected ArgumentOutOfRangeError";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "count");
    }
}

TEST(PuzzleSessionUndoTest, FreeUndosFirstThenBonusUndos) {
    auto session = MakeSession(ShuttleStage());
    const std::string start = session->Board().ToLayout().ToString();
    // Six pours, one more than the five free undos, so the last one can be taken back only with a
    // granted undo.
    const int pours[][2] = {{0, 2}, {2, 3}, {3, 2}, {2, 3}, {3, 2}, {2, 3}};
    for (const auto& pour : pours) ASSERT_TRUE(session->TryMove(pour[0], pour[1]));
    EventLog log(*session);

    for (int i = 0; i < 5; ++i) EXPECT_EQ(session->Undo(), UndoResult::Undone) << i;
    EXPECT_EQ(session->FreeUndosRemaining(), 0);
    EXPECT_EQ(log.Take().size(), 5u);
    EXPECT_TRUE(session->CanUndo());  // undos remaining are not looked at
    EXPECT_EQ(session->Undo(), UndoResult::NoUndosLeft);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(session->MoveCount(), 1);

    session->GrantBonusUndos(1);
    EXPECT_EQ(session->UndosRemaining(), 1);
    EXPECT_EQ(session->Undo(), UndoResult::Undone);
    EXPECT_EQ(log.Take(), (Lines{"MoveUndone(0,2,2,1)"}));
    EXPECT_EQ(session->BonusUndosRemaining(), 0);
    // Five free undos and one granted one make six used. Undoing lowers MoveCount to 0 but leaves
    // TotalPours at 6, since that counter keeps the pours that were taken back.
    EXPECT_EQ(session->UndosUsed(), 6);
    EXPECT_EQ(session->TotalPours(), 6);
    EXPECT_EQ(session->MoveCount(), 0);
    EXPECT_EQ(session->Board().ToLayout().ToString(), start);
    EXPECT_EQ(session->Undo(), UndoResult::NothingToUndo);
}

// A bought undo is only spent once the free ones are gone, even when both are on hand.
TEST(PuzzleSessionUndoTest, FreeUndoIsSpentBeforeABonusOneHeldAlongside) {
    auto session = MakeSession(ShuttleStage());
    ASSERT_TRUE(session->TryMove(0, 2));
    ASSERT_TRUE(session->TryMove(2, 3));
    session->GrantBonusUndos(1);
    ASSERT_EQ(session->Undo(), UndoResult::Undone);
    EXPECT_EQ(session->FreeUndosRemaining(), 4);
    EXPECT_EQ(session->BonusUndosRemaining(), 1);

    // With no free undos at all, the granted ones are spent straight away: two granted, one used,
    // one left.
    SessionConfig noFree;
    noFree.freeUndos = 0;
    auto bought = MakeSession(ShuttleStage(), &noFree);
    ASSERT_TRUE(bought->TryMove(0, 2));
    bought->GrantBonusUndos(2);
    ASSERT_EQ(bought->Undo(), UndoResult::Undone);
    EXPECT_EQ(bought->FreeUndosRemaining(), 0);
    EXPECT_EQ(bought->BonusUndosRemaining(), 1);
}

TEST(PuzzleSessionUndoTest, RefusalsRaiseNothing) {
    auto fresh = MakeSession(ShuttleStage());
    EventLog freshLog(*fresh);
    EXPECT_EQ(fresh->Undo(), UndoResult::NothingToUndo);
    EXPECT_TRUE(freshLog.Take().empty());

    // One pour turns this into ",00,1", which counts as solved although colour 1 has a single
    // unit. After that undo answers Inactive rather than NothingToUndo, and the move stays
    // counted.
    StageSketch s;
    s.layout = "0,0,1";
    auto solved = MakeSession(s);
    ASSERT_TRUE(solved->TryMove(0, 1));
    EventLog solvedLog(*solved);
    EXPECT_FALSE(solved->CanUndo());
    EXPECT_EQ(solved->Undo(), UndoResult::Inactive);
    EXPECT_TRUE(solvedLog.Take().empty());
    EXPECT_EQ(solved->MoveCount(), 1);
}

// The selection is dropped before the board changes, so listeners hear SelectionChanged first and
// MoveUndone second. The second half shows that a paused play still accepts an undo; its log is
// emptied after SetPaused to leave out the pause event.
TEST(PuzzleSessionUndoTest, ClearsTheSelectionAndIgnoresThePause) {
    auto session = MakeSession(ShuttleStage());
    ASSERT_TRUE(session->TryMove(0, 2));
    session->Tap(1);
    EventLog log(*session);
    EXPECT_EQ(session->Undo(), UndoResult::Undone);
    EXPECT_EQ(log.Take(), (Lines{"SelectionChanged(1,-1)", "MoveUndone(0,2,2,1)"}));

    ASSERT_TRUE(session->TryMove(0, 2));
    session->SetPaused(true);
    log.Take();
    EXPECT_EQ(session->Undo(), UndoResult::Undone);
    EXPECT_EQ(log.Take(), (Lines{"MoveUndone(0,2,2,1)"}));
}

// Opened locks and defused bombs stay so, revealed layers stay revealed, while the thaw count grows back.
TEST(PuzzleSessionUndoTest, KeepsWhatThePourWonButGivesTheMoveBack) {
    // The single pour 0 -> 2 completes colour 0 and triggers everything at once: locks 1 and 3
    // open, the bombs on both containers of the pour are defused, and container 5 thaws after its
    // one move. The undo returns the move count to 0, so container 5 is one move from thawing
    // again, while locks and bombs keep their new state.
    StageSketch s;
    s.layout = "0,11,0,2,2,1";
    s.bombs = "0:5,2:5";
    s.locked = "1:0,3:0";
    s.frozen = "5:1";
    auto session = MakeSession(s);
    ASSERT_TRUE(session->TryMove(0, 2));
    EXPECT_FALSE(session->IsFrozen(5));
    EventLog log(*session);
    ASSERT_EQ(session->Undo(), UndoResult::Undone);
    EXPECT_EQ(log.Take(), (Lines{"MoveUndone(0,2,1,0)"}));
    EXPECT_FALSE(session->IsLocked(1));
    EXPECT_FALSE(session->IsLocked(3));
    EXPECT_FALSE(session->IsBombPending(0));
    EXPECT_FALSE(session->IsBombPending(2));
    EXPECT_EQ(session->FrozenMovesLeft(5), 1);
    EXPECT_EQ(session->RuleStateSnapshot().MovesMade(), 0);

    auto reveal = MakeSession(RevealStage());
    ASSERT_TRUE(reveal->TryMove(0, 1));
    // Three hidden layers fell to one with the pour. The undo puts the two units back on container
    // 0 but does not cover them again.
    ASSERT_EQ(reveal->HiddenCount(0), 1);
    ASSERT_EQ(reveal->Undo(), UndoResult::Undone);
    EXPECT_EQ(reveal->HiddenCount(0), 1);
    EXPECT_EQ(reveal->TotalPours(), 1);
    EXPECT_EQ(reveal->MoveCount(), 0);
}

TEST(PuzzleSessionUndoTest, UndoAfterAnExplosionClearsStuck) {
    StageSketch s;
    // The bomb on container 2 has one move, and the pour 0 -> 1 uses it without touching that
    // container, so the play is stuck at once. Since the explosion follows from the move count,
    // taking the move back also takes back the explosion, and StuckChanged follows MoveUndone.
    s.layout = "0,0,1,1,";
    s.bombs = "2:1";
    auto session = MakeSession(s);
    ASSERT_TRUE(session->TryMove(0, 1));
    ASSERT_TRUE(session->IsStuck());
    EventLog log(*session);
    ASSERT_EQ(session->Undo(), UndoResult::Undone);
    EXPECT_EQ(log.Take(), (Lines{"MoveUndone(0,1,1,0)", "StuckChanged(false)"}));
    EXPECT_EQ(session->BombMovesLeft(2), 1);
    EXPECT_FALSE(session->HasExploded());
}

TEST(PuzzleSessionGrantTest, ExtraMovesLiftASpentLimit) {
    StageSketch s;
    // The pour 2 -> 3 is still open on the board, so the spent limit alone makes the play stuck.
    // Granting five gives a limit of 1 + 5 = 6, with 6 - 1 = 5 moves left, and the stuck state is
    // worked out again after MovesGranted.
    s.layout = "0,0,1,1";
    s.moveLimit = 1;
    auto session = MakeSession(s);
    ASSERT_TRUE(session->TryMove(0, 1));
    ASSERT_TRUE(session->IsStuck());
    EventLog log(*session);
    session->GrantExtraMoves(5);
    EXPECT_EQ(log.Take(), (Lines{"MovesGranted(5)", "StuckChanged(false)"}));
    EXPECT_EQ(session->BonusMoves(), 5);
    EXPECT_EQ(session->RuleStateSnapshot().BonusMoves(), 5);
    EXPECT_EQ(session->MoveLimit(), 6);
    EXPECT_EQ(session->MovesLeft(), 5);
    EXPECT_TRUE(session->TryMove(2, 3));
}

// Bonus moves also lengthen bomb fuses: 1 + 1 = 2, and one pour brings that back to 1. The stage
// has no move limit, and the grant must not create one, so MoveLimit stays 0.
TEST(PuzzleSessionGrantTest, ExtraMovesPushBombsBack) {
    StageSketch s;
    s.layout = "0,0,1,1,";
    s.bombs = "2:1";
    auto session = MakeSession(s);
    session->GrantExtraMoves(1);
    EXPECT_EQ(session->BombMovesLeft(2), 2);
    EXPECT_FALSE(session->HasMoveLimit());
    EXPECT_EQ(session->MoveLimit(), 0);
    ASSERT_TRUE(session->TryMove(0, 1));
    EXPECT_FALSE(session->HasExploded());
    EXPECT_EQ(session->BombMovesLeft(2), 1);
}

// A grant with nothing to extend is dropped silently: no event is raised and BonusMoves stays 0.
// The same holds for a solved play, even on a stage that has a limit.
TEST(PuzzleSessionGrantTest, ExtraMovesIgnoredWithoutLimitOrBombOrWhenSolved) {
    auto plain = MakeSession(ShuttleStage());
    EventLog plainLog(*plain);
    plain->GrantExtraMoves(3);
    EXPECT_TRUE(plainLog.Take().empty());
    EXPECT_EQ(plain->BonusMoves(), 0);

    StageSketch s;
    s.layout = "0,0,1";
    s.moveLimit = 4;
    auto solved = MakeSession(s);
    ASSERT_TRUE(solved->TryMove(0, 1));
    EventLog solvedLog(*solved);
    solved->GrantExtraMoves(3);
    EXPECT_TRUE(solvedLog.Take().empty());
    EXPECT_EQ(solved->BonusMoves(), 0);
}

// The two grants treat zero differently: zero extra moves is an error, while zero bonus undos is
// accepted and changes nothing. Negative counts throw in both.
TEST(PuzzleSessionGrantTest, CountArguments) {
    auto session = MakeSession(ShuttleStage());
    ExpectCountError([&] { session->GrantExtraMoves(0); });
    ExpectCountError([&] { session->GrantExtraMoves(-2); });
    ExpectCountError([&] { session->GrantBonusUndos(-1); });
    session->GrantBonusUndos(0);
    EXPECT_EQ(session->BonusUndosRemaining(), 0);
    session->RecordHintUsed();
    session->RecordHintUsed();
    EXPECT_EQ(session->HintsUsed(), 2);
}

// Sums stop at the largest int instead of wrapping to a negative number. That covers bonus plus
// bonus, the five free undos plus the bonus, and the limit of 3 plus the granted moves. The
// session and its rule state must also agree on the bonus after such a grant.
TEST(PuzzleSessionGrantTest, CountersSaturateInsteadOfOverflowing) {
    auto session = MakeSession(ShuttleStage());
    session->GrantBonusUndos(std::numeric_limits<int>::max());
    session->GrantBonusUndos(std::numeric_limits<int>::max());
    EXPECT_EQ(session->BonusUndosRemaining(), std::numeric_limits<int>::max());
    EXPECT_EQ(session->UndosRemaining(), std::numeric_limits<int>::max());

    StageSketch s;
    s.layout = "0,0,1,1";
    s.moveLimit = 3;
    auto limited = MakeSession(s);
    limited->GrantExtraMoves(std::numeric_limits<int>::max());
    EXPECT_EQ(limited->MoveLimit(), std::numeric_limits<int>::max());
    EXPECT_EQ(limited->BonusMoves(), limited->RuleStateSnapshot().BonusMoves());
}

TEST(PuzzleSessionExtraBottleTest, AddsAnEmptyContainerAndRecomputesStuck) {
    StageSketch s;
    // Both containers are full with different colours on top, so the play starts stuck, yet a tap
    // can still select. The new bottle takes the next index, 2, and gives both colours somewhere
    // to go, so StuckChanged(false) comes after ExtraBottleAdded.
    s.layout = "01,10";
    auto session = MakeSession(s);
    ASSERT_TRUE(session->IsStuck());
    ASSERT_EQ(session->Tap(0), TapResult::Selected);
    EventLog log(*session);
    EXPECT_TRUE(session->CanAddExtraBottle());
    EXPECT_TRUE(session->AddExtraBottle());
    EXPECT_EQ(log.Take(), (Lines{"SelectionChanged(0,-1)", "ExtraBottleAdded(2)", "StuckChanged(false)"}));
    EXPECT_EQ(session->Board().ContainerCount(), 3);
    EXPECT_EQ(session->HiddenCount(2), 0);
    EXPECT_EQ(session->ExtraBottlesUsed(), 1);
    EXPECT_FALSE(session->CanAddExtraBottle());
    EXPECT_FALSE(session->AddExtraBottle());
    EXPECT_TRUE(log.Take().empty());
}

TEST(PuzzleSessionExtraBottleTest, RefusedByTheStageTheBoardOrASolvedPlay) {
    StageSketch none = ShuttleStage();
    none.maxExtraBottles = 0;
    StageSketch negative = ShuttleStage();
    negative.maxExtraBottles = -2;
    StageSketch full;
    // Twenty-four containers is as many as a board takes, so the stage's allowance of three cannot
    // be used.
    full.layout = "0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,0,1,2,3,4,5,6,7,8";
    full.maxExtraBottles = 3;
    for (const StageSketch& stage : {none, negative, full}) {
        SCOPED_TRACE(stage.layout);
        auto session = MakeSession(stage);
        EXPECT_FALSE(session->CanAddExtraBottle());
        EXPECT_FALSE(session->AddExtraBottle());
        EXPECT_EQ(session->ExtraBottlesUsed(), 0);
    }
    // A negative allowance reads as zero, so callers never see a number below it.
    EXPECT_EQ(MakeSession(negative)->MaxExtraBottles(), 0);

    StageSketch s;
    s.layout = "0,0,1";
    auto solved = MakeSession(s);
    ASSERT_TRUE(solved->TryMove(0, 1));
    EXPECT_FALSE(solved->AddExtraBottle());

    // A pause does not block buying a bottle, just as it does not block an undo.
    auto paused = MakeSession(ShuttleStage());
    paused->SetPaused(true);
    EXPECT_TRUE(paused->AddExtraBottle());
}

TEST(PuzzleSessionRestartTest, RebuildsTheBoardAndKeepsWhatThePlayBought) {
    auto session = MakeSession(RevealStage());
    ASSERT_TRUE(session->AddExtraBottle());
    ASSERT_TRUE(session->AddExtraBottle());
    EXPECT_FALSE(session->CanAddExtraBottle());
    ASSERT_TRUE(session->TryMove(0, 1));
    // Takes the 2 off container 0 and uncovers its last hidden layer, so the hidden count is
    // already 0 before the undo and the restart.
    ASSERT_TRUE(session->TryMove(0, 3));
    ASSERT_EQ(session->Undo(), UndoResult::Undone);
    session->GrantBonusUndos(2);
    session->RecordHintUsed();
    session->Tick(3.0);
    session->Tap(3);
    EventLog log(*session);

    session->Restart();
    EXPECT_EQ(log.Take(), (Lines{"SelectionChanged(3,-1)", "Restarted()"}));
    // The stage's five containers come back in their starting layout with the two added bottles
    // kept empty at the end, seven in all.
    EXPECT_EQ(session->Board().ToLayout().ToString(), "1200,00,2111,22,,,");
    EXPECT_EQ(session->ExtraBottlesUsed(), 2);
    EXPECT_FALSE(session->CanAddExtraBottle());
    EXPECT_EQ(session->MoveCount(), 0);
    EXPECT_EQ(session->TotalPours(), 2);
    EXPECT_EQ(session->Restarts(), 1);
    EXPECT_EQ(session->FreeUndosRemaining(), 5);
    EXPECT_EQ(session->BonusUndosRemaining(), 2);
    EXPECT_EQ(session->UndosUsed(), 1);
    EXPECT_EQ(session->HintsUsed(), 1);
    EXPECT_DOUBLE_EQ(session->ElapsedSeconds(), 3.0);
    EXPECT_EQ(session->HiddenCount(0), 0);  // all three layers were uncovered and stay so
    EXPECT_TRUE(session->IsLocked(2));      // the masks start again
    EXPECT_EQ(session->RuleStateSnapshot().MovesMade(), 0);
}

// One free undo was spent, so four of the five remain after the restart when the config does not
// refill them.
TEST(PuzzleSessionRestartTest, FreeUndosArePerPlayWhenNotReset) {
    SessionConfig config;
    config.resetFreeUndosOnRestart = false;
    auto session = MakeSession(ShuttleStage(), &config);
    ASSERT_TRUE(session->TryMove(0, 2));
    ASSERT_EQ(session->Undo(), UndoResult::Undone);
    session->Restart();
    EXPECT_EQ(session->FreeUndosRemaining(), 4);
}

TEST(PuzzleSessionRestartTest, StuckUpdateComesBeforeRestartedAndBonusMovesStay) {
    StageSketch s;
    s.layout = "0,0,1,1";
    s.moveLimit = 1;
    auto session = MakeSession(s);
    // The limit of 1 plus one granted move allows the two pours that solve the stage. A solved
    // play is not stuck, so its restart raises Restarted() alone, and the full 1 + 1 = 2 moves are
    // available again.
    session->GrantExtraMoves(1);
    ASSERT_TRUE(session->TryMove(0, 1));
    ASSERT_TRUE(session->TryMove(2, 3));
    ASSERT_TRUE(session->IsSolved());
    EventLog log(*session);
    session->Restart();
    EXPECT_EQ(log.Take(), (Lines{"Restarted()"}));
    EXPECT_FALSE(session->IsSolved());
    EXPECT_EQ(session->BonusMoves(), 1);
    EXPECT_EQ(session->MovesLeft(), 2);
    EXPECT_EQ(session->RuleStateSnapshot().BonusMoves(), 1);

    // Without the granted move the play ends stuck, which shows the whole order: selection
    // cleared, stuck state updated, then Restarted(). A listener to Restarted() therefore finds
    // both already settled.
    auto spent = MakeSession(s);
    ASSERT_TRUE(spent->TryMove(0, 1));
    spent->Tap(2);
    EventLog spentLog(*spent);
    spent->Restart();
    EXPECT_EQ(spentLog.Take(), (Lines{"SelectionChanged(2,-1)", "StuckChanged(false)", "Restarted()"}));
}

TEST(PuzzleSessionPauseTest, PauseClearsSelectionAndStopsTime) {
    auto session = MakeSession(ShuttleStage());
    session->Tick(0.25);
    session->Tap(0);
    EventLog log(*session);
    session->SetPaused(true);
    session->SetPaused(true);
    EXPECT_EQ(log.Take(), (Lines{"SelectionChanged(0,-1)", "PausedChanged(true)"}));
    EXPECT_FALSE(session->IsActive());
    session->Tick(1.0);
    EXPECT_DOUBLE_EQ(session->ElapsedSeconds(), 0.25);
    session->SetPaused(false);
    EXPECT_EQ(log.Take(), (Lines{"PausedChanged(false)"}));
    session->Tick(0.5);
    session->Tick(0.0);
    session->Tick(-2.0);
    session->Tick(std::nan(""));
    EXPECT_DOUBLE_EQ(session->ElapsedSeconds(), 0.75);

    StageSketch s;
    s.layout = "0,0,1";
    auto solved = MakeSession(s);
    ASSERT_TRUE(solved->TryMove(0, 1));
    solved->Tick(1.0);
    EXPECT_DOUBLE_EQ(solved->ElapsedSeconds(), 0.0);
}

}  // namespace
}  // namespace Brimwell::Gameplay
