/*
 * Drives a board view through a real puzzle session and checks layout, binding, pours, hints and
 * feedback cues. A test binds a session, makes moves on it, and the session's events start the
 * motions that the stepper then advances in frames of 1/60 s. A bottle's own transform holds its
 * slot on the board, while lifts, shakes and pour tilts are read from its Visual, which must be
 * back at zero when a motion ends. Exact frame counts matter: several checks sit on the last frame
 * before an event and on the frame of the event itself.
 */
#include "view/board/BoardView.h"

#include "BoardViewScene.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SortGroup.h"
#include "engine/render/SpriteDrawer.h"
#include "game/feedback/FeedbackRouter.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/IBoardView.h"
#include "tests/fixtures/StageFixtures.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "view/board/BottleView.h"
#include "view/board/Effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace Brimwell::View::Testing {
namespace {

using Core::FeedbackCue;
using Engine::Vec3;

// World units taken off the view's height: of 12 units, 12 - 1.475 - 2.0625 = 8.4625 remain for
// the bottles.
constexpr float Top = 1.475f;
constexpr float Bottom = 2.0625f;

struct Row {
    float y;
    std::vector<float> xs;
};

// The bottles grouped by base line, top row first.
std::vector<Row> Rows(const BoardView& view) {
    // Sorting by std::greater puts the largest y, the top row, first.
    std::map<float, std::vector<float>, std::greater<>> byY;
    for (const BottleView* bottle : view.Bottles()) {
        const Vec3 p = bottle->Transform().LocalPosition();
        // Rounding to thousandths gives bottles of one row the same key even if their heights
        // differ by float noise; unrounded, such a row would split in two.
        byY[std::round(p.y * 1000) / 1000].push_back(p.x);
    }
    std::vector<Row> rows;
    for (auto& [y, xs] : byY) rows.push_back({y, xs});
    return rows;
}

// Measures the angle between the bottle's up axis and the vertical, in degrees. The sign is
// dropped, so a tilt to the left and one to the right read the same: an up axis of (0.643, 0.766)
// or (-0.643, 0.766) gives 40. Tests that care about the side look at LastPourDirection instead.
float TiltOf(const BottleView& bottle) {
    const Vec3 up = bottle.Visual().Transform().LocalRotation() * Vec3{0, 1, 0};
    return std::atan2(std::fabs(up.x), up.y) * 180.0f / std::numbers::pi_v<float>;
}

struct CueLog {
    std::vector<FeedbackCue> cues;
    explicit CueLog(Core::FeedbackRouter& router) {
        // The handler captures this, so the log has to stay at one address for as long as the
        // router raises cues.
        router.Cue.Add([this](FeedbackCue cue) { cues.push_back(cue); });
    }
    long Count(FeedbackCue cue) const { return std::count(cues.begin(), cues.end(), cue); }
};

// Services only for their feedback router: no play is attached to it, so every cue it raises is the board's.
struct RouterFixture {
    // Members initialise in this order: the fixture builds the services, the router reference
    // points into them, and the log subscribes to that router. Reordering them would use a member
    // before it exists.
    Brimwell::Testing::ServicesFixture fixture;
    std::unique_ptr<Core::GameServices> services = fixture.Build();
    Core::FeedbackRouter& router = services->Feedback();
    CueLog log{router};
    RouterFixture() { router.SetPresentationTimesCues(true); }
};

TEST(BoardViewLayout, RowsAndScalesForABoardOfEachSize) {
    struct Case {
        int bottles;
        std::vector<int> perRow;
        float scale;
    };
    // Where bottles don't divide evenly, the upper rows take the surplus: 14 give 5, 5 and 4, and
    // 7 give 4 and 3. Up to 10 bottles keep full scale in at most two rows, 12 still fit two rows
    // but shrink, and from 14 on there are three.
    const Case cases[] = {
        {4, {4}, 1.0f},           {6, {3, 3}, 1.0f},         {8, {4, 4}, 1.0f},        {10, {5, 5}, 1.0f},
        {12, {6, 6}, 0.8631f},    {14, {5, 5, 4}, 0.7500f},  {16, {6, 5, 5}, 0.7500f}, {24, {8, 8, 8}, 0.6429f},
        {7, {4, 3}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottles);
        BoardViewScene s;
        // The insets go in before Bind, because Bind lays the bottles out at once and the checks
        // below run without stepping a frame.
        s.view->SetInsets(Top, Bottom);
        s.view->Bind(SessionOf(StageOf(c.bottles)));
        ASSERT_EQ(static_cast<int>(s.view->Bottles().size()), c.bottles);
        const std::vector<Row> rows = Rows(*s.view);
        ASSERT_EQ(rows.size(), c.perRow.size());
        for (std::size_t j = 0; j < rows.size(); ++j) {
            EXPECT_EQ(static_cast<int>(rows[j].xs.size()), c.perRow[j]);
            // Centred: the row's ends mirror each other.
            const auto [lo, hi] = std::minmax_element(rows[j].xs.begin(), rows[j].xs.end());
            EXPECT_NEAR(*lo, -*hi, 1e-4f);
        }
        EXPECT_NEAR(s.view->Bottles()[0]->Transform().LocalScale().x, c.scale, 5e-4f);
        // Rows fill the band from the top in index order.
        EXPECT_GE(s.view->Bottles()[0]->Transform().LocalPosition().y, s.view->Bottles().back()->Transform().LocalPosition().y);
    }
}

TEST(BoardViewLayout, ABandLowerThanOneUnitCountsAsOne) {
    BoardViewScene s;
    // These insets use up the whole view height of 12, which leaves a band of 0 that is then
    // raised to 1. The expected scale is 1 / 3.395, about 0.295.
    s.view->SetInsets(6, 6);
    s.view->Bind(SessionOf(StageOf(4)));
    // One unit of band for a bottle 3.395 high.
    EXPECT_NEAR(s.view->Bottles()[0]->Transform().LocalScale().x, 1.0f / 3.395f, 1e-4f);
}

TEST(BoardViewLayout, SmallInsetDriftKeepsTheLayoutALargerOneFinishesThePourAndLaysOut) {
    BoardViewScene s;
    s.view->SetInsets(Top, Bottom);
    auto session = SessionOf(StageOf(8));
    s.view->Bind(session);
    s.stepper.Step();
    ASSERT_TRUE(session->TryMove(0, 6));
    s.stepper.Step(5);
    ASSERT_TRUE(s.view->IsBusy());

    // A drift of 0.005 is under the tolerance, so the pour in flight goes on undisturbed.
    s.view->SetInsets(Top + 0.005f, Bottom);
    s.stepper.Step();
    EXPECT_TRUE(s.view->IsBusy());

    // A drift of 0.02 exceeds the tolerance. The slots are about to move, so the running pour is
    // completed first, which is why the source's Visual is back at zero below.
    s.view->SetInsets(Top + 0.02f, Bottom);
    s.stepper.Step();
    EXPECT_FALSE(s.view->IsBusy());
    EXPECT_EQ(s.view->Bottles()[0]->Visual().Transform().LocalPosition(), Vec3{});
}

TEST(BoardViewLayout, AnAspectChangeLaysOutAgain) {
    BoardViewScene s;
    s.view->SetInsets(Top, Bottom);
    s.view->Bind(SessionOf(StageOf(12)));
    const float before = s.view->Bottles()[0]->Transform().LocalScale().x;
    // The half height stays 6, so the view narrows from 12 * 1080 / 1920 = 6.75 to 12 * 1080 /
    // 2400 = 5.4 units, and the bottles must change scale to fit.
    s.SetScreen(1080, 2400);
    s.stepper.Step();
    const float after = s.view->Bottles()[0]->Transform().LocalScale().x;
    EXPECT_GT(std::fabs(after - before), 0.01f);
    // The board follows a camera that moved away from the origin.
    s.camera->Transform().SetLocalPosition({2, 3, -10});
    // Position and half height change in the same frame, so the test covers the two together and
    // not a camera that merely moves.
    s.camera->halfHeight = 6.5f;
    s.stepper.Step();
    EXPECT_EQ(s.view->Transform().Position().x, 2);
    EXPECT_EQ(s.view->Transform().Position().y, 3);
}

TEST(BoardViewBinding, SelectionLiftsAndDeselectionLowers) {
    BoardViewScene s;
    auto session = SessionOf(Fixtures::PlainStage());
    s.view->Bind(session);
    BottleView& bottle = *s.view->Bottles()[0];
    session->Tap(0);
    s.Run(0.15f);
    EXPECT_NEAR(bottle.Visual().Transform().LocalPosition().y, BottleView::LiftHeight, 1e-5f);
    // A second tap on the selected bottle deselects it, which runs the lift backwards.
    session->Tap(0);
    s.Run(0.15f);
    EXPECT_NEAR(bottle.Visual().Transform().LocalPosition().y, 0, 1e-5f);
}

TEST(BoardViewBinding, ATapOnAFrozenBottleShakesIt) {
    BoardViewScene s;
    auto session = SessionOf(Fixtures::FrozenStage());
    s.view->Bind(session);
    BottleView& frozen = *s.view->Bottles()[4];
    EXPECT_GT(frozen.FrozenShown, 0);
    session->Tap(4);
    // The shake starts inside Tap, through the session's event, before any frame has run.
    EXPECT_TRUE(frozen.MotionRunning());
    s.Run(0.05f);
    EXPECT_NE(frozen.Visual().Transform().LocalPosition().x, 0);
    // The shake has to end exactly at rest, without leaving the bottle a little off its slot.
    s.Run(0.3f);
    EXPECT_EQ(frozen.Visual().Transform().LocalPosition(), Vec3{});
}

TEST(BoardViewBinding, AnExtraBottleGrowsFromNothingWhileTheOthersSlide) {
    BoardViewScene s;
    s.view->SetInsets(Top, Bottom);
    auto session = SessionOf(StageOf(10));
    s.view->Bind(session);
    const Vec3 firstBefore = s.view->Bottles()[0]->Transform().LocalPosition();
    ASSERT_TRUE(session->AddExtraBottle());
    ASSERT_EQ(s.view->Bottles().size(), 11u);
    BottleView& extra = *s.view->Bottles()[10];
    // The new bottle exists and has scale 0 as soon as AddExtraBottle returns, so it can't flash
    // at full size before the first frame.
    EXPECT_EQ(extra.Transform().LocalScale().x, 0);
    s.Run(0.1f);
    const float mid = extra.Transform().LocalScale().x;
    EXPECT_GT(mid, 0);
    EXPECT_NE(s.view->Bottles()[0]->Transform().LocalPosition(), firstBefore);
    // Together with the 0.1 s above this makes 0.3 s, enough for the growth and the slide to
    // finish.
    s.Run(0.2f);
    // Settled at the new layout: a fresh unanimated layout moves nothing.
    std::vector<Vec3> settled;
    for (const BottleView* b : s.view->Bottles()) settled.push_back(b->Transform().LocalPosition());
    const float scale = extra.Transform().LocalScale().x;
    s.view->Layout(false);
    for (std::size_t i = 0; i < settled.size(); ++i) EXPECT_EQ(s.view->Bottles()[i]->Transform().LocalPosition(), settled[i]);
    EXPECT_EQ(extra.Transform().LocalScale().x, scale);
    EXPECT_EQ(extra.HiddenLayers, 0);
}

TEST(BoardViewBinding, ARelayoutDuringTheSlideEndsAtTheNewLayout) {
    BoardViewScene s;
    s.view->SetInsets(Top, Bottom);
    auto session = SessionOf(StageOf(10));
    s.view->Bind(session);
    session->AddExtraBottle();
    s.Run(0.05f);
    // The slide is only 0.05 s old and still heading for slots computed for the former screen.
    s.SetScreen(1080, 2400);
    s.stepper.Step();
    std::vector<Vec3> relaid;
    for (const BottleView* b : s.view->Bottles()) relaid.push_back(b->Transform().LocalPosition());
    // Had the old slide survived the relayout, its remaining frames would pull the bottles away
    // from the positions just recorded.
    s.Run(0.4f);
    for (std::size_t i = 0; i < relaid.size(); ++i) EXPECT_EQ(s.view->Bottles()[i]->Transform().LocalPosition(), relaid[i]);
}

TEST(BoardViewBinding, RestartRedrawsTheSameBottlesOrRebuildsForAnotherCount) {
    BoardViewScene s;
    auto session = SessionOf(Fixtures::PlainStage());
    s.view->Bind(session);
    // Pointers are kept to tell a redraw, which leaves the same bottle objects in place, from a
    // rebuild, which makes others.
    const std::vector<BottleView*> before(s.view->Bottles().begin(), s.view->Bottles().end());
    ASSERT_TRUE(session->TryMove(0, 3));
    s.Run(0.1f);
    // The restart comes while the pour is running, so the view has to end it as well as redraw;
    // bottle 3, the destination, must show no liquid afterwards.
    session->Restart();
    EXPECT_FALSE(s.view->IsBusy());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), s.view->Bottles().begin()));
    EXPECT_EQ(s.view->Bottles()[3]->DrawnRuns().size(), 0u);

    // A handler ahead of the board restarts the play inside ExtraBottleAdded, so the board learns of
    // the restart with one bottle too few.
    bool once = true;
    session->ExtraBottleAdded.Add([&](int) {});
    auto fresh = SessionOf(Fixtures::PlainStage());
    fresh->ExtraBottleAdded.Add([&](int) {
        if (once) {
            once = false;
            fresh->Restart();
        }
    });
    s.view->Bind(fresh);
    ASSERT_TRUE(fresh->AddExtraBottle());
    // The board's own ExtraBottleAdded handler still runs after the nested restart, so equal
    // counts also show that the extra bottle was not added twice.
    EXPECT_EQ(static_cast<int>(s.view->Bottles().size()), fresh->Board().ContainerCount());
    EXPECT_FALSE(std::equal(before.begin(), before.end(), s.view->Bottles().begin()));
}

