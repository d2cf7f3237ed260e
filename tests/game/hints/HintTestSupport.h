#pragma once
// Shared pieces of the hint tests: stage records built for a case, sessions on them, and the main-thread
// queue that the test thread drains itself.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/session/PuzzleSession.h"
#include "game/threading/IMainThreadDispatcher.h"
#include "puzzle/Move.h"
#include "puzzle/StageDefinition.h"

namespace Brimwell::Gameplay::HintTests {

// A session on its own copy of `stage`.
inline std::shared_ptr<PuzzleSession> StartSession(const Puzzle::StageDefinition& stage) {
    return std::make_shared<PuzzleSession>(std::make_shared<Puzzle::StageDefinition>(stage.Clone()));
}

// A stage with no mechanic and no stored solution on `layout`.
inline Puzzle::StageDefinition PlainRecord(const std::string& layout, int capacity, int containers, int extraBottles) {
    Puzzle::StageDefinition stage;
    stage.id = 77;
    stage.capacity = capacity;
    stage.containerCount = containers;
    stage.layout = layout;
    stage.maxExtraBottles = extraBottles;
    return stage;
}

// Plays `moves` ("13 04": source and destination digits) through the session; false when one is refused.
inline bool Play(PuzzleSession& session, const std::string& moves) {
    for (std::size_t i = 0; i + 1 < moves.size(); ++i) {
        if (moves[i] == ' ') continue;
        if (!session.TryMove(moves[i] - '0', moves[i + 1] - '0')) return false;
        ++i;
    }
    return true;
}

// The main thread's queue as the test thread sees it: the worker posts, the test drains.
class ManualDispatcher final : public IMainThreadDispatcher {
public:
    void Post(std::function<void()> action) override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(action));
            ++posted_;
        }
        signal_.notify_all();
    }

    // Waits until `total` actions were posted since the start; false when that took longer than a
    // generous bound (a hung worker fails the test instead of hanging it).
    bool WaitForPosts(std::size_t total) {
        std::unique_lock<std::mutex> lock(mutex_);
        return signal_.wait_for(lock, std::chrono::seconds(60), [&] { return posted_ >= total; });
    }

    // Runs every queued action on the calling thread; the number run.
    std::size_t Drain() {
        std::deque<std::function<void()>> ready;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ready.swap(queue_);
        }
        for (auto& action : ready) action();
        return ready.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable signal_;
    std::deque<std::function<void()>> queue_;
    std::size_t posted_ = 0;
};

}  // namespace Brimwell::Gameplay::HintTests
