/*
 * Checks that a play can be written to a SessionSnapshot and rebuilt from it. CreateSnapshot
 * stores the pours as text along with the board, counters, masks and hidden layers; Restore
 * replays those pours on the stage and compares the result with the stored board text. A snapshot
 * that no longer fits the stage, or whose replay solves it, gives null. Odd counters and hidden
 * counts are brought into range instead, so the play is kept. ExpectSamePlay does the wide
 * comparison between a live play and its restored twin.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SessionTestSupport.h"
#include "core/Errors.h"
#include "game/session/PuzzleSession.h"

namespace Brimwell::Gameplay {
namespace {

using Puzzle::PourRecord;
using Save::SessionSnapshot;
using Testing::MakeSession;
using Testing::MakeStage;
using Testing::StageSketch;

// Hidden layers, a lock, a bomb, a move limit and two extra bottles in one stage.
StageSketch MixedStage() {
    StageSketch s;
    s.id = 42;
    s.capacity = 4;
    s.layout = "1200,00,2111,22,";
    // A stored solution of one move, 0 -> 1. It does not solve the stage, but it lets the tests
    // compare whether a play is still on the stored path.
    s.solution = "01";
    s.hidden = "0:3";
    s.locked = "2:0";
    s.bombs = "3:9";
    s.moveLimit = 20;
    s.maxExtraBottles = 2;
    return s;
}

// Compares what a snapshot must carry over, from board and history to the rule state of each
// container. TotalPours is left out on purpose, because undone pours are not in the history and a
// restored play counts fewer. Pause and selection are checked against fixed values, not against
// the live play: a restored play starts unpaused with nothing selected.
void ExpectSamePlay(const PuzzleSession& restored, const PuzzleSession& live) {
    EXPECT_EQ(restored.Board().ToLayout().ToString(), live.Board().ToLayout().ToString());
    EXPECT_EQ(restored.History(), live.History());
    EXPECT_EQ(restored.FreeUndosRemaining(), live.FreeUndosRemaining());
    EXPECT_EQ(restored.BonusUndosRemaining(), live.BonusUndosRemaining());
    EXPECT_EQ(restored.UndosUsed(), live.UndosUsed());
    EXPECT_EQ(restored.HintsUsed(), live.HintsUsed());
    EXPECT_EQ(restored.ExtraBottlesUsed(), live.ExtraBottlesUsed());
    EXPECT_EQ(restored.Restarts(), live.Restarts());
    EXPECT_DOUBLE_EQ(restored.ElapsedSeconds(), live.ElapsedSeconds());
    EXPECT_EQ(restored.BonusMoves(), live.BonusMoves());
    EXPECT_EQ(restored.MovesLeft(), live.MovesLeft());
    EXPECT_EQ(restored.IsStuck(), live.IsStuck());
    EXPECT_EQ(restored.CanAddExtraBottle(), live.CanAddExtraBottle());
    EXPECT_EQ(restored.IsOnStoredSolution(), live.IsOnStoredSolution());
    const Puzzle::RuleState a = restored.RuleStateSnapshot();
    const Puzzle::RuleState b = live.RuleStateSnapshot();
    EXPECT_EQ(a.MovesMade(), b.MovesMade());
    EXPECT_EQ(a.UnlockedMask(), b.UnlockedMask());
    EXPECT_EQ(a.DefusedMask(), b.DefusedMask());
    EXPECT_EQ(a.BonusMoves(), b.BonusMoves());
    for (int c = 0; c < live.Board().ContainerCount(); ++c) {
        EXPECT_EQ(restored.HiddenCount(c), live.HiddenCount(c)) << "container " << c;
        EXPECT_EQ(restored.IsLocked(c), live.IsLocked(c)) << "container " << c;
        EXPECT_EQ(restored.BombMovesLeft(c), live.BombMovesLeft(c)) << "container " << c;
    }
    EXPECT_FALSE(restored.IsPaused());
    EXPECT_EQ(restored.SelectedContainer(), -1);
}

// A pour is written as from, to, units and colour, one symbol for each, with digits for 0-9 and
// capital letters from A = 10. So a pour 11 -> 1 of two units of colour 10 becomes "B12A". The
// last symbol is Z = 35, which is why 36 and -1 throw. Decoding replaces whatever the output list
// held before.
TEST(SessionHistoryTextTest, FourSymbolsPerPour) {
    const std::vector<PourRecord> records = {PourRecord(0, 2, 1, 3), PourRecord(11, 1, 2, 10)};
    EXPECT_EQ(PuzzleSession::EncodeHistory(records), "0213B12A");
    EXPECT_EQ(PuzzleSession::EncodeHistory({}), "");
    std::vector<PourRecord> decoded = {PourRecord(9, 9, 9, 9)};
    ASSERT_TRUE(PuzzleSession::TryDecodeHistory("0213B12A", decoded));
    EXPECT_EQ(decoded, records);
    EXPECT_THROW(PuzzleSession::EncodeHistory({PourRecord(36, 0, 1, 0)}), IndexError);
    EXPECT_THROW(PuzzleSession::EncodeHistory({PourRecord(0, 1, 1, -1)}), IndexError);
}

// Text is refused when its length is not a multiple of four, when a symbol is not a digit or
// capital letter, or when a pour moves zero units. "ZZ1Z" passes because decoding checks the form
// alone, not whether a board allows the pour. After a refusal the list is empty, even when the
// first group was good, as in "0213b12A".
TEST(SessionHistoryTextTest, DecodeRejectsMalformedText) {
    struct Case {
        const char* text;
        bool ok;
        std::size_t pours;
    };
    const Case cases[] = {
        {"", true, 0},           {"ZZ1Z", true, 1},      {"0213B1", false, 0}, {"021", false, 0},
        {"0213b12A", false, 0},  {"0203", false, 0},     {"02#3", false, 0},   {"0 13", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<PourRecord> records = {PourRecord(1, 2, 3, 4)};
        EXPECT_EQ(PuzzleSession::TryDecodeHistory(c.text, records), c.ok);
        EXPECT_EQ(records.size(), c.pours);
    }
}

TEST(SessionSnapshotTest, RecordsThePlay) {
    auto session = MakeSession(MixedStage());
    ASSERT_TRUE(session->TryMove(0, 1));
    ASSERT_TRUE(session->AddExtraBottle());
    session->GrantExtraMoves(3);
    session->Tick(1.5);
    const SessionSnapshot snapshot = session->CreateSnapshot();
    EXPECT_EQ(snapshot.stageId, 42);
    EXPECT_EQ(snapshot.board, "12,0000,2111,22,,");
    // One pour of two units of colour 0 from container 0 to container 1.
    EXPECT_EQ(snapshot.history, "0120");
    EXPECT_EQ(snapshot.moveCount, 1);
    EXPECT_EQ(snapshot.freeUndosRemaining, 5);
    EXPECT_EQ(snapshot.extraBottlesUsed, 1);
    EXPECT_DOUBLE_EQ(snapshot.elapsedSeconds, 1.5);
    // Bit 2 is set, 1 << 2 = 4, because completing colour 0 opened container 2.
    EXPECT_EQ(snapshot.unlockedMask, 4);
    EXPECT_EQ(snapshot.defusedMask, 0);
    // One number for each container, the added bottle included. Container 0 started with three
    // hidden layers, and the pour uncovered two.
    EXPECT_EQ(snapshot.hiddenLayers, "1,0,0,0,0,0");
    EXPECT_EQ(snapshot.bonusMoves, 3);
}

// Pours (one out of a container the play opened), an undo, an extra bottle, revealed layers, bonus moves
// and undos: the replay lands on the same play, and snapshots it the same way.
TEST(SessionSnapshotTest, RoundTripRestoresTheSamePlay) {
    const auto stage = MakeStage(MixedStage());
    auto live = std::make_shared<PuzzleSession>(stage);
    ASSERT_TRUE(live->TryMove(0, 1));
    // This bottle becomes container 5 and is poured into before the second one, container 6,
    // exists. The history text holds pours and no bottle additions, so a replay needs the bottles
    // in place before it reaches the pours that use them.
    ASSERT_TRUE(live->AddExtraBottle());
    ASSERT_TRUE(live->TryMove(2, 5));
    ASSERT_TRUE(live->TryMove(0, 3));
    // Takes back the pour 0 -> 3, so it leaves the history: four pours were made, three remain.
    ASSERT_EQ(live->Undo(), UndoResult::Undone);
    ASSERT_TRUE(live->AddExtraBottle());
    ASSERT_TRUE(live->TryMove(0, 6));
    live->GrantExtraMoves(3);
    live->GrantBonusUndos(2);
    live->RecordHintUsed();
    live->Tick(12.5);
    ASSERT_EQ(live->MoveCount(), 3);

    const SessionSnapshot snapshot = live->CreateSnapshot();
    const auto restored = PuzzleSession::Restore(stage, &snapshot);
    ASSERT_NE(restored, nullptr);
    ExpectSamePlay(*restored, *live);
    // The replay counts just the pours in the history, so the restored play has 3 where the live
    // one has 4.
    EXPECT_EQ(restored->TotalPours(), 3);
    EXPECT_EQ(live->TotalPours(), 4);
    EXPECT_EQ(restored->CreateSnapshot(), snapshot);

    // The restored play goes on like the live one.
    ASSERT_TRUE(restored->TryMove(3, 6));
    // Both plays take the same further pour and must still match, which would show a difference in
    // state that the first comparison missed.
    ASSERT_TRUE(live->TryMove(3, 6));
    ExpectSamePlay(*restored, *live);
}

TEST(SessionSnapshotTest, FreshAndStuckPlaysRestore) {
    const auto stage = MakeStage(MixedStage());
    auto fresh = std::make_shared<PuzzleSession>(stage);
    const SessionSnapshot start = fresh->CreateSnapshot();
    EXPECT_EQ(start.history, "");
    const auto again = PuzzleSession::Restore(stage, &start);
    ASSERT_NE(again, nullptr);
    ExpectSamePlay(*again, *fresh);
    EXPECT_EQ(again->CreateSnapshot(), start);

    // One pour spends the limit and leaves the play stuck but unsolved. Such a play must come
    // back, still stuck, since an undo or granted moves can free it.
    StageSketch limit;
    limit.layout = "0,0,1,1";
    limit.moveLimit = 1;
    const auto limitStage = MakeStage(limit);
    auto spent = std::make_shared<PuzzleSession>(limitStage);
    ASSERT_TRUE(spent->TryMove(0, 1));
    ASSERT_TRUE(spent->IsStuck());
    const SessionSnapshot stuck = spent->CreateSnapshot();
    const auto restored = PuzzleSession::Restore(limitStage, &stuck);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->IsStuck());
    EXPECT_TRUE(restored->IsOutOfMoves());
}

TEST(SessionSnapshotTest, RestoreGivesNullForEverySnapshotThatNoLongerFits) {
    const auto stage = MakeStage(MixedStage());
    auto live = std::make_shared<PuzzleSession>(stage);
    ASSERT_TRUE(live->TryMove(0, 1));
    ASSERT_TRUE(live->AddExtraBottle());
    const SessionSnapshot good = live->CreateSnapshot();
    // The unchanged snapshot restores, so a null further down comes from the single change made to
    // it.
    ASSERT_NE(PuzzleSession::Restore(stage, &good), nullptr);

    struct Case {
        const char* name;
        std::function<void(SessionSnapshot&)> change;
    };
    // The real pour is "0120", two units of colour 0. "0110" and "0121" name a legal pour with the
    // wrong amount or colour, and "4020" pours from an empty container. Two extra bottles are
    // within the allowance, but the stored board has only one. The trailing blank shows that the
    // board is compared as exact text.
    const Case cases[] = {
        {"another stage", [](SessionSnapshot& s) { s.stageId = 43; }},
        {"more extra bottles than allowed", [](SessionSnapshot& s) { s.extraBottlesUsed = 3; }},
        {"negative extra bottles", [](SessionSnapshot& s) { s.extraBottlesUsed = -1; }},
        {"extra bottles that do not match the board", [](SessionSnapshot& s) { s.extraBottlesUsed = 2; }},
        {"history of six symbols", [](SessionSnapshot& s) { s.history = "012000"; }},
        {"lower-case history", [](SessionSnapshot& s) { s.history = "01k0"; }},
        {"pour of zero units", [](SessionSnapshot& s) { s.history = "0100"; }},
        {"illegal pour", [](SessionSnapshot& s) { s.history = "4020"; }},
        {"pour that moves another amount", [](SessionSnapshot& s) { s.history = "0110"; }},
        {"pour of another colour", [](SessionSnapshot& s) { s.history = "0121"; }},
        {"board text of another layout", [](SessionSnapshot& s) { s.board = "12,0000,2111,22,,,"; }},
        {"board text with a trailing blank", [](SessionSnapshot& s) { s.board = "12,0000,2111,22,, "; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from the good snapshot, so changes do not pile up from case to case.
        SessionSnapshot changed = good;
        c.change(changed);
        EXPECT_EQ(PuzzleSession::Restore(stage, &changed), nullptr);
    }
    EXPECT_EQ(PuzzleSession::Restore(nullptr, &good), nullptr);
    EXPECT_EQ(PuzzleSession::Restore(stage, nullptr), nullptr);
}

TEST(SessionSnapshotTest, ReplayThatSolvesTheBoardGivesNull) {
    StageSketch s;
    s.layout = "0,0,1";
    const auto stage = MakeStage(s);
    SessionSnapshot snapshot;
    snapshot.stageId = s.id;
    // This pour is legal and leads exactly to the stored board ",00,1", so nothing but the solved
    // result can make Restore give null.
    snapshot.history = "0110";
    snapshot.board = ",00,1";
    EXPECT_EQ(PuzzleSession::Restore(stage, &snapshot), nullptr);
}

// The stage record may change in an update after the snapshot was written: more containers than the
// board can take is a reason to start fresh, not an error for the caller.
TEST(SessionSnapshotTest, ExtraBottlesPastTheContainerLimitGiveNull) {
    StageSketch s;
    // Twenty-three containers: one more bottle would fit, two would make 25 and pass the limit of
    // 24. The stage itself allows two.
    s.layout = "0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,0,1,2,3,4,5,6,7";
    s.maxExtraBottles = 2;
    const auto stage = MakeStage(s);
    SessionSnapshot snapshot = std::make_shared<PuzzleSession>(stage)->CreateSnapshot();
    snapshot.extraBottlesUsed = 2;
    // Keeps the board text in step with the bottle count, so that a mismatch between them is not
    // what causes the null.
    snapshot.board += ",,";
    EXPECT_NO_THROW(EXPECT_EQ(PuzzleSession::Restore(stage, &snapshot), nullptr));
}

// An allowance of -1 has to be read as zero. Compared as it stands, even a snapshot with no extra
// bottles would be over it and the play would be lost.
TEST(SessionSnapshotTest, NegativeExtraBottleAllowanceStillRestores) {
    StageSketch s = MixedStage();
    s.maxExtraBottles = -1;
    const auto stage = MakeStage(s);
    auto live = std::make_shared<PuzzleSession>(stage);
    ASSERT_TRUE(live->TryMove(0, 1));
    const SessionSnapshot snapshot = live->CreateSnapshot();
    const auto restored = PuzzleSession::Restore(stage, &snapshot);
    ASSERT_NE(restored, nullptr);
    ExpectSamePlay(*restored, *live);
}

TEST(SessionSnapshotTest, StoredCountersAreTakenAsNonNegative) {
    const auto stage = MakeStage(MixedStage());
    SessionSnapshot snapshot = std::make_shared<PuzzleSession>(stage)->CreateSnapshot();
    // The stored move count is not taken over: the count comes from the replay, and the empty
    // history gives 0. Negative counters become 0, so MovesLeft is the plain limit of 20, while
    // the bonus undos and hints are kept as stored.
    snapshot.moveCount = 999;
    snapshot.freeUndosRemaining = -1;
    snapshot.bonusUndosRemaining = 4;
    snapshot.undosUsed = -7;
    snapshot.hintsUsed = 3;
    snapshot.restarts = -3;
    snapshot.elapsedSeconds = -5.0;
    snapshot.bonusMoves = -2;
    const auto restored = PuzzleSession::Restore(stage, &snapshot);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->MoveCount(), 0);
    EXPECT_EQ(restored->FreeUndosRemaining(), 0);
    EXPECT_EQ(restored->BonusUndosRemaining(), 4);
    EXPECT_EQ(restored->UndosUsed(), 0);
    EXPECT_EQ(restored->HintsUsed(), 3);
    EXPECT_EQ(restored->Restarts(), 0);
    EXPECT_DOUBLE_EQ(restored->ElapsedSeconds(), 0.0);
    EXPECT_EQ(restored->BonusMoves(), 0);
    EXPECT_EQ(restored->MovesLeft(), 20);
}

// The stage hides three and two layers, and a stored number can lower these but not raise them:
// "9,9" stays 3,2, and "-4,0" gives 0,0. Missing, empty or unreadable entries keep the stage's
// number, as with "1", "2,,1,1,1,1" and "x,1". A leading blank or plus sign is accepted, but "+-1"
// is not a number. Entries past the last container are ignored.
TEST(SessionSnapshotTest, StoredHiddenCountsOnlyLowerTheInitialOnes) {
    StageSketch s;
    s.capacity = 4;
    s.layout = "0123,1230,,";
    s.hidden = "0:3,1:2";
    const auto stage = MakeStage(s);
    const SessionSnapshot base = std::make_shared<PuzzleSession>(stage)->CreateSnapshot();
    ASSERT_EQ(base.hiddenLayers, "3,2,0,0");

    struct Case {
        const char* text;
        int first;
        int second;
    };
    const Case cases[] = {
        {"", 3, 2},  {"1", 1, 2},     {"x,1", 3, 1},   {"9,9", 3, 2},
        {"-4,0", 0, 0}, {"2,,1,1,1,1", 2, 2}, {" 1,+1", 1, 1}, {"+-1,1", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SessionSnapshot snapshot = base;
        snapshot.hiddenLayers = c.text;
        const auto restored = PuzzleSession::Restore(stage, &snapshot);
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->HiddenCount(0), c.first);
        EXPECT_EQ(restored->HiddenCount(1), c.second);
        EXPECT_EQ(restored->HiddenCount(2), 0);
    }
}

TEST(SessionSnapshotTest, MasksTravelBitForBit) {
    StageSketch s = MixedStage();
    const auto stage = MakeStage(s);
    SessionSnapshot snapshot = std::make_shared<PuzzleSession>(stage)->CreateSnapshot();
    // The snapshot keeps masks as signed 64-bit numbers while the rule state uses unsigned ones.
    // Setting the top bit as well as bit 2 makes the stored value negative, and it must come back
    // as 0x8000000000000004 without being clipped to zero like the negative counters.
    snapshot.unlockedMask = INT64_MIN | 4;
    // -1 has all 64 bits set, so the bomb on container 3 counts as defused. Bits that belong to no
    // container are kept too, and the next snapshot stores the same number.
    snapshot.defusedMask = -1;
    const auto restored = PuzzleSession::Restore(stage, &snapshot);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->RuleStateSnapshot().UnlockedMask(), 0x8000000000000004ull);
    EXPECT_FALSE(restored->IsLocked(2));
    EXPECT_FALSE(restored->IsBombPending(3));
    EXPECT_EQ(restored->CreateSnapshot().unlockedMask, snapshot.unlockedMask);
    EXPECT_EQ(restored->CreateSnapshot().defusedMask, -1);
}

}  // namespace
}  // namespace Brimwell::Gameplay
