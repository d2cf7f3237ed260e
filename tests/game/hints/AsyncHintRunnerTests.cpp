#include "game/hints/AsyncHintRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Errors.h"
#include "game/hints/HintService.h"
#include "game/session/PuzzleSession.h"
#include "tests/fixtures/StageFixtures.h"
#include "tests/game/hints/HintTestSupport.h"

namespace Brimwell::Gameplay {
namespace {

using HintTests::ManualDispatcher;
using HintTests::Play;
using HintTests::StartSession;

HintConfig UntimedConfig() {
    HintConfig config;
    config.solverMilliseconds = 0;
    return config;
}

// Holds every computation at its start until the test opens the gate (or the runner shuts down), so the
// test decides what happens while a search is running. Records the threads the computations ran on.
class GatedHintService : public HintService {
public:
    GatedHintService() : HintService(UntimedConfig()) {}

    HintResult Compute(const HintRequest& request, CancellationToken stop) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++entered_;
            threads_.push_back(std::this_thread::get_id());
            signal_.notify_all();
            while (!open_ && !stop.IsCancellationRequested()) {
                signal_.wait_for(lock, std::chrono::milliseconds(2));
            }
        }
        return HintService::Compute(request, stop);
    }

    void Open() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        signal_.notify_all();
    }

    // Waits until `count` computations have started; false after a generous bound.
    bool WaitEntered(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return signal_.wait_for(lock, std::chrono::seconds(60), [&] { return entered_ >= count; });
    }

    std::vector<std::thread::id> Threads() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable signal_;
    bool open_ = false;
    int entered_ = 0;
    std::vector<std::thread::id> threads_;
};

class ThrowingHintService : public HintService {
public:
    HintResult Compute(const HintRequest&, CancellationToken) override { throw std::runtime_error("search broke"); }
};

struct Delivery {
    std::optional<HintResult> result;
    int calls = 0;
    std::thread::id thread;

    AsyncHintRunner::ReadyCallback Callback() {
        return [this](const HintResult& hint) {
            result = hint;
            ++calls;
            thread = std::this_thread::get_id();
        };
    }
};

std::shared_ptr<PuzzleSession> SearchingSession() {
    Puzzle::StageDefinition stage = Fixtures::PlainStage();
    stage.solution.clear();
    return StartSession(stage);
}

TEST(AsyncHintRunnerTest, AnswerArrivesOnTheDrainingThread) {
    ManualDispatcher mainThread;
    auto hints = std::make_shared<GatedHintService>();
    hints->Open();
    AsyncHintRunner runner(hints, &mainThread);
    const auto session = SearchingSession();
    Delivery delivery;

    runner.Request(session, delivery.Callback());
    EXPECT_TRUE(runner.IsBusy());
    ASSERT_TRUE(mainThread.WaitForPosts(1));
    EXPECT_EQ(delivery.calls, 0);  // nothing runs until the main thread drains
    EXPECT_TRUE(runner.IsBusy());
    mainThread.Drain();

    ASSERT_EQ(delivery.calls, 1);
    EXPECT_EQ(delivery.thread, std::this_thread::get_id());
    ASSERT_EQ(hints->Threads().size(), 1u);
    EXPECT_NE(hints->Threads()[0], std::this_thread::get_id());
    EXPECT_EQ(delivery.result->Kind, HintKind::Move);
    EXPECT_TRUE(delivery.result->IsFor(session->Board()));
    EXPECT_TRUE(session->Check(delivery.result->Move.From, delivery.result->Move.To).IsValid());
    EXPECT_FALSE(runner.IsBusy());
}

TEST(AsyncHintRunnerTest, OnlyTheNewestOfTwoRequestsIsDelivered) {
    ManualDispatcher mainThread;
    auto hints = std::make_shared<GatedHintService>();
    AsyncHintRunner runner(hints, &mainThread);
    const auto session = SearchingSession();
    Delivery first;
    Delivery second;

    runner.Request(session, first.Callback());
    ASSERT_TRUE(hints->WaitEntered(1));  // the first search is running and will finish after the second request
    runner.Request(session, second.Callback());
    hints->Open();
    ASSERT_TRUE(mainThread.WaitForPosts(2));
    mainThread.Drain();

    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(runner.IsBusy());
}

TEST(AsyncHintRunnerTest, CancelDropsTheAnswer) {
    ManualDispatcher mainThread;
    auto hints = std::make_shared<GatedHintService>();
    AsyncHintRunner runner(hints, &mainThread);
    const auto session = SearchingSession();
    Delivery delivery;

    runner.Request(session, delivery.Callback());
    ASSERT_TRUE(hints->WaitEntered(1));
    runner.Cancel();
    EXPECT_FALSE(runner.IsBusy());
    hints->Open();
    ASSERT_TRUE(mainThread.WaitForPosts(1));
    mainThread.Drain();

    EXPECT_EQ(delivery.calls, 0);
    EXPECT_FALSE(runner.IsBusy());
}

