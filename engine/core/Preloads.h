#pragma once
// Work started ahead of need on the shared thread pool, each piece under a key, its result handed over
// once to whoever asks for that key: start-up reads and parses the assets its scene names while the
// main thread opens the display, and the loaders take what is ready instead of loading again.
//
// The work must be free of GL, of logging and of other shared state; it answers everything the taker
// needs, errors included, and the taker reports them on its own thread. A key asked for that was
// never started, or whose work threw, answers nothing: the taker then loads the usual way (and meets
// the same error there, reported as usual). A result nobody takes lives until Clear.
//
// Threads: Start and Take from any thread; the work runs on the pool (inline when the pool is shut down).
#include "engine/core/ThreadPool.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Engine {

template <typename T>
class Preloads {
public:
    // Starts `work` under `key` unless work under that key is pending already; false then.
    bool Start(std::string key, std::function<T()> work) {
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
        {
            std::lock_guard lock(mutex_);
            if (pending_.count(key)) return false;
            pending_.emplace(std::move(key), task->get_future());
        }
        if (!ThreadPool::Shared().Run([task] { (*task)(); })) (*task)();
        return true;
    }

    // The result of the work under `key`, waiting for it to finish; nothing when none was started or
    // it threw. The key is free again afterwards.
    std::optional<T> Take(std::string_view key) {
        std::future<T> result;
        {
            std::lock_guard lock(mutex_);
            const auto it = pending_.find(key);
            if (it == pending_.end()) return std::nullopt;
            result = std::move(it->second);
            pending_.erase(it);
        }
        try {
            return result.get();
        } catch (...) {
            return std::nullopt;
        }
    }

    bool Pending(std::string_view key) const {
        std::lock_guard lock(mutex_);
        return pending_.find(key) != pending_.end();
    }

    // Drops every result not taken, waiting for work still running.
    void Clear() {
        std::map<std::string, std::future<T>, std::less<>> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(pending_);
        }
        for (auto& [key, result] : dropped)
            if (result.valid()) result.wait();
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::future<T>, std::less<>> pending_;
};

}  // namespace Brimwell::Engine