TEST(BoardViewBinding, UnbindLeavesNoBottleAndNoSubscription) {
    BoardViewScene s;
    auto session = SessionOf(Fixtures::PlainStage());
    s.view->Bind(session);
    session->TryMove(0, 3);
    // ShowHint ends the running pour and starts two hops, so Unbind below has motions to drop as
    // well as bottles.
    s.view->ShowHint({1, 2});
    EXPECT_EQ(s.board.ChildCount(), 5u);
    s.view->Unbind();
    EXPECT_EQ(s.board.ChildCount(), 0u);
    EXPECT_FALSE(s.view->IsBusy());
    EXPECT_EQ(s.view->Session(), nullptr);
    // The session outlives the binding here, so a handler left on it would call into a board that
    // no longer shows it.
    EXPECT_FALSE(session->SelectionChanged.HasHandlers());
    EXPECT_FALSE(session->MoveApplied.HasHandlers());
    EXPECT_FALSE(session->MoveUndone.HasHandlers());
    EXPECT_FALSE(session->InvalidMove.HasHandlers());
    EXPECT_FALSE(session->ExtraBottleAdded.HasHandlers());
    EXPECT_FALSE(session->Restarted.HasHandlers());
    EXPECT_FALSE(session->MovesGranted.HasHandlers());
    // A second of frames shows that nothing delayed, such as the second hop of the hint, brings an
    // object back.
    s.Run(1);
    EXPECT_EQ(s.board.ChildCount(), 0u);

    // Destroying the board's object unbinds as well.
    s.view->Bind(session);
    s.board.Destroy();
    EXPECT_FALSE(session->MoveApplied.HasHandlers());
}

