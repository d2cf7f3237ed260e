// Replaces the global allocator of this test program so one test can make large allocations fail, the
// way a phone runs out of memory in the middle of a search.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>

#include "solver/PuzzleSolver.h"
#include "solver/StateSpaceExplorer.h"
#include "SolverTestSupport.h"

namespace {
std::atomic<std::size_t> failAbove{static_cast<std::size_t>(-1)};
// When set, the allocation of exactly `failSize` bytes that brings `failCountdown` to 0 fails: a request
// that fails in the middle of a group of equal-sized growths.
std::atomic<std::size_t> failSize{0};
std::atomic<int> failCountdown{0};
// While set, every allocation's size is remembered, so a test can find out what a run allocates last.
std::atomic<bool> recording{false};
std::atomic<std::size_t> lastSize{0};

void* Allocate(std::size_t size) {
    if (recording.load(std::memory_order_relaxed)) lastSize = size;
    if (size > failAbove.load(std::memory_order_relaxed)) throw std::bad_alloc();
    if (size == failSize.load(std::memory_order_relaxed) && failCountdown.fetch_sub(1) == 1) {
        failSize = 0;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace Brimwell::Solver;
using namespace SolverTestSupport;

TEST(PuzzleSolver, RunningOutOfMemoryIsALimitNotACrash) {
    const auto hopeless = Layout("7558,6010,4571,1833,0622,7244,7083,6254,8360,,,", 4);
    PuzzleSolver solver;
    failAbove = 1u << 20;  // the table outgrows a megabyte after a few tens of thousands of states
    const auto result = solver.Solve(hopeless, SolverOptions::Optimal(2000000));
    failAbove = static_cast<std::size_t>(-1);
    EXPECT_EQ(result.Status(), SolveStatus::LimitReached);
    EXPECT_GT(result.StoredStates(), 4096);
    EXPECT_TRUE(result.Moves().empty());

    // The same instance serves the next search normally.
    const auto next = solver.Solve(Layout("0011,1100,,", 4));
    EXPECT_TRUE(next.IsSolved());
    EXPECT_EQ(next.Moves().size(), 3u);
}

// The four per-node arrays grow together. When one of them cannot, the others must not be left larger,
// or the next search on the same instance writes past the short one (AddressSanitizer sees it).
TEST(PuzzleSolver, NodeArraysFailingToGrowHalfwayStayUsable) {
    const auto hopeless = Layout("7558,6010,4571,1833,0622,7244,7083,6254,8360,,,", 4);
    PuzzleSolver solver;
    // The first growth of the node arrays takes them from 1024 to 2048 entries: 8192 bytes for each int
    // array. Let the first of them succeed and the second fail.
    failCountdown = 2;
    failSize = 2048 * sizeof(int);
    const auto failed = solver.Solve(hopeless, SolverOptions::Optimal(5000));
    failSize = 0;
    EXPECT_EQ(failed.Status(), SolveStatus::LimitReached);
    EXPECT_EQ(failed.StoredStates(), 1024);  // stopped by the failed growth, long before 5000 expansions

    const auto next = solver.Solve(hopeless, SolverOptions::Optimal(5000));
    EXPECT_EQ(next.Status(), SolveStatus::LimitReached);
    EXPECT_GT(next.StoredStates(), 2048);
    EXPECT_EQ(solver.Solve(Layout("0123,1230,2301,3012,,", 4)).Moves().size(), 13u);
}

// Out of memory at any point of an enumeration gives an incomplete space whose rows still read, never
// an error. The last allocation of a run stopped by its state limit is the one that completes the edge
// rows; make exactly that one fail.
TEST(StateSpaceExplorer, RunningOutOfMemoryAtTheEndIsAnIncompleteSpace) {
    const auto layout = Layout("7558,6010,4571,1833,0622,7244,7083,6254,8360,,,", 4);
    recording = true;
    const int reference = StateSpaceExplorer::Explore(layout, 6000).StateCount();
    recording = false;
    ASSERT_GT(reference, 6000);
    const std::size_t size = lastSize;

    // An identical run counts the allocations of that size (the countdown never reaches the failing one).
    constexpr int Never = 1 << 30;
    failCountdown = Never;
    failSize = size;
    (void)StateSpaceExplorer::Explore(layout, 6000);
    failSize = 0;
    const int ofThatSize = Never - failCountdown.load();
    ASSERT_GT(ofThatSize, 0);

    failCountdown = ofThatSize;
    failSize = size;
    std::optional<StateSpace> space;
    EXPECT_NO_THROW(space.emplace(StateSpaceExplorer::Explore(layout, 6000)));
    failSize = 0;
    ASSERT_TRUE(space.has_value());
    EXPECT_FALSE(space->IsComplete());
    EXPECT_TRUE(space->Distance().empty());
    for (int s = 0; s < space->StateCount(); ++s) {
        ASSERT_LE(space->FirstEdge(s), space->EndEdge(s));
        ASSERT_LE(space->EndEdge(s), space->EdgeCount());
    }
}
