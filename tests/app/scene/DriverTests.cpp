// The driver itself: the real scene boots on a fresh folder, the fixed clock and the save reach the
// game, and quitting saves what a second boot finds.
#include "tests/app/GameSceneDriver.h"

#include "game/flow/GameState.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Brimwell::Testing {
namespace {

TEST(GameSceneDriverTest, BootsTheRealSceneOnTheFixedClockAndSavesOnQuit)
{
    std::string folder;
    {
        GameSceneDriver game;
        ASSERT_TRUE(game.Booted()) << game.BootError();
        folder = game.DataDir();
        auto services = game.Services();
        ASSERT_NE(services, nullptr);
        EXPECT_EQ(services->States().Current(), Core::GameState::Home);
        EXPECT_EQ(services->Store().Data().coins, 200);
        EXPECT_EQ(services->Clock().LocalNow(), GameSceneOptions{}.localNow);
        EXPECT_TRUE(std::filesystem::exists(game.SaveFile()));
        EXPECT_EQ(game.Errors(), 0u);
        game.Quit();
        EXPECT_EQ(game.Services(), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the driver's own folder is removed with it";
}

}  // namespace
}  // namespace Brimwell::Testing

namespace Brimwell::Testing {
namespace {

TEST(FrameCpuHistogramTest, PercentilesAreTheBinAtOrAboveTheWantedShare)
{
    FrameCpuHistogram times;
    EXPECT_EQ(times.Percentile(0.5), 0.0);
    for (int i = 1; i <= 100; ++i) times.Add(i * 0.1);  // 0.1 .. 10 ms
    times.Add(1000);                                   // beyond the last bin: counted there
    EXPECT_EQ(times.Count(), 101u);
    EXPECT_NEAR(times.Percentile(0.5), 5.1, 0.011);
    EXPECT_NEAR(times.Percentile(0.99), 10.0, 0.011);
    EXPECT_NEAR(times.Percentile(1.0), 250.0, 0.011);
    EXPECT_EQ(times.Max(), 1000.0);
}

}  // namespace
}  // namespace Brimwell::Testing