TEST(BoardViewBinding, IndexesOffTheBoardAreNotBusy) {
    BoardViewScene s;
    s.view->Bind(SessionOf(Fixtures::PlainStage()));
    EXPECT_FALSE(s.view->IsBottleBusy(-1));
    // The plain stage has five bottles, so 5 is the first index past the end.
    EXPECT_FALSE(s.view->IsBottleBusy(5));
    s.view->ShowHint({-1, -1});
    // One valid end is not enough: the hint is refused as a whole and nothing is counted.
    s.view->ShowHint({0, 5});
    EXPECT_EQ(s.view->HintsShown(), 0);
}

TEST(BoardViewPour, ATwoUnitPourRunsItsTimelineAndRaisesPourAfterTheMove) {
    // Declared ahead of the scene and so destroyed after it, which keeps the router alive for the
    // whole life of the view that was given its pointer.
    RouterFixture cues;
    BoardViewScene s(&cues.router);
    auto session = SessionOf(Fixtures::NecksStage());
    s.view->Bind(session);
    ASSERT_TRUE(session->TryMove(2, 3));
    // The frame counts below hold for two units, so the amount is pinned before they are used.
    ASSERT_EQ(session->History().back().Amount, 2);
    EXPECT_TRUE(s.view->IsBusy());
    EXPECT_TRUE(s.view->IsBottleBusy(2));
    EXPECT_TRUE(s.view->IsBottleBusy(3));
    EXPECT_FALSE(s.view->IsBottleBusy(0));
    // The source is drawn above its neighbours while it travels over them, and its order returns
    // to 0 at the end.
    EXPECT_EQ(s.view->Bottles()[2]->Sorting().order, BottleView::OnTopOrder);
    // The move to the destination takes 15 frames, 0.25 s; the Pour cue must be absent on frame 14
    // and present on frame 15.
    s.stepper.Step(14);
    EXPECT_EQ(cues.log.Count(FeedbackCue::Pour), 0);
    s.stepper.Step(1);
    EXPECT_EQ(cues.log.Count(FeedbackCue::Pour), 1);
    // Mid-transfer the stream runs from the source's lip down into the destination.
    s.stepper.Step(10);
    EXPECT_TRUE(s.view->Bottles()[3]->Stream().Object().IsActiveSelf());
    // Brings the total to frame 52 after 15 + 10 = 25 so far; the source is still on its way back.
    s.stepper.Step(52 - 25);
    EXPECT_TRUE(s.view->IsBusy());
    EXPECT_TRUE(s.view->IsBottleBusy(2));
    const float rest = s.RunUntilIdle();
    // Time is counted in whole frames, so 0.06 s admits three of them (0.05 s) but not four (0.067
    // s): the pour ends between frames 53 and 55.
    EXPECT_LE(rest, 0.06f);
    BottleView& source = *s.view->Bottles()[2];
    EXPECT_EQ(source.Visual().Transform().LocalPosition(), Vec3{});
    EXPECT_NEAR(TiltOf(source), 0, 1e-3f);
    EXPECT_EQ(source.Sorting().order, 0);
    EXPECT_TRUE(source.MarksVisible());
    EXPECT_FALSE(s.view->Bottles()[3]->Stream().Object().IsActiveSelf());
    // This pour completes no bottle, and CorrectPour belongs to those that do.
    EXPECT_EQ(cues.log.Count(FeedbackCue::CorrectPour), 0);
}

