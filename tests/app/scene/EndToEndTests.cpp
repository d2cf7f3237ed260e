// A new player's first minutes, played on the real game in this process: Home's intro, Play, stage 1
// poured along its stored solution by taps on the bottles, the result with its stars, coins and toast,
// Next, the first pour of stage 2, quit; and a second start on the same folder that finds it all again.
// At every step the test reads what the player sees and writes a screenshot (into $BRIMWELL_SHOTS, else
// ./screens).
#include "tests/app/GameSceneDriver.h"

#include "game/achievements/AchievementService.h"
#include "game/economy/Wallet.h"
#include "game/flow/GameFlow.h"
#include "game/flow/GameState.h"
#include "game/flow/GameStateMachine.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PlayerDataStore.h"
#include "game/session/PuzzleSession.h"
#include "tests/host/TempFolder.h"
#include "view/board/BoardView.h"
#include "view/screens/AchievementToast.h"
#include "view/screens/HomeScreen.h"
#include "view/screens/HudScreen.h"
#include "view/screens/ResultPopup.h"

#include <gtest/gtest.h>

#include <string>

namespace Brimwell::Testing {
namespace {

using Core::GameState;

void Shot(GameSceneDriver& game, const std::string& name)
{
    const std::string path = ShotFolder() + "/" + name + ".png";
    EXPECT_TRUE(game.Screenshot(path)) << path;
}

GameState StateOf(const GameSceneDriver& game) { return game.Services()->States().Current(); }

// Taps the two bottles of one pour and answers whether the play took it.
bool TapPour(GameSceneDriver& game, Puzzle::Move move)
{
    const auto play = game.Services()->Flow().Session();
    const int before = play->TotalPours();
    if (!game.TapBottle(move.From) || !game.TapBottle(move.To)) return false;
    return play->TotalPours() == before + 1;
}

TEST(EndToEndTest, ANewPlayerSolvesStageOneAndFindsEverythingAgainAfterQuitting)
{
    TempFolder folder;
    GameSceneOptions options;
    options.dataDir = folder.Path();
    {
        GameSceneDriver game(options);
        ASSERT_TRUE(game.Booted()) << game.BootError();
        auto* home = game.Scene().FindAny<View::HomeScreen>();
        ASSERT_NE(home, nullptr) << "the view root built no Home";

        // Home, once its intro has played.
        ASSERT_TRUE(game.WaitUntil([&] { return home->IntroDone(); }, 300));
        EXPECT_EQ(StateOf(game), GameState::Home);
        EXPECT_TRUE(game.IsShown("UI/SafeArea/Home"));
        EXPECT_EQ(home->CoinsText(), "۲۰۰");
        EXPECT_EQ(home->StageText(), "۱");
        EXPECT_TRUE(home->DailyDotShown());
        EXPECT_FALSE(home->AchievementsDotShown());
        game.Seconds(0.5);
        Shot(game, "home");

        // Play: stage 1 starts fresh under the HUD.
        ASSERT_TRUE(game.Tap("UI/SafeArea/Home/PlayRoot/Play"));
        ASSERT_TRUE(game.WaitUntil([&] { return StateOf(game) == GameState::Playing; }, 60));
        const auto play = game.Services()->Flow().Session();
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->Stage().id, 1);
        EXPECT_FALSE(game.IsShown("UI/SafeArea/Home"));
        EXPECT_TRUE(game.IsShown("UI/SafeArea/Hud"));
        auto* hud = game.Scene().FindAny<View::HudScreen>();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->StageText(), "۱");
        EXPECT_EQ(hud->CoinsText(), "۲۰۰");
        ASSERT_NE(game.Board(), nullptr);
        ASSERT_EQ(static_cast<int>(game.Board()->Bottles().size()), play->Board().ContainerCount());
        game.Seconds(0.6);
        Shot(game, "stage1");

