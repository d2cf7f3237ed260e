#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"
#include "game/GameServices.h"
#include "game/hints/HintService.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/IBoardView.h"
#include "view/board/BoardView.h"
#include "view/board/BottleView.h"
#include "view/screens/TutorialHand.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Brimwell;
using namespace Brimwell::View;
using View::Testing::ScreenHarness;

namespace {

// The board of the running stage with the hand above it, as the view root stands them up.
struct Lesson {
    Lesson() {
        board = &h.ui.scene.CreateObject("Board").Add<BoardView>();
        board->Initialize(h.art, h.ui.camera, &h.services->Feedback());
        hand = &h.AddScreen<TutorialHand>("Tutorial");
    }

    std::shared_ptr<Gameplay::PuzzleSession> Play(int stageId) {
        auto play = h.StartStage(stageId);
        board->Bind(play);
        hand->Follow(play, board, h.ui.camera);
        h.Frame();
        return play;
    }

    bool HandShown() const { return hand->IsShown() && hand->Hand()->Object().IsActiveInTree(); }
    Engine::Vec2 HandPixel() const { return h.ui.canvas->WorldToScreen(hand->Hand()->Transform().Position()); }
    // The middle of the bottle's base on screen, and its height there.
    Engine::Vec2 BottleBase(int index) const {
        return h.ui.camera->WorldToScreen(board->Bottles()[static_cast<std::size_t>(index)]->Visual().Transform().Position()).XY();
    }
    float BottleHeight(int index) const {
        const BottleView& bottle = *board->Bottles()[static_cast<std::size_t>(index)];
        const Engine::Vec3 top = bottle.Visual().Transform().LocalToWorld({0, h.art->bottle.Height(bottle.Capacity), 0});
        return h.ui.camera->WorldToScreen(top).y - BottleBase(index).y;
    }
    // The fingertip rests on the bottle: over its middle, a little above half its height.
    void ExpectOver(int index, float tolerance = 1.0f) const {
        const Engine::Vec2 tip = HandPixel();
        const Engine::Vec2 base = BottleBase(index);
        const float height = BottleHeight(index);
        EXPECT_NEAR(tip.x, base.x, tolerance) << "bottle " << index;
        EXPECT_GT(tip.y, base.y + 0.5f * height) << "bottle " << index;
        EXPECT_LT(tip.y, base.y + 0.7f * height) << "bottle " << index;
    }
    void WaitForPours() {
        for (int i = 0; i < 180 && board->IsBusy(); ++i) h.Frame();
        ASSERT_FALSE(board->IsBusy());
        h.Frame();
    }
    Gameplay::PuzzleSession& Session() const { return *h.services->Flow().Session(); }

    ScreenHarness h;
    BoardView* board = nullptr;
    TutorialHand* hand = nullptr;
};

float ZAngle(const Engine::Transform& t) {
    const Engine::Quat q = t.LocalRotation();
    return 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f;
}

// The first move (in container order) the player can tap that leaves the stored solution.
Puzzle::Move OffTheSolution(const Gameplay::PuzzleSession& play) {
    const int n = play.Board().ContainerCount();
    for (int from = 0; from < n; ++from) {
        for (int to = 0; to < n; ++to) {
            if (from != to && play.CanTapMove(from, to) && Puzzle::Move(from, to) != play.NextStoredSolutionMove()) {
                return {from, to};
            }
        }
    }
    return {-1, -1};
}

}  // namespace

TEST(TutorialHand, PointsAtTheSourceAtOnceThenGlidesToTheDestination) {
    Lesson s;
    auto play = s.Play(1);
    ASSERT_TRUE(s.hand->IsShown());
    const Puzzle::Move first = play->NextStoredSolutionMove();
    ASSERT_GE(first.From, 0);
    EXPECT_EQ(s.hand->PointingAt(), first.From);
    EXPECT_TRUE(s.HandShown());
    s.ExpectOver(first.From);

    // Selecting the source sends the hand on to the destination, gliding there rather than jumping.
    play->Tap(first.From);
    const float start = s.HandPixel().x;
    s.h.Frame(2);
    EXPECT_EQ(s.hand->PointingAt(), first.To);
    const float afterTwoFrames = s.HandPixel().x;
    const float whole = s.BottleBase(first.To).x - start;
    ASSERT_GT(std::fabs(whole), 50.0f);
    const float share = (afterTwoFrames - start) / whole;
    EXPECT_GT(share, 0.1f);
    EXPECT_LT(share, 0.5f);
    s.h.Seconds(1.0f);
    s.ExpectOver(first.To);

    // Deselecting returns it to the source.
    play->Tap(first.From);
    s.h.Seconds(1.0f);
    EXPECT_EQ(s.hand->PointingAt(), first.From);
    s.ExpectOver(first.From);
}

