// The player's main road through the whole game, booted in this process on the fixed clock, the seeded
// random source and a fresh data folder: the home screen after its intro, Play, stage 1 solved by
// taps on its bottles along the stored solution, the result, Next, and stage 2 under way.
#include "tests/app/GameSceneDriver.h"

#include "engine/core/Scene.h"
#include "game/flow/GameState.h"
#include "game/session/PuzzleSession.h"
#include "view/board/BoardView.h"
#include "view/screens/AchievementToast.h"
#include "view/screens/DailyRewardPopup.h"
#include "view/screens/GameView.h"
#include "view/screens/HomeScreen.h"
#include "view/screens/HudScreen.h"
#include "view/screens/ResultPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Brimwell::Testing {
namespace {

using Core::GameState;

// The stage events the sink saw, with their stage ids, in order.
std::vector<std::pair<std::string, int>> StageEvents(const Analytics::RecordingAnalyticsService& sink) {
    std::vector<std::pair<std::string, int>> events;
    for (const auto& [name, parameters] : sink.Events()) {
        if (name != "stage_started" && name != "stage_completed") continue;
        const Analytics::AnalyticsValue* id = parameters.Find("stage_id");
        events.emplace_back(name, id ? id->AsInt() : -1);
    }
    return events;
}

TEST(GameViewMainRoadTest, HomePlayStageOneResultNextStageTwo) {
    GameSceneDriver game;
    ASSERT_TRUE(game.Booted()) << game.BootError();
    View::GameView* view = game.Scene().FindAny<View::GameView>();
    ASSERT_NE(view, nullptr);
    const auto services = game.Services();
    auto state = [&] { return services->States().Current(); };

    // Home after its intro.
    ASSERT_TRUE(game.WaitUntil([&] { return view->IsReady() && view->Home()->IntroDone(); }, 300));
    game.Seconds(0.3);
    EXPECT_EQ(state(), GameState::Home);
    EXPECT_EQ(view->Home()->CoinsText(), "۲۰۰");
    EXPECT_TRUE(view->Home()->DailyDotShown());
    EXPECT_FALSE(view->Home()->AchievementsDotShown());
    EXPECT_EQ(view->Home()->StageText(), "۱");
    EXPECT_FALSE(view->Daily()->IsShown()) << "no stage completed yet";
    game.Screenshot(ShotFolder() + "/home.png");

    // Play.
    ASSERT_TRUE(game.Tap("View/UI/SafeArea/Home/PlayRoot/Play"));
    ASSERT_TRUE(game.WaitUntil([&] { return state() == GameState::Playing; }, 60));
    const auto first = services->Flow().Session();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Stage().id, 1);
    EXPECT_TRUE(view->Hud()->IsShown());
    EXPECT_FALSE(view->Home()->IsShown());
    EXPECT_EQ(view->Hud()->StageText(), "۱");
    game.Seconds(0.6);
    game.Screenshot(ShotFolder() + "/stage1.png");

    // Stage 1 by taps along its stored solution, the board settling between pours.
    for (int guard = 0; guard < 64 && !first->IsSolved(); ++guard) {
        const Puzzle::Move move = first->NextStoredSolutionMove();
        ASSERT_GE(move.From, 0) << "off the stored solution";
        const int poursBefore = first->TotalPours();
        ASSERT_TRUE(game.TapBottle(move.From));
        ASSERT_TRUE(game.TapBottle(move.To));
        ASSERT_EQ(first->TotalPours(), poursBefore + 1) << "the taps poured " << move.From << " into " << move.To;
        ASSERT_TRUE(game.WaitUntilSettled());
    }
    ASSERT_TRUE(first->IsSolved());
    EXPECT_EQ(state(), GameState::StageCompleted);

    // The result: three stars, "+۲۰", and the toast of the two achievements.
    ASSERT_TRUE(game.WaitUntil([&] { return view->Result()->IsShown() && !view->Result()->IsRevealing(); }, 300));
    ASSERT_TRUE(game.WaitUntil([&] { return view->AchievementBanner()->IsShown(); }, 120));
    EXPECT_EQ(view->Result()->StarsShown(), 3);
    EXPECT_EQ(view->Result()->RewardText(), "+۲۰");
    EXPECT_EQ(view->AchievementBanner()->CountText(), "۲");
    game.Seconds(0.4);
    game.Screenshot(ShotFolder() + "/result.png");

    // Next.
    ASSERT_TRUE(game.Tap("View/UI/SafeArea/Result/Panel/Next"));
    ASSERT_TRUE(game.WaitUntil([&] {
        const auto& play = services->Flow().Session();
        return state() == GameState::Playing && play && play->Stage().id == 2;
    }, 120));
    EXPECT_FALSE(view->Result()->IsShown());
    EXPECT_EQ(view->Hud()->StageText(), "۲");
    EXPECT_EQ(view->Board()->Session(), services->Flow().Session());
    game.Seconds(0.6);
    game.Screenshot(ShotFolder() + "/stage2.png");

    ASSERT_NE(game.Analytics(), nullptr);
    const std::vector<std::pair<std::string, int>> expected{{"stage_started", 1}, {"stage_completed", 1}, {"stage_started", 2}};
    EXPECT_EQ(StageEvents(*game.Analytics()), expected);
    EXPECT_EQ(game.Errors(), 0u);
}

}  // namespace
}  // namespace Brimwell::Testing
