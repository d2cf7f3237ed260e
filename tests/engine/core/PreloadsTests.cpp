// Work started ahead under a key and handed over once to whoever asks for that key.
#include "engine/core/Preloads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace Brimwell::Engine {
namespace {

TEST(Preloads, HandsTheResultOverOnceAndWaitsForWorkStillRunning) {
    Preloads<std::string> preloads;
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    ASSERT_TRUE(preloads.Start("a", [&] {
        ranOn = std::this_thread::get_id();
        ++runs;
        while (!release) std::this_thread::yield();
        return std::string("loaded");
    }));
    // Work under a key still pending is not started twice.
    EXPECT_FALSE(preloads.Start("a", [&] {
        ++runs;
        return std::string("again");
    }));
    EXPECT_TRUE(preloads.Pending("a"));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    EXPECT_EQ(preloads.Take("a"), "loaded");
    releaser.join();
    EXPECT_NE(ranOn, caller);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(preloads.Pending("a"));
    EXPECT_EQ(preloads.Take("a"), std::nullopt);
    // Once taken, the key may be started anew.
    EXPECT_TRUE(preloads.Start("a", [] { return std::string("fresh"); }));
    EXPECT_EQ(preloads.Take("a"), "fresh");
}

TEST(Preloads, UnknownKeysAndFailedWorkAnswerNothingSoTheTakerLoadsItself) {
    Preloads<int> preloads;
    EXPECT_EQ(preloads.Take("never"), std::nullopt);
    preloads.Start("throws", []() -> int { throw std::runtime_error("unreadable"); });
    EXPECT_EQ(preloads.Take("throws"), std::nullopt);
    preloads.Start("kept", [] { return 4; });
    preloads.Clear();
    EXPECT_EQ(preloads.Take("kept"), std::nullopt);
}

}  // namespace
}  // namespace Brimwell::Engine