TEST(BoardViewPour, AFullBottlePouringOneUnitTiltsFromFortyToSixtySeven) {
    BoardViewScene s;
    auto session = SessionOf(Fixtures::HiddenStage());
    s.view->Bind(session);
    ASSERT_TRUE(session->TryMove(0, 3));
    BottleView& source = *s.view->Bottles()[0];
    // At frame 15 the move is over and the transfer begins, so this reads the tilt at which liquid
    // starts to flow.
    s.stepper.Step(15);
    EXPECT_NEAR(TiltOf(source), 40.0f, 0.05f);
    float most = 0;
    // The bottle tips back upright on its return, so the largest tilt has to be picked out frame
    // by frame; reading it after the pour would give 0.
    while (s.view->IsBusy()) {
        s.stepper.Step();
        most = std::max(most, TiltOf(source));
    }
    EXPECT_NEAR(most, 67.0f, 0.1f);
    // The destination lies to the right: the source tips right.
    EXPECT_EQ(s.view->LastPourDirection(), 1.0f);
}

TEST(BoardViewPour, ACompletingPourCelebratesAndBurstsAtTheMouth) {
    RouterFixture cues;
    BoardViewScene s(&cues.router);
    auto session = SessionOf(Fixtures::LockedStage());
    s.view->Bind(session);
    ASSERT_TRUE(session->TryMove(0, 3));
    s.RunUntilIdle();
    ASSERT_TRUE(session->TryMove(2, 0));
    // A one-unit pour settles after its move (15 frames) and its transfer (20 frames).
    s.stepper.Step(34);
    EXPECT_EQ(s.EffectCount("fxSparkle"), 0);
    EXPECT_EQ(cues.log.Count(FeedbackCue::CorrectPour), 0);
    s.stepper.Step(1);
    EXPECT_EQ(cues.log.Count(FeedbackCue::CorrectPour), 1);
    // The completed bottle also opens the lock, and both cues fall on the frame in which the pour
    // settles.
    EXPECT_EQ(cues.log.Count(FeedbackCue::Unlock), 1);
    EXPECT_EQ(s.EffectCount("fxSparkle"), Effects::Sparkles);
    EXPECT_TRUE(s.view->Bottles()[0]->CelebrationRunning());
    EXPECT_TRUE(s.view->Bottles()[0]->CompleteShown());
    // The lock's own burst follows once its shackle has sprung open.
    s.Run(0.2f);
    // The count doubles only because the sparkles of the first burst are still alive 0.2 s later.
    EXPECT_EQ(s.EffectCount("fxSparkle"), 2 * Effects::Sparkles);
    s.RunUntilIdle();
}

