#include "game/hints/AsyncHintRunner.h"

#include <atomic>
#include <utility>

#include "core/Errors.h"
#include "game/hints/HintRequest.h"
#include "game/hints/HintService.h"
#include "game/session/PuzzleSession.h"
#include "game/threading/IMainThreadDispatcher.h"

namespace Brimwell::Gameplay {

struct AsyncHintRunner::Shared {
    // Changed only by atomic increments; wraps around harmlessly.
    std::atomic<std::uint32_t> generation{0};
    // Written on the main thread only.
    std::atomic<bool> busy{false};
};

struct AsyncHintRunner::Job {
    std::weak_ptr<PuzzleSession> session;
    HintRequest request;
    std::uint32_t ticket;
    ReadyCallback ready;
};

AsyncHintRunner::AsyncHintRunner(std::shared_ptr<HintService> hints, IMainThreadDispatcher* mainThread)
    : hints_(std::move(hints)),
      mainThread_(mainThread != nullptr ? mainThread : IMainThreadDispatcher::Current()),
      shared_(std::make_shared<Shared>()) {
    if (!hints_) throw ArgumentNullError("hints");
    if (mainThread_ == nullptr) {
        throw ArgumentNullError("mainThread", "No main-thread dispatcher was given and none is current on this thread.");
    }
    worker_ = std::thread([this] { WorkerLoop(); });
}

AsyncHintRunner::~AsyncHintRunner() {
    // Answers already posted hold only the shared state: this makes them drop themselves.
    shared_->generation.fetch_add(1);
    shared_->busy.store(false);
    std::deque<std::shared_ptr<Job>> pending;
    {
        const std::lock_guard<std::mutex> lock(queueLock_);
        stopping_ = true;
        pending.swap(queue_);
    }
    shutdown_.Cancel();
    queueSignal_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AsyncHintRunner::Request(const std::shared_ptr<PuzzleSession>& session, ReadyCallback ready) {
    if (!session) throw ArgumentNullError("session");
    auto job = std::make_shared<Job>(Job{session, hints_->CreateRequest(session.get()), 0, std::move(ready)});
    job->ticket = shared_->generation.fetch_add(1) + 1;
    shared_->busy.store(true);
    {
        const std::lock_guard<std::mutex> lock(queueLock_);
        queue_.push_back(std::move(job));
    }
    queueSignal_.notify_one();
}

void AsyncHintRunner::Cancel() {
    shared_->generation.fetch_add(1);
    shared_->busy.store(false);
}

bool AsyncHintRunner::IsBusy() const noexcept { return shared_->busy.load(); }

void AsyncHintRunner::WorkerLoop() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(queueLock_);
            queueSignal_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        RunJob(*job);
    }
}

void AsyncHintRunner::RunJob(Job& job) {
    HintResult result(HintKind::NotFound, Puzzle::Move(0, 0), 0, false, false, job.request.Current.ToString());
    // A request superseded before its turn would be dropped on arrival: its search is skipped, but its
    // answer still goes through the main thread so that the callback is released there.
    if (job.ticket == shared_->generation.load()) {
        try {
            result = hints_->Compute(job.request, shutdown_.Token());
        } catch (...) {
            // Any failure of the search is a NotFound for the request's board; the error is not reported.
        }
    }

    auto deliver = [shared = shared_, ticket = job.ticket, session = job.session, moveCount = job.request.MoveCount,
                    answer = std::move(result), ready = std::move(job.ready)]() {
        if (ticket != shared->generation.load()) return;
        shared->busy.store(false);
        const std::shared_ptr<PuzzleSession> live = session.lock();
        if (!live || live->MoveCount() != moveCount || !answer.IsFor(live->Board())) return;
        if (ready) ready(answer);
    };
    try {
        mainThread_->Post(std::move(deliver));
    } catch (...) {
        // A dispatcher that no longer takes work: the answer is lost with the frame loop.
    }
}

}  // namespace Brimwell::Gameplay
