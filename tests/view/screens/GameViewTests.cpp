// The view root in its scene: start-up, what each state shows, the waits before the result and stuck
// popups, the hint flow, the board's margins, the back key, the designs and the achievements.
#include "GameViewScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/GameServices.h"
#include "game/session/PuzzleSession.h"
#include "view/art/BackgroundView.h"
#include "view/board/BoardView.h"
#include "view/board/HomeShelf.h"
#include "view/screens/HomeScreen.h"
#include "view/screens/HudScreen.h"

#include <gtest/gtest.h>

namespace Brimwell::View::Testing {
namespace {

using Core::GameState;

TEST(GameViewStartTest, BuildsEveryScreenUnderTheSafeAreaInDrawingOrder) {
    GameViewScene game;
    ASSERT_TRUE(game.view->IsReady());
    const char* const names[] = {"Home",   "Map",  "Hud",   "Tutorial", "Tip",      "Stuck", "Result",       "AchievementBanner",
                                 "Pause",  "Offer", "Exit", "Settings", "Daily", "Achievements", "Shop"};
    Engine::SceneObject* safe = game.Find("View/UI/SafeArea");
    ASSERT_NE(safe, nullptr);
    ASSERT_EQ(safe->ChildCount(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(safe->Child(i).Name(), names[i]) << i;

    Engine::Canvas* background = game.Find("View/Background")->Get<Engine::Canvas>();
    Engine::Canvas* ui = game.Find("View/UI")->Get<Engine::Canvas>();
    EXPECT_EQ(background->SortingOrder(), -100);
    EXPECT_FLOAT_EQ(background->planeDistance, 60);
    EXPECT_EQ(ui->SortingOrder(), 100);
    EXPECT_FLOAT_EQ(ui->planeDistance, 5);
    EXPECT_NE(game.Find("View/UI")->Get<Engine::GraphicRaycaster>(), nullptr);
    EXPECT_EQ(game.Find("View/UI")->Layer(), GameView::InterfaceLayer);
    EXPECT_EQ(game.view->BackgroundShown(), std::optional<std::string>("bg_classic"));

    // Boot -> Home has been applied: the home screen and its shelf, no board.
    EXPECT_EQ(game.Services().States().Current(), GameState::Home);
    EXPECT_TRUE(game.view->Home()->IsShown());
    EXPECT_TRUE(game.view->Shelf()->Object().IsActiveSelf());
    EXPECT_FALSE(game.view->Board()->Object().IsActiveSelf());
    game.Frame(30);
    game.Screenshot("gameview-home");
}

TEST(GameViewStartTest, AStageStartedThroughTheServicesShowsTheBoardAndTheHud) {
    GameViewScene game;
    auto play = game.StartStage(1);
    game.Frame(40);
    EXPECT_EQ(game.Services().States().Current(), GameState::Playing);
    EXPECT_TRUE(game.view->Hud()->IsShown());
    EXPECT_FALSE(game.view->Home()->IsShown());
    EXPECT_TRUE(game.view->Board()->Object().IsActiveSelf());
    EXPECT_FALSE(game.view->Shelf()->Object().IsActiveSelf());
    EXPECT_EQ(game.view->Board()->Session(), play);
    EXPECT_EQ(game.view->Hud()->BoundSession(), play);
    EXPECT_EQ(game.view->Board()->Bottles().size(), static_cast<std::size_t>(play->Board().ContainerCount()));
    game.Screenshot("gameview-stage1");
}

}  // namespace
}  // namespace Brimwell::View::Testing