TEST(BoardViewPour, FinishingDuringTheReturnLeavesNoBottleSquashed) {
    BoardViewScene s;
    auto session = SessionOf(Fixtures::LockedStage());
    s.view->Bind(session);
    session->TryMove(0, 3);
    s.RunUntilIdle();
    session->TryMove(2, 0);
    // The liquid settled at frame 35, so frame 45 lies in the source's return, with the
    // destination's celebration under way.
    s.stepper.Step(45);
    ASSERT_TRUE(s.view->IsBusy());
    BottleView& destination = *s.view->Bottles()[0];
    ASSERT_TRUE(destination.CelebrationRunning());
    // Showing a hint finishes running pours at once. The celebration scales the destination, so
    // cutting it short must also restore its scale, while the completed mark stays.
    s.view->ShowHint({1, 2});
    EXPECT_FALSE(s.view->IsBusy());
    EXPECT_EQ(destination.Visual().Transform().LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(destination.Visual().Transform().LocalPosition(), Vec3{});
    EXPECT_TRUE(destination.CompleteShown());
    EXPECT_EQ(s.view->HintsShown(), 1);
}

TEST(BoardViewPour, AnUndoMidPourSnapsAndRedrawsFromTheBoard) {
    BoardViewScene s;
    auto session = SessionOf(Fixtures::NecksStage());
    s.view->Bind(session);
    session->TryMove(2, 3);
    // Ten frames into the transfer, the drawn amounts are partly moved and agree with neither the
    // old nor the new board.
    s.stepper.Step(25);
    ASSERT_EQ(session->Undo(), Gameplay::UndoResult::Undone);
    EXPECT_FALSE(s.view->IsBusy());
    for (int i = 0; i < 5; ++i) {
        BottleView& b = *s.view->Bottles()[static_cast<std::size_t>(i)];
        float drawn = 0;
        for (const LiquidRun& run : b.DrawnRuns()) drawn += run.Amount;
        // An exact comparison works because a settled bottle draws whole units; a fraction left
        // over from the transfer would fail it.
        EXPECT_EQ(drawn, static_cast<float>(session->Board().GetFill(i)));
        EXPECT_EQ(b.Visual().Transform().LocalPosition(), Vec3{});
        EXPECT_FALSE(b.Stream().Object().IsActiveSelf());
    }
}

TEST(BoardViewPour, ASecondPourFromTheDestinationSnapsTheFirst) {
    BoardViewScene s;
    auto session = SessionOf(StageOf(6));
    s.view->Bind(session);
    ASSERT_TRUE(session->TryMove(0, 4));
    s.stepper.Step(20);
    // Bottle 4 is still receiving liquid when it has to become a source, and it can't do both, so
    // the first pour is completed and only the second remains.
    ASSERT_TRUE(session->TryMove(4, 5));
    EXPECT_EQ(s.view->ActivePours(), 1);
    EXPECT_EQ(s.view->Pours()[0]->Record.From, 4);
    s.RunUntilIdle();
}

TEST(BoardViewPour, APourCrowdingARunningOneAtASimilarHeightIsRaised) {
    BoardViewScene s;
    s.view->SetInsets(Top, Bottom);
    auto session = SessionOf(StageOf(8));
    s.view->Bind(session);
    // Bottles 0-3 stand in the top row, 4-7 below; 6 and 7 are empty. Two pours side by side, both
    // tipping towards their empty neighbours below, sweep over each other.
    ASSERT_TRUE(session->TryMove(1, 6));
    ASSERT_TRUE(session->TryMove(2, 7));
    ASSERT_EQ(s.view->ActivePours(), 2);
    const Pour& first = *s.view->Pours()[0];
    const Pour& second = *s.view->Pours()[1];
    EXPECT_FALSE(first.Raised);
    // Either side of the second pour overlaps the first's sweep at a similar height: it is raised.
    EXPECT_TRUE(second.Raised);
    // The smaller right end minus the larger left end is the width shared by the two sweeps: spans
    // of 0 to 2 and 1 to 3 would give 2 - 1 = 1, and separate spans give a negative number.
    EXPECT_GT(std::min(first.MaxX, second.MaxX) - std::max(first.MinX, second.MinX), 0);
    const float toScale = s.view->Bottles()[7]->Transform().LocalScale().x;
    // Both destinations stand in the same row, so the lips would be level without the raise, and
    // the difference is the lift alone, scaled like the destination bottle.
    EXPECT_NEAR(second.LipY - first.LipY, toScale * BoardView::CrossLift, 1e-4f);
    s.RunUntilIdle();
}

TEST(BoardViewPour, APourThatWouldLeaveTheViewTipsTheOtherWay) {
    BoardViewScene s;
    s.view->SetInsets(Top, Bottom);
    Puzzle::StageDefinition stage = StageOf(12);
    // Moves an empty container to index 0, directly above bottle 6, since StageOf leaves only the
    // last two empty. The leading and trailing commas make containers 0 and 11 the empty ones.
    stage.layout = ",1100,0011,1100,0011,1100,0011,1100,0011,1100,0011,";
    auto session = SessionOf(stage);
    s.view->Bind(session);
    // Bottle 6 stands below bottle 0 at the left edge: tipping right, its natural side, would swing
    // its body off the screen.
    ASSERT_EQ(s.view->Bottles()[6]->Transform().LocalPosition().x, s.view->Bottles()[0]->Transform().LocalPosition().x);
    ASSERT_TRUE(session->TryMove(6, 0));
    const Pour& pour = *s.view->Pours()[0];
    // Half the view's width less a margin of 0.08: 6 * 0.5625 - 0.08 = 3.295. Neither end of the
    // sweep may pass it on either side.
    const float half = s.camera->halfHeight * s.camera->Aspect() - 0.08f;
    EXPECT_LE(std::max(std::fabs(pour.MinX), std::fabs(pour.MaxX)), half + 1e-4f);
    EXPECT_EQ(s.view->LastPourDirection(), -1.0f);
    s.RunUntilIdle();
}

TEST(BoardViewHint, TheSourceHopsAtOnceAndTheDestinationAQuarterSecondLater) {
    BoardViewScene s;
    auto session = SessionOf(Fixtures::PlainStage());
    s.view->Bind(session);
    s.view->ShowHint({0, 3});
    EXPECT_TRUE(s.view->Bottles()[0]->MotionRunning());
    EXPECT_FALSE(s.view->Bottles()[3]->MotionRunning());
    // The second hop is due on frame 15, 0.25 s after the call, so frame 14 must still find the
    // destination at rest.
    s.stepper.Step(14);
    EXPECT_FALSE(s.view->Bottles()[3]->MotionRunning());
    s.stepper.Step(1);
    EXPECT_TRUE(s.view->Bottles()[3]->MotionRunning());
    // The pair of bottles counts as one hint.
    EXPECT_EQ(s.view->HintsShown(), 1);
}

TEST(BoardViewCues, IceCrackAndBreakOneCuePerSync) {
    RouterFixture cues;
    BoardViewScene s(&cues.router);
    auto session = SessionOf(Fixtures::FrozenStage());
    s.view->Bind(session);
    // Frozen for three moves: two cracks, then the thaw.
    const int moves[][2] = {{0, 3}, {1, 3}, {0, 1}};
    for (const auto& m : moves) {
        ASSERT_TRUE(session->TryMove(m[0], m[1]));
        // Waiting for each pour keeps the moves apart, so each one brings its own change of the
        // ice and its own cue.
        s.RunUntilIdle();
    }
    EXPECT_EQ(cues.log.Count(FeedbackCue::IceCrack), 2);
    EXPECT_EQ(cues.log.Count(FeedbackCue::IceBreak), 1);
    EXPECT_EQ(s.view->Bottles()[4]->FrozenShown, 0);
}

TEST(BoardViewCues, RevealDefuseAndExplode) {
    {
        RouterFixture cues;
        BoardViewScene s(&cues.router);
        auto session = SessionOf(Fixtures::HiddenStage());
        s.view->Bind(session);
        ASSERT_TRUE(session->TryMove(1, 3));  // uncovers container 1's hidden layers
        // The session has uncovered the layers by now, but the cue waits for the pour on screen,
        // so at frame 30 it hasn't sounded yet.
        s.stepper.Step(30);
        EXPECT_EQ(cues.log.Count(FeedbackCue::Reveal), 0);
        s.RunUntilIdle();
        EXPECT_EQ(cues.log.Count(FeedbackCue::Reveal), 1);
        EXPECT_EQ(s.view->Bottles()[1]->HiddenLayers, session->HiddenCount(1));
        // Unbinding while the revealed marks still flip leaves nothing behind.
        s.view->Unbind();
        EXPECT_EQ(s.board.ChildCount(), 0u);
    }
    {
        RouterFixture cues;
        BoardViewScene s(&cues.router);
        auto session = SessionOf(Fixtures::BombsStage());
        s.view->Bind(session);
        // Playing the stored solution to its end defuses the bomb in time, hence one defusal and
        // no explosion.
        for (const auto& m : session->StoredSolution()) {
            ASSERT_TRUE(session->TryMove(m.From, m.To));
            s.RunUntilIdle();
        }
        EXPECT_EQ(cues.log.Count(FeedbackCue::BombDefuse), 1);
        EXPECT_EQ(cues.log.Count(FeedbackCue::BombExplode), 0);
    }
    {
        RouterFixture cues;
        BoardViewScene s(&cues.router);
        auto session = SessionOf(Fixtures::BombsStage());
        s.view->Bind(session);
        // Three moves that leave container 0 alone: its bomb counts down and goes off.
        int made = 0;
        // TryMove both tests and makes a move, so the scan simply tries pairs until three have
        // succeeded. Starting both loops at 1 keeps container 0 out of them as source and as
        // destination.
        for (int from = 1; from < 5 && made < 3; ++from)
            for (int to = 1; to < 5 && made < 3; ++to)
                if (from != to && session->TryMove(from, to)) {
                    ++made;
                    s.RunUntilIdle();
                }
        // Guards the premise: with fewer than three legal moves found, the bomb would not go off
        // and the cue count would mean nothing.
        ASSERT_TRUE(session->HasExploded());
        EXPECT_EQ(cues.log.Count(FeedbackCue::BombExplode), 1);
        EXPECT_TRUE(s.view->Bottles()[0]->BombExplodedShown);
    }
}

TEST(BoardViewCues, NoCueAtAllWhenThePresentationDoesNotTimeThem) {
    RouterFixture cues;
    // Overrides the setting made by the fixture's constructor. The moves below are those that
    // raise CorrectPour and Unlock in the completing-pour test, so an empty log shows the board
    // holding back cues it would otherwise raise.
    cues.router.SetPresentationTimesCues(false);
    BoardViewScene s(&cues.router);
    auto session = SessionOf(Fixtures::LockedStage());
    s.view->Bind(session);
    session->TryMove(0, 3);
    s.RunUntilIdle();
    session->TryMove(2, 0);
    s.RunUntilIdle();
    EXPECT_TRUE(cues.log.cues.empty());
}

}  // namespace
}  // namespace Brimwell::View::Testing
