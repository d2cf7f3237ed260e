// Replaces the global allocator of this test program so one test can make large allocations fail, the
// way a phone runs out of memory in the middle of a search.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "solver/PuzzleSolver.h"
#include "SolverTestSupport.h"

namespace {
std::atomic<std::size_t> failAbove{static_cast<std::size_t>(-1)};

void* Allocate(std::size_t size) {
    if (size > failAbove.load(std::memory_order_relaxed)) throw std::bad_alloc();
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
