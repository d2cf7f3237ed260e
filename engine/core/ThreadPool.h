#pragma once
// A small fixed pool of worker threads for background work (the hint search). Tasks run in the order
// queued. Shutdown stops taking new tasks, lets the workers finish everything already queued and joins
// them; the destructor shuts down. A task that throws is logged and the worker carries on.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Brimwell::Engine {

class ThreadPool {
public:
    // threadCount 0 means one thread.
    explicit ThreadPool(std::size_t threadCount);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process-wide pool, started on first use; the app shuts it down at teardown, and the next use
    // starts a fresh one. A reference to a pool that was shut down stays valid and refuses work.
    static ThreadPool& Shared();
    static void ShutdownShared();

    // Queues a task; false (and nothing queued) once shut down.
    bool Run(std::function<void()> task);
    void Shutdown();
    bool IsShutDown() const;
    std::size_t ThreadCount() const noexcept { return threadCount_; }

private:
    void WorkerLoop();

    std::size_t threadCount_;
    mutable std::mutex mutex_;
    std::mutex joinMutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace Brimwell::Engine
