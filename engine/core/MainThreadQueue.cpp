/*
 * Collects tasks under a mutex and runs them in posting order on the thread that calls Drain.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Brimwell::Engine {

MainThreadQueue& MainThreadQueue::Shared() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        // Covers the swap alone: tasks run unlocked, so one may call Post without deadlock.
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& task : batch) {
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("[Engine] A main-thread task threw: ") + e.what());
        } catch (...) {
            Log::Error("[Engine] A main-thread task threw an unknown exception.");
        }
    }
    // Tasks that threw are counted too.
    return batch.size();
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::Clear() {
    // Declared before the lock and so destroyed after the unlock: destructors of captured objects
    // may use this queue.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
}

}  // namespace Brimwell::Engine
