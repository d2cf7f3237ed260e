// A whole game without a view, on the real file system: two stages played by taps, the application
// quit, and a second start-up that finds everything where the first one left it.
#include "game/GameServices.h"
#include "game/progression/ListStageRepository.h"
#include "game/save/FileSaveService.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SaveFileSystem.h"
#include "tests/game/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Brimwell::Core {
namespace {

// Gives each test its own folder with a save file in it, and a StartUp that can be called
// repeatedly to act as separate runs of the application. The clock, the analytics recorder and the
// stages are shared by these runs, while the services and the save service are built anew, so
// player progress can pass from one run to the next only through the file.
class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "brimwell-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string SavePath() const { return dir + "/brimwell_save.dat"; }

    // What the host does at start-up, with a clock of our own.
    std::unique_ptr<GameServices> StartUp()
    {
        PlatformServices platform;
        // A new save service for each start-up means that nothing read or written earlier can be
        // remembered in memory.
        platform.Save = std::make_shared<Save::FileSaveService>(
            SavePath(), std::make_shared<Runtime::JsonPlayerDataSerializer>(), std::make_shared<Runtime::SaveFileSystem>());
        platform.Clock = clock;
        platform.Analytics = analytics;
        auto services = std::make_unique<GameServices>(std::nullopt, stages, platform);
        // Boot runs before the services are handed over, so callers can read the load status and
        // the current state straight away.
        services->Flow().Boot();
        return services;
    }

    std::string dir;
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(DateTime(2024, 3, 10, 9, 30, 0), TimeSpan::FromMinutes(210));
    std::shared_ptr<Analytics::RecordingAnalyticsService> analytics =
        std::make_shared<Analytics::RecordingAnalyticsService>();
    std::shared_ptr<Progression::ListStageRepository> stages = FixtureStages();

    static std::shared_ptr<Progression::ListStageRepository> FixtureStages()
    {
        std::vector<std::shared_ptr<const Puzzle::StageDefinition>> records;
        // Each stage is moved out of its named entry into a shared, constant record, the form the
        // repository takes.
        for (auto& named : Fixtures::AllStages()) {
            records.push_back(std::make_shared<const Puzzle::StageDefinition>(std::move(named.stage)));
        }
        return std::make_shared<Progression::ListStageRepository>(records);
    }
};

// Works on its own copy, so the caller's list keeps its order. Comparing sorted lists checks which
// items are present without depending on the order in which they were saved.
std::vector<std::string> Sorted(std::vector<std::string> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

TEST_F(WholeGameTest, PlaysTwoStagesQuitsAndComesBack)
{
    // Declared outside the block because the first game is destroyed at its end, and these values
    // must last to be compared with the second one.
    std::int64_t coins = 0;
    std::vector<std::string> achievements;
    std::vector<std::string> designs;
    std::string stageTwoBoard;
    {
        auto game = StartUp();
        EXPECT_EQ(game->Store().LoadStatus(), Save::SaveLoadStatus::NewPlayer);
        EXPECT_EQ(game->States().Current(), GameState::Home);
        EXPECT_EQ(game->Wallet().Balance(), 200);

        // The same flag resumes the stored stage later in this test. Here a new player has nothing
        // to resume, so the stage starts from zero moves.
        ASSERT_TRUE(game->Flow().StartStage(1, true));
        auto& first = *game->Flow().Session();
        Testing::PlayStoredSolution(game->Flow().Session());
        ASSERT_TRUE(first.IsSolved());
        // The stored solution is as short as the stage allows, which the three stars below go
        // with.
        EXPECT_EQ(first.MoveCount(), first.Stage().minimumMoves);
        EXPECT_EQ(game->States().Current(), GameState::StageCompleted);
        ASSERT_NE(game->Flow().LastOutcome(), nullptr);
        EXPECT_EQ(game->Flow().LastOutcome()->Stars, 3);
        EXPECT_EQ(game->Progression().GetStars(1), 3);
        // Only growth above the starting 200 is checked, so the test does not depend on the exact
        // size of the rewards.
        EXPECT_GT(game->Wallet().Balance(), 200);
        EXPECT_FALSE(game->Store().Data().unlockedAchievements.empty()) << "the first clear earns something";

        // Next stage, one pour of its stored solution, then the application quits mid-play.
        ASSERT_TRUE(game->Flow().StartNextStage());
        auto& second = *game->Flow().Session();
        ASSERT_EQ(second.Stage().id, 2);
        // The move is read before the first tap. Tapping the source selects it and tapping the
        // target pours, so two taps count as one move.
        const auto move = second.NextStoredSolutionMove();
        second.Tap(move.From);
        second.Tap(move.To);
        ASSERT_EQ(second.MoveCount(), 1);
        stageTwoBoard = second.Board().ToLayout().ToString();
        game->Flow().OnApplicationQuit();
        // Quitting must leave nothing unsaved, because the next start-up sees only what reached
        // the file.
        EXPECT_FALSE(game->Store().IsDirty());

        // Read after the quit, so these are the values that the second start-up has to reproduce.
        coins = game->Wallet().Balance();
        achievements = Sorted(game->Store().Data().unlockedAchievements);
        designs = Sorted(game->Store().Data().ownedCosmetics);
        EXPECT_EQ(analytics->Count("stage_completed"), 1);
    }
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    {
        std::ifstream file(SavePath());
        std::string header;
        std::getline(file, header);
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(header.rfind("BWSAVE1 ", 0), 0u) << header;
    }

    auto game = StartUp();
    EXPECT_EQ(game->Store().LoadStatus(), Save::SaveLoadStatus::Loaded);
    EXPECT_EQ(game->Wallet().Balance(), coins);
    EXPECT_EQ(game->Progression().GetStars(1), 3);
    EXPECT_TRUE(game->Progression().IsUnlocked(2));
    EXPECT_EQ(Sorted(game->Store().Data().unlockedAchievements), achievements);
    EXPECT_EQ(Sorted(game->Store().Data().ownedCosmetics), designs);
    // Checked before any stage is started, so the answer comes from the loaded save alone.
    EXPECT_EQ(game->Flow().ResumableStageId(), 2);

    ASSERT_TRUE(game->Flow().StartStage(2, true));
    auto& resumed = *game->Flow().Session();
    EXPECT_EQ(resumed.MoveCount(), 1);
    EXPECT_EQ(resumed.Board().ToLayout().ToString(), stageTwoBoard);
    // Plays on from the restored position with one move already made, which shows that the resumed
    // session is playable and not just displayed correctly.
    Testing::PlayStoredSolution(game->Flow().Session());
    EXPECT_TRUE(resumed.IsSolved());
    EXPECT_EQ(game->Progression().HighestClearedStage(), 2);
}

}  // namespace
}  // namespace Brimwell::Core
