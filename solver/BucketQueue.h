#pragma once
// The solver's open list: a priority queue over small non-negative integer priorities with one bucket
// per priority. Push and pop are constant time apart from growth; within one priority the last value
// pushed comes out first, which keeps the search diving along the states it generated most recently.
//
// Owned by one PuzzleSolver and cleared at the start of every search; Clear keeps the bucket arrays, so
// they grow once and are reused. Not safe for concurrent use.
#include <climits>
#include <cstddef>
#include <vector>

namespace Brimwell::Solver {

class BucketQueue {
public:
    BucketQueue();

    // A negative priority raises an out-of-range error naming "priority".
    void Push(int priority, int value);
    // The lowest priority's most recent value; false with both outputs 0 when empty.
    bool TryPop(int& priority, int& value) noexcept;
    void Clear() noexcept;
    int Count() const noexcept { return count_; }
    // Number of priority slots (starts at 64, doubles to fit the highest priority pushed).
    size_t PrioritySlots() const noexcept { return counts_.size(); }
    // Bytes held by the buckets and their counts.
    long long ApproximateBytes() const noexcept;

private:
    std::vector<std::vector<int>> buckets_;
    std::vector<int> counts_;
    int minimum_ = INT_MAX;
    int count_ = 0;
};

}  // namespace Brimwell::Solver
