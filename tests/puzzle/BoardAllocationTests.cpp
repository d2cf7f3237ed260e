// The pour checks and board queries run inside every tap and in the solver's and analyser's loops, so
// they must not touch the heap. This program counts global allocations while a scope is watching.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/LayoutCodec.h"
#include "puzzle/PourRules.h"

namespace {
std::atomic<bool> watching{false};
std::atomic<long> allocations{0};
}  // namespace

// The replacements pair malloc with free on purpose; the compiler cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (watching.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace Brimwell::Puzzle {
namespace {

class AllocationWatch {
public:
    AllocationWatch() {
        allocations = 0;
        watching = true;
    }
    ~AllocationWatch() { watching = false; }
    long Count() const { return allocations.load(); }
};

TEST(BoardAllocations, QueriesChecksAndPoursAllocateNothing) {
    Board board(LayoutCodec::Parse("0120,1201,2012,,", 4));
    std::vector<Move> moves;
    moves.reserve(PuzzleLayout::MaxContainers * PuzzleLayout::MaxContainers);
    long sink = 0;
    std::vector<PourRecord> history;
    history.reserve(64);

    AllocationWatch watch;
    for (int round = 0; round < 50; ++round) {
        for (int c = 0; c < board.ContainerCount(); ++c) {
            sink += board.GetFill(c) + board.GetUnit(c, 0) + board.GetTopColor(c) + board.GetTopRunLength(c);
            sink += board.IsEmpty(c) + board.IsFull(c) + board.IsMonochrome(c) + board.IsComplete(c);
        }
        for (int from = -1; from <= board.ContainerCount(); ++from) {
            for (int to = -1; to <= board.ContainerCount(); ++to) {
                sink += static_cast<long>(board.CheckPour(from, to).Amount);
                sink += static_cast<long>(PourRules::Evaluate(board, from, to).Failure);
                if (board.CheckPour(from, to).IsValid()) sink += PourRules::IsPointless(board, from, to);
            }
        }
        sink += board.IsSolved() + board.HasProductiveMove();
        board.GetLegalMoves(moves, round % 2 == 0);
        PourRecord record;
        if (!moves.empty() && board.TryPour(moves[0].From, moves[0].To, record)) history.push_back(record);
        sink += board.TryPour(0, 0, record);
        if (history.size() > 8) {
            board.Revert(history.back());
            history.pop_back();
        }
    }
    // The board keeps room for one extra container, so the first one needs no regrowth either.
    board.AddEmptyContainer();
    EXPECT_EQ(watch.Count(), 0);
    EXPECT_NE(sink, 0);
}

TEST(BoardAllocations, TheWatchSeesAnAllocation) {
    AllocationWatch watch;
    std::vector<int>* grown = new std::vector<int>(4);
    delete grown;
    EXPECT_GT(watch.Count(), 0);
}

}  // namespace
}  // namespace Brimwell::Puzzle
