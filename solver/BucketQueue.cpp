/*
 * Each bucket is a vector used as a stack whose live length is kept in counts_, not in the
 * vector's own size, so popped or cleared slots stay allocated for later pushes. minimum_ is a
 * lower bound on the lowest occupied priority: a push can lower it, and a pop walks it up past
 * empty buckets.
 */
#include "solver/BucketQueue.h"

#include "core/Errors.h"

namespace Brimwell::Solver {

BucketQueue::BucketQueue() : buckets_(64), counts_(64, 0) {}

void BucketQueue::Push(int priority, int value) {
    if (priority < 0) throw ArgumentOutOfRangeError("priority");
    const size_t p = static_cast<size_t>(priority);
    if (p >= counts_.size()) {
        // Doubles until p is a valid index: priority 64 gives 128 slots, priority 200 gives 256.
        size_t slots = counts_.size();
        while (slots <= p) slots *= 2;
        buckets_.resize(slots);
        counts_.resize(slots, 0);
    }
    std::vector<int>& bucket = buckets_[p];
    const size_t used = static_cast<size_t>(counts_[p]);
    if (used == bucket.size()) bucket.resize(bucket.empty() ? 32 : bucket.size() * 2);
    bucket[used] = value;
    ++counts_[p];
    if (priority < minimum_) minimum_ = priority;
    ++count_;
}

bool BucketQueue::TryPop(int& priority, int& value) noexcept {
    // This return also protects the scan below, which has no bound of its own and stops only at a
    // non-zero count.
    if (count_ == 0) {
        priority = 0;
        value = 0;
        return false;
    }
    while (counts_[static_cast<size_t>(minimum_)] == 0) ++minimum_;
    const size_t p = static_cast<size_t>(minimum_);
    priority = minimum_;
    value = buckets_[p][static_cast<size_t>(--counts_[p])];
    --count_;
    return true;
}

void BucketQueue::Clear() noexcept {
    for (int& c : counts_) c = 0;
    minimum_ = INT_MAX;
    count_ = 0;
}

long long BucketQueue::ApproximateBytes() const noexcept {
    long long bytes = static_cast<long long>(counts_.size()) * static_cast<long long>(sizeof(int) + sizeof(std::vector<int>));
    for (const auto& bucket : buckets_) bytes += static_cast<long long>(bucket.size() * sizeof(int));
    return bytes;
}

}  // namespace Brimwell::Solver