// A pour or undo changes the move count; an extra bottle, or an undo and another pour, keep it but
// change the board; a play that ended is gone. Each makes the answer stale, and a stale newest answer still ends the busy state.
TEST(AsyncHintRunnerTest, ChangeBeforeDeliveryDropsTheAnswer) {
    struct Case {
        const char* what;
        std::function<void(std::shared_ptr<PuzzleSession>&)> change;
    };
    const Case cases[] = {
        {"a pour", [](std::shared_ptr<PuzzleSession>& s) { ASSERT_TRUE(Play(*s, "04")); }},
        {"an undo", [](std::shared_ptr<PuzzleSession>& s) { ASSERT_EQ(s->Undo(), UndoResult::Undone); }},
        {"an undo and another pour",
         [](std::shared_ptr<PuzzleSession>& s) {
             ASSERT_EQ(s->Undo(), UndoResult::Undone);
             ASSERT_TRUE(Play(*s, "04"));
         }},
        {"an extra bottle", [](std::shared_ptr<PuzzleSession>& s) { ASSERT_TRUE(s->AddExtraBottle()); }},
        {"the play ended", [](std::shared_ptr<PuzzleSession>& s) { s.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManualDispatcher mainThread;
        AsyncHintRunner runner(std::make_shared<HintService>(UntimedConfig()), &mainThread);
        auto session = SearchingSession();
        ASSERT_TRUE(Play(*session, "13"));
        Delivery delivery;

        runner.Request(session, delivery.Callback());
        ASSERT_TRUE(mainThread.WaitForPosts(1));
        c.change(session);
        mainThread.Drain();

        EXPECT_EQ(delivery.calls, 0);
        EXPECT_FALSE(runner.IsBusy());
    }
}

TEST(AsyncHintRunnerTest, FailedSearchDeliversNotFoundForTheBoard) {
    ManualDispatcher mainThread;
    AsyncHintRunner runner(std::make_shared<ThrowingHintService>(), &mainThread);
    const auto session = SearchingSession();
    Delivery delivery;

    runner.Request(session, delivery.Callback());
    ASSERT_TRUE(mainThread.WaitForPosts(1));
    mainThread.Drain();

    ASSERT_EQ(delivery.calls, 1);
    EXPECT_EQ(*delivery.result, HintResult(HintKind::NotFound, Puzzle::Move(0, 0), 0, false, false,
                                           session->Board().ToLayout().ToString()));
    EXPECT_FALSE(runner.IsBusy());
}

TEST(AsyncHintRunnerTest, NeedsADispatcherAndTheArguments) {
    auto hints = std::make_shared<HintService>();
    ASSERT_EQ(IMainThreadDispatcher::Current(), nullptr);
    try {
        AsyncHintRunner runner(hints, nullptr);
        FAIL() << "a runner without a dispatcher would deliver on its worker";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "mainThread");
    }
    try {
        AsyncHintRunner runner(nullptr, nullptr);
        FAIL() << "no error";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "hints");
    }

    // The dispatcher registered for the constructing thread stands in for a missing one.
    ManualDispatcher mainThread;
    IMainThreadDispatcher::SetCurrent(&mainThread);
    AsyncHintRunner runner(hints, nullptr);
    IMainThreadDispatcher::SetCurrent(nullptr);
    try {
        runner.Request(nullptr, {});
        FAIL() << "no error";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "session");
    }
    EXPECT_FALSE(runner.IsBusy());
    const auto session = SearchingSession();
    Delivery delivery;
    runner.Request(session, delivery.Callback());
    ASSERT_TRUE(mainThread.WaitForPosts(1));
    mainThread.Drain();
    EXPECT_EQ(delivery.calls, 1);
}

// Destroying the runner mid-search stops the search, joins the worker and leaves nothing in the
// dispatcher that would touch the runner or call back.
TEST(AsyncHintRunnerTest, ShutdownDuringASearchJoinsAndDeliversNothing) {
    ManualDispatcher mainThread;
    auto hints = std::make_shared<GatedHintService>();
    auto runner = std::make_unique<AsyncHintRunner>(hints, &mainThread);
    const auto session = SearchingSession();
    Delivery delivery;

    runner->Request(session, delivery.Callback());
    runner->Request(session, delivery.Callback());  // still queued at shutdown
    ASSERT_TRUE(hints->WaitEntered(1));
    runner.reset();
    mainThread.Drain();

    EXPECT_EQ(delivery.calls, 0);
    EXPECT_EQ(hints->Threads().size(), 1u);
}

// A search for the previous stage that finishes after the cache was cleared for the next one does not
// put its plan back; without the clear the same plan serves the next request.
TEST(AsyncHintRunnerTest, SearchFinishingAfterAClearDoesNotRefillTheCache) {
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "cleared" : "not cleared");
        ManualDispatcher mainThread;
        auto hints = std::make_shared<GatedHintService>();
        AsyncHintRunner runner(hints, &mainThread);
        const auto session = SearchingSession();
        Delivery delivery;

        runner.Request(session, delivery.Callback());
        ASSERT_TRUE(hints->WaitEntered(1));
        if (clear) hints->ClearCache();
        hints->Open();
        ASSERT_TRUE(mainThread.WaitForPosts(1));
        mainThread.Drain();
        ASSERT_EQ(delivery.calls, 1);
        ASSERT_EQ(hints->SearchCount(), 1u);

        EXPECT_EQ(hints->HintService::Compute(hints->CreateRequest(*session)).Kind, HintKind::Move);
        EXPECT_EQ(hints->SearchCount(), clear ? 2u : 1u);
    }
}

}  // namespace
}  // namespace Brimwell::Gameplay
