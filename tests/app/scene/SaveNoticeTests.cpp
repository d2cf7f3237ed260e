// What the player meets when progress cannot be kept: a notice over the game that says so in its
// own words, a retry that works once the storage does, and, when the save cannot be read, play on
// the last saved game rather than a fresh player, that game being what is stored once it can be.
#include "tests/app/GameSceneDriver.h"
#include "tests/app/ScreenTour.h"

#include "engine/core/Scene.h"
#include "game/GameServices.h"
#include "game/flow/GameState.h"
#include "game/session/PuzzleSession.h"
#include "view/screens/GameView.h"
#include "view/screens/HomeScreen.h"
#include "view/screens/SaveNoticePopup.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Brimwell::Testing {
namespace {

using View::SaveNoticePopup;

TEST(SaveNoticeTest, AnUnreadableSavePlaysOnTheBackupSaysSoAndStoresItOnceItReads) {
    GameSceneOptions options;
    options.seedData = [](const std::string& folder) { SeedUnreadableSaveWithBackup(folder, 60, 1234); };
    GameSceneDriver game(options);
    ASSERT_TRUE(game.Booted()) << game.BootError();
    View::GameView* view = game.Scene().FindAny<View::GameView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitForHome(game));
    SaveNoticePopup* notice = view->SaveNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(game.IsShown("UI/SafeArea/SaveNotice/Panel/Retry"));
    EXPECT_EQ(notice->MessageText(), SaveNoticePopup::CannotReadUsingLast);
    EXPECT_EQ(view->Home()->StageText(), "۶۰") << "the last saved game, not a fresh player";
    // The backup's 1234 coins, with what the achievements of 60 stages pay on Home.
    EXPECT_GE(game.Services()->Wallet().Balance(), 1234);

    // A retry while the save still cannot be read changes nothing and keeps the notice.
    ASSERT_TRUE(game.Tap("UI/SafeArea/SaveNotice/Panel/Retry"));
    game.Seconds(0.5);
    EXPECT_TRUE(notice->IsShown());
    EXPECT_TRUE(std::filesystem::is_directory(game.SaveFile()));

    // Put away, it stays away while the failures go on; the player plays stage 60.
    game.Back();
    game.Frames(2);
    EXPECT_FALSE(notice->IsShown());
    ASSERT_TRUE(PlayStage(game, 60));
    const auto play = game.Services()->Flow().Session();
    const auto move = play->NextStoredSolutionMove();
    game.TapBottle(move.From);
    game.TapBottle(move.To);
    game.Seconds(3.0);
    EXPECT_FALSE(notice->IsShown());
    EXPECT_TRUE(std::filesystem::is_directory(game.SaveFile())) << "nothing replaced what could not be read";

    // The storage reads again: the next save stores the backup's game with the pour played since.
    std::filesystem::remove(game.SaveFile());
    game.PauseApplication();
    const auto stored = game.ReadSaveFile();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->highestUnlockedStage, 60);
    EXPECT_EQ(stored->coins, game.Services()->Wallet().Balance());
    ASSERT_TRUE(stored->activeSession.has_value());
    EXPECT_EQ(stored->activeSession->stageId, 60);
    EXPECT_EQ(stored->activeSession->history.size(), 4 * play->History().size()) << "four symbols a pour";
    EXPECT_FALSE(game.Services()->Store().SaveFailing());
}

TEST(SaveNoticeTest, SavesThatFailMidStageAreToldAndTheRetryClosesTheNoticeOnceTheyWork) {
    GameSceneDriver game;
    ASSERT_TRUE(game.Booted()) << game.BootError();
    View::GameView* view = game.Scene().FindAny<View::GameView>();
    ASSERT_TRUE(WaitForHome(game));
    EXPECT_FALSE(view->SaveNotice()->IsShown()) << "nothing to say while saving works";
    ASSERT_TRUE(PlayStage(game, 2));
    ASSERT_TRUE(FailSavesMidStage(game));
    SaveNoticePopup* notice = view->SaveNotice();
    EXPECT_EQ(notice->MessageText(), SaveNoticePopup::CannotWrite);
    const auto play = game.Services()->Flow().Session();
    EXPECT_TRUE(view->IsBoardInputBlocked(*game.BottlePoint(0))) << "the notice is over the board";

    ASSERT_TRUE(game.Tap("UI/SafeArea/SaveNotice/Panel/Retry"));
    game.Seconds(0.5);
    EXPECT_TRUE(notice->IsShown()) << "still failing";

    std::filesystem::remove(game.SaveFile() + ".tmp");
    ASSERT_TRUE(game.Tap("UI/SafeArea/SaveNotice/Panel/Retry"));
    game.Frames(2);
    EXPECT_FALSE(notice->IsShown());
    EXPECT_EQ(game.Services()->Back().OpenDialogCount(), 0);
    const auto stored = game.ReadSaveFile();
    ASSERT_TRUE(stored.has_value());
    ASSERT_TRUE(stored->activeSession.has_value());
    EXPECT_EQ(stored->activeSession->history.size(), 4 * play->History().size());
}

}  // namespace
}  // namespace Brimwell::Testing
