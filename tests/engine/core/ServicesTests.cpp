/*
 * Exercises the main-thread queue, worker pool, random source, log capture and frame time through
 * their public calls. A task that throws is noticed through a LogCapture, which has to exist
 * before the task runs. Random, Time and the shared pool are reached through static calls, so the
 * random and time tests first install a known seed or clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/ThreadPool.h"
#include "engine/core/Time.h"

using namespace Brimwell::Engine;

TEST(MainThreadQueue, RunsPostsFromAnyThreadOnTheDrainingThreadOnce) {
    MainThreadQueue queue;
    const auto mainId = std::this_thread::get_id();
    // Needs no lock although four threads post, because the tasks that append to it run inside
    // Drain on this thread, after the joins.
    std::vector<int> ran;
    std::atomic<int> otherThreads{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i)
                queue.Post([&, t, i] {
                    if (std::this_thread::get_id() != mainId) ++otherThreads;
                    ran.push_back(t * 100 + i);
                });
        });
    for (auto& p : posters) p.join();
    // Drain returns the number of tasks it ran: 4 threads times 25 posts gives 100. The second
    // Drain below returns 0, so no task stays queued after running.
    EXPECT_EQ(queue.Drain(), 100u);
    EXPECT_EQ(ran.size(), 100u);
    EXPECT_EQ(otherThreads.load(), 0);
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueue, RepostsWaitForTheNextDrainAndFailuresAreContained) {
    MainThreadQueue queue;
    LogCapture log;
    int count = 0;
    // The lambda captures itself by reference, so each run can queue another run. If Drain also
    // ran tasks added while it was draining, this test would never end.
    std::function<void()> again = [&] {
        ++count;
        queue.Post(again);
    };
    queue.Post([] { throw std::runtime_error("bad task"); });
    queue.Post(again);
    // The throwing task counts as run and does not stop the one behind it, hence 2.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad task"));
    queue.Drain();
    EXPECT_EQ(count, 2);
    // The second drain queued a third run; Clear drops it, so the last Drain finds nothing.
    queue.Clear();
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(ThreadPool, RunsTasksOffTheCallerAndFinishesTheQueueOnShutdown) {
    LogCapture log;
    std::atomic<int> done{0};
    std::atomic<bool> onCaller{false};
    const auto caller = std::this_thread::get_id();
    {
        ThreadPool pool(2);
        EXPECT_EQ(pool.ThreadCount(), 2u);
        // The exception must stay inside the worker: the 50 tasks queued after it still have to
        // finish on the two threads.
        pool.Run([] { throw std::runtime_error("worker fault"); });
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(pool.Run([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                if (std::this_thread::get_id() == caller) onCaller = true;
                ++done;
            }));
        pool.Shutdown();  // waits for every queued task
        EXPECT_EQ(done.load(), 50);
        // After Shutdown, Run returns false and drops the task, so done stays at 50 even once the
        // pool is destroyed.
        EXPECT_FALSE(pool.Run([&] { ++done; }));
        pool.Shutdown();
    }
    EXPECT_EQ(done.load(), 50);
    EXPECT_FALSE(onCaller.load());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "worker fault"));
}

TEST(ThreadPool, SharedPoolRestartsAfterShutdown) {
    std::atomic<int> done{0};
    ThreadPool::Shared().Run([&] { ++done; });
    ThreadPool::ShutdownShared();
    EXPECT_EQ(done.load(), 1);
    ThreadPool::Shared().Run([&] { ++done; });
    ThreadPool::ShutdownShared();
    EXPECT_EQ(done.load(), 2);
}

TEST(Random, SeededSequencesRepeatAndRangesHoldTheirEnds) {
    Random::Seed(42);
    const float first = Random::Value();
    const int firstInt = Random::Range(0, 1000);
    // The same seed repeats the results only when the draws come in the same order, here Value and
    // then Range.
    Random::Seed(42);
    EXPECT_EQ(Random::Value(), first);
    EXPECT_EQ(Random::Range(0, 1000), firstInt);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);  // the upper end is excluded
        seen.insert(v);
        const float f = Random::Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        const float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // With 2000 draws over five values, a missing one points to a wrong range rather than bad
    // luck.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(7, 7), 7);
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(Random::Range(7, 3), 7);
    // The width of this range is 4294967295, which does not fit in an int, so the span cannot be
    // computed in plain int arithmetic.
    const int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Log, CaptureRecordsLevelsAndContextAndNests) {
    LogCapture outer;
    Log::Info("[Tag] one");
    {
        LogCapture inner;
        Log::Warning("[Tag] two");
        EXPECT_EQ(inner.Count(), 1u);
        EXPECT_TRUE(inner.Contains(LogLevel::Warning, "two"));
        EXPECT_FALSE(inner.Contains(LogLevel::Error, "two"));
    }
    Log::Error("[Tag] three");
    // The inner capture took "two" for itself while it lived, so the outer one holds just "one"
    // and "three".
    ASSERT_EQ(outer.Count(), 2u);
    EXPECT_EQ(outer.Entries()[1].text, "[Tag] three");
    EXPECT_EQ(outer.Count(LogLevel::Info), 1u);
}

TEST(Time, DeltaAndTimeFollowAnInjectedClock) {
    auto clock = std::make_shared<ManualFrameClock>();
    clock->Advance(100);  // an arbitrary epoch: time since start-up begins at installation
    Time::UseClock(clock);
    float total = 0;
    for (int i = 0; i < 15; ++i) {
        clock->Advance(1.0 / 60.0);
        Time::BeginFrame();
        EXPECT_EQ(Time::UnscaledDeltaTime(), static_cast<float>(1.0 / 60.0));
        total += Time::UnscaledDeltaTime();
    }
    EXPECT_EQ(total, 0.25f);  // single precision accumulation of fifteen 1/60 steps lands on 0.25
    EXPECT_NEAR(Time::UnscaledTime(), 0.25f, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 15u);
    clock->Advance(1.0);
    Time::BeginFrame();
    // A frame of a whole second is reported in full, not cut to some maximum step.
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f);
}
