// The first stage an interstitial may follow, with a network that closes the advertisement a few
// frames after it was asked for: Next starts the following stage exactly once, and when the back key
// has already taken the player off the result, the late close starts nothing.
#include "tests/app/GameSceneDriver.h"

#include "game/ads/IAdService.h"
#include "game/analytics/AnalyticsParameterMap.h"
#include "game/flow/GameFlow.h"
#include "game/flow/GameState.h"
#include "game/flow/GameStateMachine.h"
#include "game/save/PlayerDataStore.h"
#include "game/session/PuzzleSession.h"
#include "view/screens/HomeScreen.h"

#include <gtest/gtest.h>

#include <memory>

namespace Brimwell::Testing {
namespace {

using Core::GameState;

// Rewarded advertisements answer at once; an interstitial closes `delay` frames after it was asked for.
class SlowInterstitials final : public Ads::IAdService {
public:
    int delay = 6;
    int shown = 0;

    bool IsRewardedAvailable(std::string_view) override { return true; }
    bool IsInterstitialAvailable() override { return true; }
    void ShowRewarded(std::string_view, Ads::AdCallback completed) override
    {
        if (completed) completed(true);
    }
    void ShowInterstitial(Ads::AdCallback closed) override
    {
        ++shown;
        pending_ = std::move(closed);
        framesLeft_ = delay;
    }
    bool Showing() const { return static_cast<bool>(pending_); }
    void Frame()
    {
        if (!pending_ || --framesLeft_ > 0) return;
        Ads::AdCallback closed = std::move(pending_);
        pending_ = nullptr;
        closed(true);
    }

private:
    Ads::AdCallback pending_;
    int framesLeft_ = 0;
};

int StageStarts(const GameSceneDriver& game, int stageId)
{
    int count = 0;
    for (const auto& [name, parameters] : game.Analytics()->Events()) {
        if (name != "stage_started") continue;
        const Analytics::AnalyticsValue* id = parameters.Find("stage_id");
        if (id && id->ToString() == std::to_string(stageId)) ++count;
    }
    return count;
}

struct EighthStage {
    std::shared_ptr<SlowInterstitials> ads = std::make_shared<SlowInterstitials>();
    std::unique_ptr<GameSceneDriver> game;

    // Boots a player who has reached stage 8 with enough stages since the last interstitial, plays it
    // by taps along its stored solution and waits for the result.
    void PlayToResult()
    {
        GameSceneOptions options;
        options.ads = ads;
        options.afterFrame = [ads = ads.get()] { ads->Frame(); };
        game = std::make_unique<GameSceneDriver>(options);
        ASSERT_TRUE(game->Booted()) << game->BootError();
        auto* home = game->Scene().FindAny<View::HomeScreen>();
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(game->WaitUntil([&] { return home->IntroDone(); }, 300));
        auto& data = game->Services()->Store().Data();
        data.highestUnlockedStage = 8;
        data.adPacing.completionsSinceInterstitial = 7;
        ASSERT_TRUE(game->Tap("UI/SafeArea/Home/PlayRoot/Play"));
        ASSERT_TRUE(game->WaitUntil([&] { return State() == GameState::Playing; }, 60));
        const auto play = game->Services()->Flow().Session();
        ASSERT_EQ(play->Stage().id, 8);
        for (int guard = 0; guard < 4 && game->IsShown("UI/SafeArea/Tip"); ++guard) {
            game->Back();  // a mechanic's tip closes with the back key
            game->Frames(20);
        }
        for (auto move = play->NextStoredSolutionMove(); move.From >= 0 && !play->IsSolved();
             move = play->NextStoredSolutionMove()) {
            ASSERT_TRUE(game->TapBottle(move.From));
            ASSERT_TRUE(game->TapBottle(move.To));
            ASSERT_TRUE(game->WaitUntilSettled());
        }
        ASSERT_EQ(State(), GameState::StageCompleted);
        ASSERT_TRUE(game->WaitUntil([&] { return game->IsShown("UI/SafeArea/Result/Panel/Next"); }, 180));
        game->Seconds(1.0);
    }
    GameState State() const { return game->Services()->States().Current(); }
};

TEST(InterstitialAfterStageTest, NextStartsTheFollowingStageOnceWhenTheAdvertisementClosesLate)
{
    EighthStage stage;
    ASSERT_NO_FATAL_FAILURE(stage.PlayToResult());
    GameSceneDriver& game = *stage.game;
    ASSERT_TRUE(game.Tap("UI/SafeArea/Result/Panel/Next"));
    ASSERT_TRUE(stage.ads->Showing()) << "stage 8 is followed by an interstitial";
    EXPECT_EQ(stage.State(), GameState::StageCompleted) << "nothing starts while it shows";
    // A second press while it shows does nothing either.
    game.Tap("UI/SafeArea/Result/Panel/Next");
    EXPECT_EQ(stage.ads->shown, 1);

    ASSERT_TRUE(game.WaitUntil([&] { return !stage.ads->Showing(); }, 30));
    ASSERT_TRUE(game.WaitUntil([&] { return stage.State() == GameState::Playing; }, 60));
    game.Seconds(1.0);
    ASSERT_NE(game.Services()->Flow().Session(), nullptr);
    EXPECT_EQ(game.Services()->Flow().Session()->Stage().id, 9);
    EXPECT_EQ(StageStarts(game, 9), 1);
    EXPECT_EQ(game.Errors(), 0u);
}

TEST(InterstitialAfterStageTest, ALateCloseAfterTheBackKeyLeftTheResultStartsNothing)
{
    EighthStage stage;
    ASSERT_NO_FATAL_FAILURE(stage.PlayToResult());
    GameSceneDriver& game = *stage.game;
    ASSERT_TRUE(game.Tap("UI/SafeArea/Result/Panel/Next"));
    ASSERT_TRUE(stage.ads->Showing());
    game.Back();
    const GameState left = stage.State();
    EXPECT_NE(left, GameState::StageCompleted) << "the back key leaves the result";

    ASSERT_TRUE(game.WaitUntil([&] { return !stage.ads->Showing(); }, 30));
    game.Seconds(1.0);
    EXPECT_EQ(stage.State(), left);
    EXPECT_EQ(StageStarts(game, 9), 0);
    EXPECT_EQ(game.Errors(), 0u);
}

}  // namespace
}  // namespace Brimwell::Testing