TEST(TutorialHand, HidesWhilePouringAndWhilePausedAndLeavesWhenSolved) {
    Lesson s;
    auto play = s.Play(1);
    bool hiddenDuringEveryPour = true;
    int moves = 0;
    while (!play->IsSolved()) {
        const Puzzle::Move next = play->NextStoredSolutionMove();
        ASSERT_GE(next.From, 0);
        ASSERT_EQ(s.hand->PointingAt(), next.From) << "move " << moves;
        ASSERT_TRUE(s.HandShown());
        play->Tap(next.From);
        s.h.Frame();
        ASSERT_EQ(s.hand->PointingAt(), next.To);
        play->Tap(next.To);
        s.h.Frame();
        if (play->IsSolved()) break;
        hiddenDuringEveryPour = hiddenDuringEveryPour && s.board->IsBusy() && !s.HandShown() && s.hand->PointingAt() == -1;
        s.WaitForPours();
        s.h.Seconds(0.6f);
        s.ExpectOver(play->NextStoredSolutionMove().From);

        if (++moves == 2) {
            s.h.services->Flow().Pause();
            s.h.Frame();
            EXPECT_FALSE(s.HandShown());
            EXPECT_TRUE(s.hand->IsShown());
            EXPECT_EQ(s.hand->PointingAt(), -1);
            s.h.services->Flow().Resume();
            s.h.Frame();
            EXPECT_TRUE(s.HandShown());
        }
    }
    EXPECT_TRUE(hiddenDuringEveryPour);
    EXPECT_FALSE(s.hand->IsShown());
    EXPECT_EQ(s.hand->PointingAt(), -1);
}

TEST(TutorialHand, OnlyStageOneOfAPlayerWhoHasCompletedNothingNeedsIt) {
    Lesson s;
    s.Play(2);
    EXPECT_FALSE(s.hand->IsShown());
    EXPECT_FALSE(s.hand->IsNeeded(nullptr));

    // Leaving stage 1 unsolved and starting it again brings the hand back.
    s.Play(1);
    EXPECT_TRUE(s.hand->IsShown());
    s.hand->Stop();
    EXPECT_FALSE(s.hand->IsShown());
    EXPECT_EQ(s.hand->PointingAt(), -1);
    s.Play(1);
    EXPECT_TRUE(s.hand->IsShown());

    // A replay after any completion shows nothing.
    s.h.services->Store().Data().statistics.stagesCompleted = 1;
    s.Play(1);
    EXPECT_FALSE(s.hand->IsShown());
    s.h.Frame(10);
    EXPECT_FALSE(s.hand->IsShown());
}

TEST(TutorialHand, OffTheSolutionItShowsTheSolversMoveForThePositionOnScreen) {
    Lesson s;
    auto play = s.Play(1);
    Gameplay::HintService& hints = s.h.services->Hints();

    const Puzzle::Move stray = OffTheSolution(*play);
    ASSERT_GE(stray.From, 0);
    ASSERT_TRUE(play->TryMove(stray.From, stray.To));
    ASSERT_FALSE(play->IsOnStoredSolution());
    s.WaitForPours();
    const Puzzle::Move afterStray = s.hand->NextMove();
    ASSERT_GE(afterStray.From, 0);
    EXPECT_TRUE(play->CanTapMove(afterStray.From, afterStray.To));
    EXPECT_EQ(s.hand->PointingAt(), afterStray.From);

    // Frames on one position do not search again.
    const auto searches = hints.SearchCount();
    s.h.Frame(30);
    EXPECT_EQ(hints.SearchCount(), searches);

    // Follow the solver one move, then take it back: the pour count stays where it was, yet the hand
    // shows the move of the position on screen again, not the one of the position undone.
    ASSERT_TRUE(play->TryMove(afterStray.From, afterStray.To));
    s.WaitForPours();
    const Puzzle::Move later = s.hand->NextMove();
    ASSERT_NE(later, afterStray);
    const int pours = play->TotalPours();
    play->GrantBonusUndos(2);
    ASSERT_EQ(play->Undo(), Gameplay::UndoResult::Undone);
    ASSERT_EQ(play->TotalPours(), pours);
    s.WaitForPours();
    EXPECT_EQ(s.hand->NextMove(), afterStray);
    EXPECT_EQ(s.hand->PointingAt(), afterStray.From);

    // Back on the stored solution after undoing the stray pour, the stored move shows again.
    ASSERT_EQ(play->Undo(), Gameplay::UndoResult::Undone);
    s.WaitForPours();
    ASSERT_TRUE(play->IsOnStoredSolution());
    EXPECT_EQ(s.hand->NextMove(), play->NextStoredSolutionMove());
}

TEST(TutorialHand, TapsEveryPeriodTiltedTheSameWay) {
    Lesson s;
    s.Play(1);
    const Engine::Transform& t = s.hand->Hand()->Transform();
    float smallest = 1;
    int resting = 0;
    const int frames = 66 * 3;  // three periods of 1.1 s
    for (int i = 0; i < frames; ++i) {
        s.h.Frame();
        const float scale = t.LocalScale().x;
        smallest = std::fmin(smallest, scale);
        if (scale == 1.0f) ++resting;
        ASSERT_NEAR(ZAngle(t), TutorialHand::TiltDegrees, 0.01f);
    }
    EXPECT_NEAR(smallest, 1 - TutorialHand::TapDepth, 0.005f);
    // The press takes the first quarter of each period; the hand rests for the other three.
    EXPECT_NEAR(static_cast<float>(resting) / frames, 0.75f, 0.03f);
}
