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
#include "view/board/BottleView.h"
#include "view/board/HomeShelf.h"
#include "view/screens/TipBanner.h"
#include "view/screens/AchievementToast.h"
#include "view/screens/AchievementsPopup.h"
#include "view/screens/DailyRewardPopup.h"
#include "view/screens/ExitPopup.h"
#include "view/screens/HomeScreen.h"
#include "view/screens/HudScreen.h"
#include "view/screens/OfferPopup.h"
#include "view/screens/PausePopup.h"
#include "view/screens/ResultPopup.h"
#include "view/screens/SettingsPopup.h"
#include "view/screens/ShopPopup.h"
#include "view/screens/StageMapScreen.h"
#include "view/screens/StuckPopup.h"
#include "view/art/BottleSkins.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/render/Camera.h"
#include "host/input/BoardTapInput.h"

#include <gtest/gtest.h>

namespace Brimwell::View::Testing {
namespace {

using Core::GameState;

// The children are compared in order because a later sibling is drawn over an earlier one; a new
// screen has to be entered here at its place.
TEST(GameViewStartTest, BuildsEveryScreenUnderTheSafeAreaInDrawingOrder) {
    GameViewScene game;
    ASSERT_TRUE(game.view->IsReady());
    const char* const names[] = {"Home",   "Map",  "Hud",   "Tutorial", "Tip",      "Stuck", "Result",       "AchievementBanner",
                                 "Pause",  "Offer", "Exit", "Settings", "Daily", "Achievements", "Shop",  "SaveNotice"};
    Engine::SceneObject* safe = game.Find("View/UI/SafeArea");
    ASSERT_NE(safe, nullptr);
    // The count is asserted first, so the loop below cannot ask for a child that does not exist.
    ASSERT_EQ(safe->ChildCount(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(safe->Child(i).Name(), names[i]) << i;

    Engine::Canvas* background = game.Find("View/Background")->Get<Engine::Canvas>();
    Engine::Canvas* ui = game.Find("View/UI")->Get<Engine::Canvas>();
    EXPECT_EQ(background->SortingOrder(), -100);
    // The camera stands at z -10 and the bottles at z 0, so the board is 10 units away: in front
    // of the background's plane at 60 and behind the interface's at 5.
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
    // The result is not checked, so a picture that cannot be written does not fail the test.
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
    // The board and the HUD must hold the very session the flow answers, not another one for the
    // same stage.
    EXPECT_EQ(game.view->Board()->Session(), play);
    EXPECT_EQ(game.view->Hud()->BoundSession(), play);
    EXPECT_EQ(game.view->Board()->Bottles().size(), static_cast<std::size_t>(play->Board().ContainerCount()));
    game.Screenshot("gameview-stage1");
}

TEST(GameViewStartTest, AStageRunningBeforeTheViewStartsIsBoundBeforeTheFirstStateIsShown) {
    GameViewSceneOptions options;
    // The constructor's frame starts the host alone. The change to Playing is therefore over
    // before the view exists, and the view has to read the current state and session instead of
    // waiting for an event.
    options.viewLater = true;
    GameViewScene game(options);
    auto play = game.StartStage(1);
    ASSERT_EQ(game.Services().States().Current(), GameState::Playing);
    GameView& view = game.AddView();
    game.Frame();
    ASSERT_TRUE(view.IsReady());
    EXPECT_EQ(view.Board()->Session(), play);
    EXPECT_EQ(view.Hud()->BoundSession(), play);
    EXPECT_TRUE(view.Hud()->IsShown());
    EXPECT_TRUE(view.Board()->Object().IsActiveSelf());
    EXPECT_FALSE(view.Home()->IsShown());
}

TEST(GameViewStartTest, BoardTapsAreBlockedOverTheInterfaceAndOnBusyBottles) {
    GameViewScene game;
    auto play = game.StartStage(1);
    game.Frame(30);
    // Both checks are functions the view installs on the tap input, so they are tested for being
    // set before they are called.
    ASSERT_TRUE(game.taps->IsScreenPointBlocked);
    ASSERT_TRUE(game.taps->IsContainerBlocked);
    Engine::Vec2 hint;
    ASSERT_TRUE(game.Find("View/UI/SafeArea/Hud/Hint")->Get<Engine::RectNode>()->ScreenCenter(hint));
    EXPECT_TRUE(game.taps->IsScreenPointBlocked(hint));
    // On the default screen of 1080 by 1920 this is the exact centre.
    EXPECT_FALSE(game.taps->IsScreenPointBlocked({540, 960})) << "the middle of the board is free";
    const Puzzle::Move move = play->NextStoredSolutionMove();
    // The move goes straight to the session, past the tap input; the board hears of it and starts
    // the pour that makes the bottle busy.
    ASSERT_TRUE(play->TryMove(move.From, move.To));
    game.Frame();
    EXPECT_TRUE(game.taps->IsContainerBlocked(move.To)) << "a bottle being poured into takes no tap";
    game.Settle();
    EXPECT_FALSE(game.taps->IsContainerBlocked(move.To));
}

// ---- the screens of each state

struct StateRow {
    // One row of the table below: the state applied and what must be visible afterwards. The first
    // group is read as shown, the second as closed, so the test negates the second. The shelf
    // shares the home column and the board shares the HUD column.
    GameState state;
    bool home, map, hud, pause;
    // What happens to popups that were open: true closed (or hidden), false left as they were.
    bool resultHidden, stuckHidden, offerClosed, pagesClosed, settingsClosed;
};

class GameViewStateTest : public ::testing::Test {
protected:
    GameViewScene game;
    // Members are built in the order they are declared, so the scene has to stay above this
    // reference into it.
    GameView& view = *game.view;

    // Every popup the mapping may close, open.
    void OpenEverything() {
        // The result and stuck popups are only made visible. The other five also enter the back
        // navigator, which is why the dialog count in the test leaves these two out.
        view.Result()->SetVisible(true);
        view.Stuck()->SetVisible(true);
        // The offer needs callbacks to open; these stand in for them with an empty offer and a
        // choice that does nothing.
        view.Offer()->Show(Economy::AssistType::Undo, [] { return Economy::AssistOffer{}; }, [](Economy::AssistPayment, OfferPopup::Ticket) {});
        view.Exit()->Show();
        view.Daily()->Open();
        view.Achievements()->Open();
        view.Settings()->Open();
    }
};

TEST_F(GameViewStateTest, EachStateShowsItsScreensAndClosesWhatDoesNotBelong) {
    const StateRow rows[] = {
        // state                      home   map    hud    pause  result stuck  offer  pages  settings
        {GameState::Boot,             true,  false, false, false, true,  true,  true,  true,  true},
        {GameState::Home,             true,  false, false, false, true,  true,  true,  false, false},
        {GameState::WorldSelection,   false, true,  false, false, true,  true,  true,  true,  true},
        {GameState::StageSelection,   false, true,  false, false, true,  true,  true,  true,  true},
        {GameState::LoadingStage,     false, false, true,  false, true,  true,  true,  true,  true},
        {GameState::Playing,          false, false, true,  false, true,  true,  false, true,  true},
        {GameState::Paused,           false, false, true,  true,  true,  true,  true,  true,  false},
        {GameState::StageCompleted,   false, false, true,  false, false, true,  true,  true,  true},
        {GameState::StageFailed,      false, false, true,  false, true,  false, false, true,  true},
    };
    for (const StateRow& row : rows) {
        SCOPED_TRACE(Core::ToString(row.state));
        OpenEverything();
        // ApplyState is called directly, so the rows need not be legal transitions and the state
        // machine itself stays on Home throughout.
        view.ApplyState(row.state);
        EXPECT_EQ(view.Home()->IsShown(), row.home);
        EXPECT_EQ(view.Shelf()->Object().IsActiveSelf(), row.home);
        EXPECT_EQ(view.Map()->IsShown(), row.map);
        EXPECT_EQ(view.Hud()->IsShown(), row.hud);
        EXPECT_EQ(view.Board()->Object().IsActiveSelf(), row.hud);
        EXPECT_EQ(view.Pause()->IsShown(), row.pause);
        EXPECT_EQ(view.Result()->IsShown(), !row.resultHidden);
        EXPECT_EQ(view.Stuck()->IsShown(), !row.stuckHidden);
        EXPECT_EQ(view.Offer()->IsShown(), !row.offerClosed);
        EXPECT_EQ(view.Exit()->IsShown(), !row.pagesClosed);
        EXPECT_EQ(view.Daily()->IsShown(), !row.pagesClosed);
        EXPECT_EQ(view.Achievements()->IsShown(), !row.pagesClosed);
        EXPECT_EQ(view.Settings()->IsShown(), !row.settingsClosed);
        // What is closed leaves the back navigator too; what stays keeps its entry.
        const int open = (view.Offer()->IsShown() ? 1 : 0) + (view.Exit()->IsShown() ? 1 : 0) + (view.Daily()->IsShown() ? 1 : 0) +
                         (view.Achievements()->IsShown() ? 1 : 0) + (view.Settings()->IsShown() ? 1 : 0);
        EXPECT_EQ(game.Services().Back().OpenDialogCount(), open);
        // Close the rest for the next row.
        view.ApplyState(GameState::LoadingStage);
    }
}

TEST_F(GameViewStateTest, TheShopClosesOnlyWhenTheStateCrossesIntoOrOutOfAStage) {
    ShopPopup& shop = *view.Shop();
    shop.Open(ShopTab::Backgrounds, nullptr);
    // The scene begins on Home, so these three moves all stay outside a stage.
    view.ApplyState(GameState::StageSelection);
    view.ApplyState(GameState::WorldSelection);
    view.ApplyState(GameState::Home);
    EXPECT_TRUE(shop.IsShown()) << "moves between the home screen and the map keep it";
    view.ApplyState(GameState::LoadingStage);
    EXPECT_FALSE(shop.IsShown());

    // The view is in LoadingStage at this point, so the shop is now opened inside a stage and the
    // four states that follow do not cross the border.
    shop.Open(ShopTab::Bottles, nullptr);
    view.ApplyState(GameState::Playing);
    view.ApplyState(GameState::Paused);
    view.ApplyState(GameState::StageFailed);
    view.ApplyState(GameState::StageCompleted);
    EXPECT_TRUE(shop.IsShown()) << "moves between stage states keep it";
    view.ApplyState(GameState::StageSelection);
    EXPECT_FALSE(shop.IsShown());
}

TEST_F(GameViewStateTest, SettingsOpenedFromPauseStaysWhilePausedAndClosesOnResume) {
    game.StartStage(1);
    game.Frame();
    game.Back();
    ASSERT_EQ(game.Services().States().Current(), GameState::Paused);
    ASSERT_TRUE(view.Pause()->IsShown());
    // Raising the event does what the pause popup's settings button would do, without a tap.
    view.Pause()->SettingsRequested.Raise();
    EXPECT_TRUE(view.Settings()->IsShown());
    // No frame runs after Resume, so the view has to close the popups within the state change
    // itself.
    game.Services().Flow().Resume();
    EXPECT_EQ(game.Services().States().Current(), GameState::Playing);
    EXPECT_FALSE(view.Settings()->IsShown());
    EXPECT_FALSE(view.Pause()->IsShown());
}

TEST_F(GameViewStateTest, TheBackKeyPausesAStageAndAsksBeforeLeavingHome) {
    game.Back();
    EXPECT_EQ(game.Services().States().Current(), GameState::Home);
    EXPECT_TRUE(view.Exit()->IsShown()) << "back on the home screen asks first";
    // The open question is a dialog in the navigator, and back goes to an open dialog before it
    // goes to the state.
    game.Back();
    EXPECT_FALSE(view.Exit()->IsShown()) << "and the next back closes the question";

    game.StartStage(1);
    game.Frame();
    game.Back();
    EXPECT_EQ(game.Services().States().Current(), GameState::Paused);
    EXPECT_TRUE(view.Pause()->IsShown());
    EXPECT_FALSE(view.Exit()->IsShown());
    // With the game paused the same key resumes it, so two presses lead back to where the player
    // was.
    game.Back();
    EXPECT_EQ(game.Services().States().Current(), GameState::Playing);
    EXPECT_FALSE(view.Pause()->IsShown());
}

// ---- the waits before the stuck and result popups

// Stage 9 allows 9 moves; pouring the last bottle's three units back and forth spends them unsolved.
void SpendEveryMove(GameViewScene& game, Gameplay::PuzzleSession& play) {
    // This is the first of the nine moves; the loop adds eight, odd ones from 4 to 5 and even ones
    // back, ending in 4. A failed ASSERT here only leaves this helper, so the callers check the
    // state afterwards.
    ASSERT_TRUE(play.TryMove(3, 4));
    for (int i = 1; i < 9; ++i) ASSERT_TRUE(i % 2 ? play.TryMove(4, 5) : play.TryMove(5, 4));
    (void)game;
}

TEST(GameViewWaitTest, AStuckPlayShowsTheStuckPopupAFifthAndATenthOfASecondAfterItsLastPourSettles) {
    GameViewScene game;
    auto play = game.StartStage(9);
    game.Frame(30);
    // All nine moves are made without a frame in between, so the play has already failed while the
    // board still has the pours to show.
    SpendEveryMove(game, *play);
    ASSERT_EQ(game.Services().States().Current(), GameState::StageFailed);
    ASSERT_TRUE(game.view->Board()->IsBusy());
    game.Frame(5);
    EXPECT_FALSE(game.view->Stuck()->IsShown()) << "not while the pours run";
    game.Settle();
    // The wait is counted from the end of the pours: 0.2 s is 12 frames and too early, and 0.15 s
    // more makes 21 frames, past the 18 of 0.3 s.
    game.Seconds(0.2f);
    EXPECT_FALSE(game.view->Stuck()->IsShown());
    game.Seconds(0.15f);
    EXPECT_TRUE(game.view->Stuck()->IsShown());
}

TEST(GameViewWaitTest, AnUndoBeforeTheStuckWaitEndsShowsNothing) {
    GameViewScene game;
    auto play = game.StartStage(9);
    game.Frame(30);
    SpendEveryMove(game, *play);
    game.Settle();
    // The pours have settled but the popup is not up yet, so this undo falls within the wait.
    play->Undo();
    ASSERT_EQ(game.Services().States().Current(), GameState::Playing);
    // One second is well past the 0.3 s wait, so a popup that was merely late would show here.
    game.Seconds(1);
    EXPECT_FALSE(game.view->Stuck()->IsShown());
}

TEST(GameViewWaitTest, TheResultShowsAfterThePoursSettleUnlessTheStateMovedOn) {
    // Each round builds its own scene, so the second starts from a fresh save and not from a
    // finished stage.
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left for home during the wait" : "waited");
        GameViewScene game;
        game.StartStage(1);
        game.Frame(30);
        // Each call taps one stored move and waits for its pours, so the loop ends with the stage
        // solved and the board at rest.
        while (game.TapStoredMove()) {
        }
        ASSERT_EQ(game.Services().States().Current(), GameState::StageCompleted);
        // The popup is still hidden after 0.3 s and shown after 0.6 s. Leaving between the two
        // checks has to cancel it, not just hide it.
        game.Seconds(0.3f);
        EXPECT_FALSE(game.view->Result()->IsShown());
        if (leave) game.Services().Flow().ExitStage(GameState::Home);
        game.Seconds(0.3f);
        EXPECT_EQ(game.view->Result()->IsShown(), !leave);
        if (!leave) game.Screenshot("gameview-result");
    }
}

// ---- the board's margins

TEST(GameViewInsetsTest, TheBoardKeepsClearOfTheNotchAndTheHudBars) {
    struct Case {
        int stage;
        float top;
    };
    // The tops include the notch: 100 pixels at 0.00625 are 0.625 units. That leaves 1.475 units,
    // or 236 pixels, for the bars of stage 1 and 2.25 units, or 360 pixels, for stage 9.
    for (const Case c : {Case{1, 2.1f}, Case{9, 2.875f}}) {
        SCOPED_TRACE(c.stage);
        GameViewSceneOptions options;
        options.width = 1080;
        options.height = 2400;
        // The origin is at the bottom left, so a height of 2300 on a screen of 2400 leaves the 100
        // pixels of the notch at the top.
        options.safeArea = Engine::Rect{0, 0, 1080, 2300};
        GameViewScene game(options);
        game.StartStage(c.stage);
        game.Frame(2);
        // The scene sets 6, and the taller screen makes it 7.5. The visible width stays 6.75
        // units, and one pixel is 15 / 2400 = 0.00625 units, the factor used below.
        ASSERT_FLOAT_EQ(game.camera->halfHeight, 7.5f);
        // At a scale of 1 a canvas unit equals a pixel, which the expected bottom margin relies
        // on.
        ASSERT_FLOAT_EQ(game.view->UiCanvas()->ScaleFactor(), 1);
        const auto insets = game.view->ComputeInsets();
        ASSERT_TRUE(insets.has_value());
        EXPECT_NEAR(insets->top, c.top, 1e-4);
        // 330 canvas units of bottom bar at 0.00625 world units a pixel; a stage opening on a mechanic's
        // tip keeps the tip's room under the board instead, while the tip is up.
        const bool tip = game.view->Tip() && game.view->Tip()->IsShown();
        // Without a tip the margin is 330 * 0.00625 = 2.0625 units.
        EXPECT_NEAR(insets->bottom, (tip ? TipBanner::RoomBelowBoard() : 330.0f) * 0.00625f, 1e-4);
        if (c.stage == 1) {
            game.Frame(40);
            game.Screenshot("gameview-notch-stage1");
        }
    }
}

// ---- hints

TEST(GameViewHintTest, AHintBoughtWithCoinsHopsItsSourceAndDestination) {
    GameViewScene game;
    game.StartStage(1);
    game.Frame(30);
    const std::int64_t before = game.Services().Wallet().Balance();
    ASSERT_TRUE(game.Tap("View/UI/SafeArea/Hud/Hint"));
    // The hint's answer may come from another thread, so the wait is for the offer itself and not
    // for a fixed number of frames.
    ASSERT_TRUE(game.FramesUntil([&] { return game.view->Offer()->IsShown(); }));
    EXPECT_EQ(game.view->Offer()->Type(), Economy::AssistType::Hint);
    ASSERT_NE(game.view->Offer()->CoinsButton(), nullptr);
    game.view->Offer()->Choose(Economy::AssistPayment::Coins);
    game.Frame(2);
    // The counter is read instead of the hop, which is over after a short time.
    EXPECT_EQ(game.view->Board()->HintsShown(), 1);
    EXPECT_EQ(game.Services().Wallet().Balance(), before - game.Services().Config().assistance.hintCoinCost);
    game.Seconds(0.5f);
    game.Screenshot("gameview-hint");
}

TEST(GameViewHintTest, TwoQuickPressesStartOneSearch) {
    GameViewScene game;
    auto play = game.StartStage(1);
    // Off the stored solution, so the hint is searched for, not read from it.
    const Puzzle::Move stored = play->NextStoredSolutionMove();
    bool moved = false;
    // Every ordered pair of five bottles is tried until the session accepts one. A refused move
    // returns false and the search goes on; the first accepted one sets moved, which ends both
    // loops.
    for (int from = 0; from < 5 && !moved; ++from)
        for (int to = 0; to < 5 && !moved; ++to)
            if (from != to && !(from == stored.From && to == stored.To)) moved = play->TryMove(from, to);
    ASSERT_TRUE(moved);
    ASSERT_FALSE(play->IsOnStoredSolution());
    game.Frame(30);
    // The baseline is taken just before the first press, so the difference counts only the
    // searches these two presses start.
    const std::uint64_t before = game.Services().Hints().SearchCount();
    game.view->OnHintRequested();
    ASSERT_TRUE(game.view->HintBusy());
    // The second press arrives while the first search is still running and must be ignored, not
    // queued.
    game.view->OnHintRequested();
    ASSERT_TRUE(game.FramesUntil([&] { return !game.view->HintBusy(); }));
    EXPECT_EQ(game.Services().Hints().SearchCount(), before + 1);
    // The ticket is 0 before any offer has been shown, so 1 means exactly one offer was opened.
    EXPECT_EQ(game.view->Offer()->CurrentTicket(), 1u) << "one answer, one offer";
}

TEST(GameViewHintTest, AHintForAPlayThatEndedMeanwhileIsDropped) {
    GameViewScene game;
    game.StartStage(1);
    game.Frame(30);
    game.view->OnHintRequested();
    // The stage is left before any frame could deliver the answer. The checks right below run
    // without a frame too, so the state change itself has to drop the search and unbind the board
    // and HUD.
    game.Services().Flow().ExitStage(GameState::Home);
    EXPECT_FALSE(game.view->HintBusy()) << "the end of the play dropped the search";
    EXPECT_EQ(game.view->Board()->Session(), nullptr);
    EXPECT_EQ(game.view->Hud()->BoundSession(), nullptr);
    // These frames give a late answer the chance to arrive; the ticket staying 0 shows that no
    // offer opened even briefly.
    game.Frame(30);
    EXPECT_FALSE(game.view->Offer()->IsShown());
    EXPECT_EQ(game.view->Offer()->CurrentTicket(), 0u);
}

// ---- designs, achievements, the daily offer

TEST(GameViewDesignsTest, TheDesignsButtonOpensWhereNewDesignsWaitBackgroundsFirst) {
    GameViewScene game;
    struct Case {
        std::vector<std::string> marks;
        ShopTab tab;
    };
    // Bottles win only when no background is marked: two bottles beside one background still give
    // Backgrounds, and so does an empty list.
    const Case cases[] = {
        {{}, ShopTab::Backgrounds},
        {{"bottle_sky", "bottle_rose"}, ShopTab::Bottles},
        {{"bg_candy"}, ShopTab::Backgrounds},
        {{"bg_candy", "bottle_sky", "bottle_rose"}, ShopTab::Backgrounds},
    };
    for (const Case& c : cases) {
        game.Services().Store().Data().newCosmetics = c.marks;
        EXPECT_EQ(game.view->DesignsTab(), c.tab) << c.marks.size();
    }
    // The marks of the last row are still in the store, and they lead to Backgrounds.
    game.view->Home()->ThemesRequested.Raise();
    EXPECT_TRUE(game.view->Shop()->IsShown());
    EXPECT_EQ(game.view->Shop()->Tab(), std::optional<ShopTab>(ShopTab::Backgrounds));
    game.view->Shop()->Close();
    // The result's new-design button opens the shop on the design's own tab.
    game.view->Result()->DesignsRequested.Raise(Cosmetics::CosmeticCategory::Bottle);
    EXPECT_EQ(game.view->Shop()->Tab(), std::optional<ShopTab>(ShopTab::Bottles));
    game.view->Shop()->Close();
    game.view->Result()->DesignsRequested.Raise(Cosmetics::CosmeticCategory::Background);
    EXPECT_EQ(game.view->Shop()->Tab(), std::optional<ShopTab>(ShopTab::Backgrounds));
}

TEST(GameViewDesignsTest, ABottleSkinReSkinsBoardAndShelfAndKeepsOneCachedSkin) {
    GameViewScene game;
    game.StartStage(1);
    game.Frame(30);
    Cosmetics::CosmeticService& cosmetics = game.Services().Cosmetics();
    ASSERT_TRUE(cosmetics.Grant("bottle_sky", "test"));
    ASSERT_TRUE(cosmetics.Select("bottle_sky"));
    EXPECT_EQ(BottleSkins::Current(), "bottle_sky");
    game.Frame(3);
    // One skin, at the board's capacity and the shelf's.
    const int baked = BottleSkins::BakedCount();
    EXPECT_GE(baked, 1);
    ASSERT_TRUE(cosmetics.Grant("bottle_rose", "test"));
    ASSERT_TRUE(cosmetics.Select("bottle_rose"));
    game.Frame(3);
    EXPECT_EQ(BottleSkins::Current(), "bottle_rose");
    EXPECT_EQ(BottleSkins::BakedCount(), baked) << "the skin taken off is released at once";
    // The current skin id alone would not show that bottles already on screen were changed, so
    // each one is asked, on the board and on the shelf.
    for (const BottleView* bottle : game.view->Board()->Bottles()) EXPECT_EQ(bottle->SkinId(), "bottle_rose");
    for (const BottleView* bottle : game.view->Shelf()->Bottles()) EXPECT_EQ(bottle->SkinId(), "bottle_rose");
    game.Screenshot("gameview-skin");
}

TEST(GameViewDesignsTest, ABackgroundSelectionAndAPreviewReachTheLiveBackground) {
    GameViewScene game;
    Cosmetics::CosmeticService& cosmetics = game.Services().Cosmetics();
    ASSERT_TRUE(cosmetics.Grant("bg_candy", "test"));
    ASSERT_TRUE(cosmetics.Select("bg_candy"));
    // No frame has run since the selection: the view answers the change event at once.
    EXPECT_EQ(game.view->BackgroundShown(), std::optional<std::string>("bg_candy"));
    // This background is not granted here; a preview shows it without touching the selection, so
    // an empty value can end the preview by going back to "bg_candy".
    game.view->Shop()->PreviewBackground.Raise(std::optional<std::string>("bg_space"));
    EXPECT_EQ(game.view->BackgroundShown(), std::optional<std::string>("bg_space"));
    game.view->Shop()->PreviewBackground.Raise(std::nullopt);
    EXPECT_EQ(game.view->BackgroundShown(), std::optional<std::string>("bg_candy")) << "the preview's end brings the selection back";
}

TEST(GameViewAchievementsTest, NewAchievementsOnHomeAreSavedAndAnnouncedUnlessADialogIsOpen) {
    GameViewScene game;
    // This is a reference to the live save data, so setting a statistic below is enough to make an
    // achievement come true.
    Save::PlayerData& data = game.Services().Store().Data();
    data.statistics.stagesCompleted = 1;
    game.view->Settings()->Open();
    game.view->AnnounceAchievements();
    EXPECT_EQ(game.view->AchievementBanner()->ShownCount(), 0) << "a dialog is open";
    // The open dialog holds back only the toast; the unlock is still recorded and written.
    EXPECT_FALSE(game.Services().Store().IsDirty()) << "the unlock is saved at once";
    EXPECT_FALSE(data.unlockedAchievements.empty());
    game.view->Settings()->Close();

    // A second statistic brings a new achievement. The one unlocked under the dialog is already in
    // the save, so it is not announced again and the count is 1, not 2.
    data.statistics.threeStarStages = 1;
    game.view->AnnounceAchievements();
    EXPECT_EQ(game.view->AchievementBanner()->ShownCount(), 1);
    EXPECT_EQ(game.view->AchievementBanner()->Announced(), 1);
    game.view->AnnounceAchievements();
    EXPECT_EQ(game.view->AchievementBanner()->ShownCount(), 1) << "nothing new the second time";

    // Tapping the toast hides it and opens the achievements page.
    game.view->AchievementBanner()->Tapped.Raise();
    EXPECT_FALSE(game.view->AchievementBanner()->IsShown());
    EXPECT_TRUE(game.view->Achievements()->IsShown());
}

TEST(GameViewAchievementsTest, NothingIsEvaluatedAwayFromHome) {
    GameViewScene game;
    game.StartStage(1);
    game.Frame();
    // On Home the same statistic unlocks an achievement, so the empty list here is due to the
    // state alone.
    game.Services().Store().Data().statistics.stagesCompleted = 1;
    game.view->AnnounceAchievements();
    EXPECT_TRUE(game.Services().Store().Data().unlockedAchievements.empty());
}

TEST(GameViewDailyTest, TheDailyRewardOpensByItselfOncePerRunAfterTheIntroAndThreeStages) {
    GameViewScene game;
    Save::PlayerData& data = game.Services().Store().Data();
    // The count is set before the intro ends, because the end of the intro is when the view
    // decides on the offer.
    data.statistics.stagesCompleted = GameView::DailyRewardAutoOpenAfterStages;
    ASSERT_TRUE(game.Services().DailyRewards().GetStatus().CanClaim);
    EXPECT_FALSE(game.view->Daily()->IsShown()) << "not before the intro has played";
    // At most 300 frames, or 5 s, are run, and the loop stops at the first frame that finds the
    // intro done. The assert after it tells a finished intro from a spent limit.
    for (int i = 0; i < 300 && !game.view->Home()->IntroDone(); ++i) game.Frame();
    ASSERT_TRUE(game.view->Home()->IntroDone());
    EXPECT_TRUE(game.view->Daily()->IsShown());
    EXPECT_TRUE(game.view->DailyOffered());
    // The first achievement came true meanwhile: saved and marked, but the toast waits for no dialog.
    EXPECT_FALSE(data.unlockedAchievements.empty());
    EXPECT_FALSE(game.Services().Store().IsDirty());
    EXPECT_EQ(game.view->AchievementBanner()->ShownCount(), 0);
    game.Seconds(0.5f);
    game.Screenshot("gameview-daily");

    game.view->Daily()->Close();
    EXPECT_EQ(game.view->AchievementBanner()->ShownCount(), 0) << "closing finds nothing new";
    // Leaving Home and coming back gives the view a second occasion to open the popup. The reward
    // was closed and not claimed, so it is the once-per-run mark that keeps it shut.
    ASSERT_TRUE(game.Services().States().TryTransition(GameState::StageSelection));
    ASSERT_TRUE(game.Services().States().TryTransition(GameState::Home));
    EXPECT_FALSE(game.view->Daily()->IsShown()) << "once per run";
}

TEST(GameViewDailyTest, FewerThanThreeStagesLeaveTheDailyRewardToTheMenu) {
    GameViewScene game;
    // One stage below the threshold is the nearest value that must not open the popup.
    game.Services().Store().Data().statistics.stagesCompleted = GameView::DailyRewardAutoOpenAfterStages - 1;
    for (int i = 0; i < 300 && !game.view->Home()->IntroDone(); ++i) game.Frame();
    ASSERT_TRUE(game.view->Home()->IntroDone());
    EXPECT_FALSE(game.view->Daily()->IsShown());
    EXPECT_FALSE(game.view->DailyOffered());
    // The menu's way in does not look at the stage count, and opening it like this needs no frame.
    game.view->Home()->DailyRequested.Raise();
    EXPECT_TRUE(game.view->Daily()->IsShown()) << "the menu's button opens it";
    game.view->Daily()->Close();
    game.view->Home()->SettingsRequested.Raise();
    EXPECT_TRUE(game.view->Settings()->IsShown());
    game.view->Settings()->Close();
    game.view->Home()->AchievementsRequested.Raise();
    EXPECT_TRUE(game.view->Achievements()->IsShown());
}

// ---- a scene without a host

TEST(GameViewStartTest, WithoutAHostTheErrorIsLoggedOnceAndNothingIsBuilt) {
    // The capture is made before the scene, whose constructor runs the first frame and with it the
    // error.
    Engine::LogCapture log;
    GameViewSceneOptions options;
    options.withHost = false;
    GameViewScene game(options);
    // With the constructor's frame this makes six, so a check that was repeated every frame would
    // log six errors and not one.
    game.Frame(5);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, GameView::MissingServicesError));
    EXPECT_FALSE(game.view->IsReady());
    EXPECT_FALSE(game.view->IsEnabled());
    EXPECT_EQ(game.Find("View")->ChildCount(), 0u);
    EXPECT_EQ(game.view->Board(), nullptr);
    // Tearing down a view that never built anything must cope with its missing parts and log
    // nothing more.
    game.Find("View")->Destroy();
    game.Frame();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST(GameViewStartTest, TearDownLeavesTheServicesAndTheTapInputFreeOfTheView) {
    GameViewScene game;
    Core::GameServices& services = game.Services();
    ASSERT_TRUE(services.Feedback().PresentationTimesCues());
    // Both counts are taken with the view subscribed, so each must fall by exactly one: less
    // leaves a handler into a dead view, more removes someone else's.
    const std::size_t stateHandlers = services.States().StateChanged.HandlerCount();
    const std::size_t selectionHandlers = services.Cosmetics().SelectionChanged.HandlerCount();
    game.Find("View")->Destroy();
    game.Frame();
    EXPECT_FALSE(services.Feedback().PresentationTimesCues());
    EXPECT_EQ(services.States().StateChanged.HandlerCount(), stateHandlers - 1);
    EXPECT_EQ(services.Cosmetics().SelectionChanged.HandlerCount(), selectionHandlers - 1);
    // An empty function means nothing is blocked, and it also means the tap input no longer calls
    // into the view.
    EXPECT_FALSE(game.taps->IsScreenPointBlocked);
    // The game goes on without a view.
    game.StartStage(1);
    game.Frame(3);
    EXPECT_EQ(services.States().Current(), GameState::Playing);
}

TEST(GameViewStartTest, ADestroyedViewLeavesNoScreenBehindInThePlayOrTheBackNavigator) {
    GameViewSceneOptions options;
    options.viewLater = true;
    GameViewScene game(options);
    auto play = game.StartStage(1);
    // The view is added later so that this count is taken without it. After the tear-down the
    // count has to be back at exactly this number.
    const std::size_t playHandlers = play->MoveApplied.HandlerCount();
    GameView& view = game.AddView();
    game.Frame(30);
    // This proves that the view did subscribe; without it the comparison after the tear-down could
    // pass with nothing to remove.
    ASSERT_GT(play->MoveApplied.HandlerCount(), playHandlers);
    // These popups are left open on purpose: each has a close action in the navigator, which
    // belongs to the host and outlives the view.
    view.Settings()->Open();
    view.Exit()->Show();
    view.Shop()->Open(ShopTab::Backgrounds, nullptr);
    Core::BackNavigator& back = game.Services().Back();
    ASSERT_EQ(back.OpenDialogCount(), 3);

    game.Find("View")->Destroy();
    game.Frame();
    ASSERT_EQ(back.OpenDialogCount(), 0) << "a close action left behind would reach a popup that is gone";
    EXPECT_EQ(play->MoveApplied.HandlerCount(), playHandlers);
    // The play and the back key go on without the view.
    const Puzzle::Move move = play->NextStoredSolutionMove();
    EXPECT_TRUE(play->TryMove(move.From, move.To));
    // With no dialog left in the navigator, back reaches the running stage and pauses it.
    game.Back();
    EXPECT_EQ(game.Services().States().Current(), GameState::Paused);
}

}  // namespace
}  // namespace Brimwell::View::Testing
