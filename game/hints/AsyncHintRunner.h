#pragma once
// Computes a hint without stalling the frame: the play is copied into a request on the calling (main)
// thread, HintService::Compute runs on the runner's own worker thread, and the answer comes back through
// the main-thread dispatcher, but only when nothing made it stale meanwhile: a newer request or a Cancel
// came after it, the play's move count changed, or the board is no longer the one the answer is for.
// This is the only work of the game that runs off the main thread.
//
// Threads: construct, Request, Cancel, IsBusy and destroy on the main thread; answers are delivered on
// the thread that drains the dispatcher. The worker reads only the request; the answer callback runs on
// the main thread, never on the worker.
//
// Ownership: the runner shares the hint service with its worker. The dispatcher must outlive the runner.
// Destroying the runner stops a running search, joins the worker, and drops every answer still on its
// way, including those already posted to the dispatcher (they hold no pointer into the runner). The play
// is held weakly: an answer for a play that is gone is dropped.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/CancellationToken.h"
#include "game/hints/HintResult.h"

namespace Brimwell::Gameplay {

class HintService;
class IMainThreadDispatcher;
class PuzzleSession;
struct HintRequest;

class AsyncHintRunner {
public:
    using ReadyCallback = std::function<void(const HintResult&)>;

    // `hints` is required (ArgumentNullError("hints")). A null `mainThread` means the dispatcher current
    // on the constructing thread; with none there either, ArgumentNullError("mainThread"): answers are
    // never delivered on the worker.
    AsyncHintRunner(std::shared_ptr<HintService> hints, IMainThreadDispatcher* mainThread = nullptr);
    ~AsyncHintRunner();

    AsyncHintRunner(const AsyncHintRunner&) = delete;
    AsyncHintRunner& operator=(const AsyncHintRunner&) = delete;

    // Starts a computation for `session` (never null: ArgumentNullError("session")) and calls `ready`
    // (may be empty) with the answer on the main thread, at most once. Does not look at IsBusy: the
    // caller does.
    void Request(const std::shared_ptr<PuzzleSession>& session, ReadyCallback ready);

    // Drops every answer still on its way; IsBusy is false at once.
    void Cancel();

    // A request is outstanding whose answer has been neither delivered nor dropped.
    bool IsBusy() const noexcept;

private:
    struct Shared;
    struct Job;

    void WorkerLoop();
    void RunJob(Job& job);

    std::shared_ptr<HintService> hints_;
    IMainThreadDispatcher* mainThread_;
    // Ticket counter and busy flag, shared with the deliveries posted to the dispatcher.
    std::shared_ptr<Shared> shared_;

    std::mutex queueLock_;
    std::condition_variable queueSignal_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    CancellationSource shutdown_;
    std::thread worker_;
};

}  // namespace Brimwell::Gameplay
