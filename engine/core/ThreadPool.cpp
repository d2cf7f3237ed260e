#include "engine/core/ThreadPool.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace Brimwell::Engine {

ThreadPool::ThreadPool(std::size_t threadCount) : threadCount_(std::max<std::size_t>(1, threadCount)) {
    workers_.reserve(threadCount_);
    for (std::size_t i = 0; i < threadCount_; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() { Shutdown(); }

namespace {

std::mutex& SharedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<ThreadPool>& SharedPool() {
    static std::unique_ptr<ThreadPool> pool;
    return pool;
}

// Pools that were shut down stay allocated (without threads), so a reference someone kept from
// Shared() refuses work instead of dangling.
std::vector<std::unique_ptr<ThreadPool>>& RetiredPools() {
    static std::vector<std::unique_ptr<ThreadPool>> pools;
    return pools;
}

}  // namespace

ThreadPool& ThreadPool::Shared() {
    std::lock_guard lock(SharedMutex());
    auto& pool = SharedPool();
    if (!pool || pool->IsShutDown()) {
        if (pool) RetiredPools().push_back(std::move(pool));
        const unsigned hardware = std::max(2u, std::thread::hardware_concurrency());
        pool = std::make_unique<ThreadPool>(std::min(4u, hardware - 1));
    }
    return *pool;
}

void ThreadPool::ShutdownShared() {
    ThreadPool* pool = nullptr;
    {
        std::lock_guard lock(SharedMutex());
        pool = SharedPool().get();
    }
    // Outside the lock: a task finishing now may still ask for the shared pool.
    if (pool) pool->Shutdown();
}

bool ThreadPool::Run(std::function<void()> task) {
    if (!task) return false;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
}

void ThreadPool::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    std::lock_guard joinLock(joinMutex_);
    for (auto& worker : workers_) {
        if (!worker.joinable()) continue;
        // A task shutting down its own pool cannot wait for itself; its worker ends after the task.
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach();
        else
            worker.join();
    }
}

bool ThreadPool::IsShutDown() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void ThreadPool::WorkerLoop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;  // stopping and nothing left
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("[Engine] A background task threw: ") + e.what());
        } catch (...) {
            Log::Error("[Engine] A background task threw an unknown exception.");
        }
    }
}

}  // namespace Brimwell::Engine