        // The stored solution, poured by taps on the bottles' screen points.
        const std::vector<Puzzle::Move> solution = play->StoredSolution();
        ASSERT_FALSE(solution.empty());
        for (std::size_t i = 0; i < solution.size(); ++i) {
            ASSERT_TRUE(TapPour(game, solution[i])) << "pour " << i << ": " << solution[i].From << "->" << solution[i].To;
            if (i == 0) {
                ASSERT_TRUE(game.Board()->IsBusy()) << "the first pour is animated";
                game.Frames(8);
                Shot(game, "pour");
            }
            ASSERT_TRUE(game.WaitUntilSettled());
        }
        ASSERT_TRUE(play->IsSolved());
        EXPECT_EQ(StateOf(game), GameState::StageCompleted);
        EXPECT_EQ(game.Services()->Wallet().Balance(), 320);

        // The result: three stars, "+۲۰", and the toast with the two achievements.
        auto* result = game.Scene().FindAny<View::ResultPopup>(true);
        auto* toast = game.Scene().FindAny<View::AchievementToast>(true);
        ASSERT_NE(result, nullptr);
        ASSERT_NE(toast, nullptr);
        ASSERT_TRUE(game.WaitUntil([&] { return game.IsShown("UI/SafeArea/Result"); }, 120));
        ASSERT_TRUE(game.WaitUntil([&] { return toast->ShownCount() > 0; }, 240)) << "the toast never came";
        game.Seconds(0.6);
        EXPECT_EQ(result->StarsShown(), 3);
        EXPECT_EQ(result->RewardText(), "+۲۰");
        EXPECT_EQ(toast->CountText(), "۲");
        EXPECT_EQ(hud->CoinsText(), "۳۲۰");
        Shot(game, "result");

        // Next: stage 2, and its first pour.
        ASSERT_TRUE(game.Tap("UI/SafeArea/Result/Panel/Next"));
        ASSERT_TRUE(game.WaitUntil([&] { return StateOf(game) == GameState::Playing; }, 60));
        const auto second = game.Services()->Flow().Session();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->Stage().id, 2);
        EXPECT_FALSE(game.IsShown("UI/SafeArea/Result"));
        EXPECT_EQ(hud->StageText(), "۲");
        game.Seconds(0.6);
        ASSERT_TRUE(TapPour(game, second->NextStoredSolutionMove()));
        ASSERT_TRUE(game.WaitUntilSettled());
        game.Seconds(0.3);
        Shot(game, "stage2");

        ASSERT_NE(game.Analytics(), nullptr);
        EXPECT_EQ(game.Analytics()->Count("stage_started"), 2);
        EXPECT_EQ(game.Analytics()->Count("stage_completed"), 1);
        EXPECT_EQ(game.Errors(), 0u);
        game.Quit();
    }

    // The same folder on the next start.
    GameSceneDriver again(options);
    ASSERT_TRUE(again.Booted()) << again.BootError();
    auto services = again.Services();
    EXPECT_EQ(services->Wallet().Balance(), 320);
    EXPECT_EQ(services->Progression().GetStars(1), 3);
    EXPECT_TRUE(services->Achievements().IsUnlocked("first_sort"));
    EXPECT_TRUE(services->Achievements().IsUnlocked("stars_1"));
    EXPECT_EQ(services->Flow().ResumableStageId(), 2);
    ASSERT_TRUE(services->Store().Data().activeSession.has_value());
    EXPECT_EQ(services->Store().Data().activeSession->moveCount, 1);
    auto* home = again.Scene().FindAny<View::HomeScreen>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(again.WaitUntil([&] { return home->IntroDone(); }, 300));
    EXPECT_EQ(home->StageText(), "۲");
    EXPECT_EQ(home->CoinsText(), "۳۲۰");
    ASSERT_TRUE(again.Tap("UI/SafeArea/Home/PlayRoot/Play"));
    ASSERT_TRUE(again.WaitUntil([&] { return services->States().Current() == GameState::Playing; }, 60));
    ASSERT_NE(services->Flow().Session(), nullptr);
    EXPECT_EQ(services->Flow().Session()->Stage().id, 2);
    EXPECT_EQ(services->Flow().Session()->MoveCount(), 1) << "stage 2 resumes with its pour";
    EXPECT_EQ(again.Errors(), 0u);
}

}  // namespace
}  // namespace Brimwell::Testing
