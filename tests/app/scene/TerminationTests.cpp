// Told to stop in the middle of a stage, the game loses nothing: SIGTERM reaches the app's quit path
// (the handler the program runs under), the host saves the running play, and the next start on the
// same folder resumes it with its pour. The pour is tapped in the very frame before the signal and is
// not on disk yet, so only the quit path can have saved it.
#include "tests/app/GameSceneDriver.h"
#include "tests/app/ScreenTour.h"

#include "game/flow/GameFlow.h"
#include "game/save/PlayerDataStore.h"
#include "game/session/PuzzleSession.h"
#include "tests/host/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>

namespace Brimwell::Testing {
namespace {

TEST(TerminationTest, SigtermMidStageSavesThePlayAndTheNextStartResumesIt)
{
    TempFolder folder;
    GameSceneOptions options;
    options.dataDir = folder.Path();
    std::string board;
    {
        GameSceneDriver game(options);
        ASSERT_TRUE(game.Booted()) << game.BootError();
        ASSERT_TRUE(WaitForHome(game));
        ASSERT_TRUE(PlayStage(game, 1));
        game.Seconds(1.5);
        const auto play = game.Services()->Flow().Session();
        const auto move = play->NextStoredSolutionMove();
        ASSERT_TRUE(game.TapBottle(move.From));
        // The second press pours in its frame, after the host's autosave has looked at the store for
        // that frame; the signal comes before the next one.
        const std::optional<Engine::Vec2> to = game.BottlePoint(move.To);
        ASSERT_TRUE(to.has_value());
        game.App().InjectPointerDown(*to);
        ASSERT_TRUE(game.Frames(1));
        ASSERT_EQ(play->MoveCount(), 1);
        const std::optional<Save::PlayerData> before = game.ReadSaveFile();
        ASSERT_TRUE(before.has_value());
        ASSERT_TRUE(!before->activeSession || before->activeSession->moveCount == 0) << "the pour is not on disk yet";
        board = play->Board().ToLayout().ToString();

        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_FALSE(game.Frames(1)) << "the signal asks the app to quit";
        EXPECT_TRUE(game.QuitRequested());
        game.Quit();
    }
    GameSceneDriver again(options);
    ASSERT_TRUE(again.Booted()) << again.BootError();
    const auto services = again.Services();
    EXPECT_EQ(services->Flow().ResumableStageId(), 1);
    ASSERT_TRUE(WaitForHome(again));
    ASSERT_TRUE(again.Tap("UI/SafeArea/Home/PlayRoot/Play"));
    ASSERT_TRUE(again.WaitUntil([&] { return services->Flow().Session() != nullptr; }, 60));
    EXPECT_EQ(services->Flow().Session()->MoveCount(), 1);
    EXPECT_EQ(services->Flow().Session()->Board().ToLayout().ToString(), board);
}

}  // namespace
}  // namespace Brimwell::Testing
