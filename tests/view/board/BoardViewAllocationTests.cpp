// An idle board - glow pulses, frost, a bomb's idle flicker, the shelf bobbing - allocates nothing per
// frame once warm. Every allocation of this program's main thread is counted while a test asks; the
// frame loop's own bookkeeping, measured on a scene with nothing but a camera, is the baseline.
#include "view/board/BoardView.h"

#include "BoardViewScene.h"
#include "bench/BoardStage.h"
#include "engine/render/Camera.h"
#include "game/session/PuzzleSession.h"
#include "view/board/BottleView.h"
#include "view/board/HomeShelf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// The replacements pair malloc with free; the compiler cannot see that they replace the global pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
// Out of line, so a debugger can stop on exactly the counted allocations.
[[gnu::noinline]] void Count() { ++allocations; }
}  // namespace

void* operator new(std::size_t size) {
    if (counting) Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace Brimwell::View::Testing {
namespace {

long CountedFrames(Engine::FrameStepper& stepper, int frames) {
    allocations = 0;
    counting = true;
    stepper.Step(frames);
    counting = false;
    return allocations;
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
