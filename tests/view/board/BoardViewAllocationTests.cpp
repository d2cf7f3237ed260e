// An idle board - glow pulses, frost, a bomb's idle flicker, the shelf bobbing - allocates nothing per
// frame once warm. The frame loop's own bookkeeping, measured on a scene with nothing but a camera, is
// the baseline.
#include "view/board/BoardView.h"

#include "../AllocationCount.h"
#include "BoardViewScene.h"
#include "bench/BoardStage.h"
#include "engine/render/Camera.h"
#include "game/session/PuzzleSession.h"
#include "view/board/BottleView.h"
#include "view/board/HomeShelf.h"

#include <gtest/gtest.h>

namespace Brimwell::View::Testing {
namespace {

long CountedFrames(Engine::FrameStepper& stepper, int frames) {
    StartCountingThisThread();
    stepper.Step(frames);
    return StopCountingThisThread();
}

TEST(BoardViewAllocation, AnIdleBoardAllocatesNothingPerFrame) {
    BoardViewScene s;
    s.view->SetInsets(1.475f, 2.0625f);
    auto session = SessionOf(Bench::BoardStage(24));
    s.view->Bind(session);
    HomeShelf& shelf = s.scene.CreateObject("HomeShelf").Add<HomeShelf>();
    shelf.Build(GameArt(), s.camera);
    // Mechanics on show: the frost and the bomb animate every frame.
    ASSERT_GT(s.view->Bottles()[21]->FrozenShown, 0);
    ASSERT_TRUE(s.view->Bottles()[4]->BombPendingShown());
    ASSERT_TRUE(s.view->Bottles()[0]->CompleteShown());
    // Warm up with a pour and its return, so every lazily made part and cache exists.
    ASSERT_TRUE(session->TryMove(1, 23));
    s.RunUntilIdle();
    s.Run(1);

    const long board = CountedFrames(s.stepper, 600);

    BottleScene empty;
    empty.scene.CreateObject("Camera").Add<Engine::Camera>();
    empty.stepper.Step(5);
    const long loop = CountedFrames(empty.stepper, 600);
    EXPECT_EQ(board, loop);
}

}  // namespace
}  // namespace Brimwell::View::Testing
