// The short soak: a few stages of the real game played by the bot with its detours, through taps and
// the back key only. Nothing may fail, no error line may be logged, and the save must read back equal
// to the live data after every stage. The long run is tools/soak (scripts/soak).
#include "tests/app/GameSceneDriver.h"
#include "tests/app/SoakBot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace Brimwell::Testing {
namespace {

int StagesFromEnvironment(int fallback)
{
    const char* text = std::getenv("BRIMWELL_SOAK_STAGES");
    const int stages = text ? std::atoi(text) : 0;
    return stages > 0 ? stages : fallback;
}

TEST(ShortSoakTest, TheBotPlaysAFewStagesWithDetoursAndNothingGoesWrong)
{
    // Half the phone's size each way: the soak is about what the game does, and the software rasteriser's
    // time goes with the pixels. The frame benchmarks and the gallery run at the full size.
    GameSceneOptions screen;
    screen.width = 540;
    screen.height = 960;
    GameSceneDriver game(screen);
    ASSERT_TRUE(game.Booted()) << game.BootError();
    SoakOptions options;
    options.stages = StagesFromEnvironment(4);
    options.seed = 2026;
    options.detourChance = 0.35;
    options.homeDetourChance = 0.8;
    SoakBot bot(game, options);
    const SoakReport report = bot.Run();
    std::cout << report.Summary();
    EXPECT_EQ(report.stagesPlayed, options.stages);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(report.errorLines, 0u);
    EXPECT_EQ(report.saveChecks, options.stages);
    EXPECT_GT(report.detours, 0);
}

}  // namespace
}  // namespace Brimwell::Testing
