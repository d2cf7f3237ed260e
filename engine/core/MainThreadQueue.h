#pragma once
// Work handed to the main thread: any thread may Post; the frame loop drains the queue once per frame
// (after the frame pass). A task posted while the queue drains runs in the next drain, so a task that
// posts again cannot stall the frame. A task that throws is logged and the rest still run.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Brimwell::Engine {

class MainThreadQueue {
public:
    // The queue the frame loop drains.
    static MainThreadQueue& Shared();

    void Post(std::function<void()> task);
    // Runs every task posted before the call; answers how many ran.
    std::size_t Drain();
    std::size_t PendingCount() const;
    // Drops pending tasks without running them (teardown).
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace Brimwell::Engine
