/*
 * Drives the home screen through a test harness and checks what a player would see: the logo
 * intro, the stage pill and Play button, the menu with its dots, and the coin count. Each test
 * builds its own HomeStage, changes game services or stored data, shows the screen, and then
 * advances simulated time before reading the result. Order matters, because data set before a
 * showing is read by it, while data changed later needs a refresh call, a new showing or a wallet
 * event to appear. Taps go through scene paths, so those paths are checked along with the
 * behaviour behind them.
 */
#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/PropertySheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "game/GameServices.h"
#include "game/session/PuzzleSession.h"
#include "view/kit/PersianNumbers.h"
#include "view/screens/HomeScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace Brimwell;
using namespace Brimwell::View;
using View::Testing::ScreenHarness;
using Core::GameState;

namespace {

// The handler added in the constructor captures this, so a HomeStage must stay where it was built;
// copying or moving it would leave the handler counting into the old object.
struct HomeStage {
    explicit HomeStage(View::Testing::HarnessOptions options = {}) : h(std::move(options)) {
        home = &h.AddScreen<HomeScreen>("Home");
        home->IntroFinished.Add([this] { ++finished; });
    }

    // One frame is run after showing, so callers see the screen in its first animated state, with
    // the intro started but far from over.
    void Show() {
        home->SetVisible(true);
        h.Frame();
    }

    ScreenHarness h;
    HomeScreen* home = nullptr;
    int finished = 0;
};

// Reads x alone, which stands for the whole scale only where an element is scaled evenly.
float ScaleOf(const Engine::Component* c) { return c->Transform().LocalScale().x; }

// The resting layout that the finished intro, the interrupted intro and later showings must all
// reach. Non-fatal expectations are used so that one run reports every element out of place.
void ExpectEndState(const HomeScreen& home) {
    EXPECT_EQ(home.Logo()->AnchoredPosition(), HomeScreen::LogoPosition);
    EXPECT_FLOAT_EQ(ScaleOf(home.StagePill()), 1);
    EXPECT_FLOAT_EQ(ScaleOf(home.PlayButton()), 1);
    EXPECT_FLOAT_EQ(ScaleOf(home.Menu()), 1);
}

// A stored, resumable snapshot of `stageId` with one pour made, the play dropped and the game back home.
void LeaveSnapshotOf(ScreenHarness& h, int stageId) {
    auto play = h.StartStage(stageId);
    // A fatal assertion returns from this helper only. The calling test carries on, so it should
    // check for itself that the snapshot took effect, as the stage 3 case does through PlayStage.
    ASSERT_TRUE(h.PlayStoredMove());
    // Persisting comes before ending, while there is still a running play to store.
    h.services->Flow().PersistSession();
    h.services->Flow().EndSession();
    ASSERT_TRUE(h.services->States().TryTransition(GameState::Home));
}

}  // namespace

TEST(HomeScreen, BuildsTheLogoShineWithItsOwnMaterialCopy) {
    HomeStage s;
    HomeScreen& home = *s.home;
    // Fatal, because the shine material is dereferenced further down.
    ASSERT_TRUE(home.LogoShimmers());
    ASSERT_NE(s.h.Find("UI/SafeArea/Home/Logo/Shine"), nullptr);
    // A copy: the logo's values must not leak into the catalog's shared material.
    EXPECT_NE(home.LogoShine().get(), s.h.art->uiShimmerMaterial.get());
    const auto& shine = *home.LogoShine();
    EXPECT_EQ(shine.Properties().GetVector(Engine::PropertyId("_Sweep")), (Engine::Vec4{3, 0.075f, 0.9f, 0}));
    EXPECT_EQ(shine.Properties().GetColor(Engine::PropertyId("_SweepColor")), (Engine::Color{1, 0.98f, 0.88f, 1}));
    EXPECT_FLOAT_EQ(shine.Properties().GetFloat(Engine::PropertyId("_Spread")), 0.21f);
    for (const char* path : {"UI/SafeArea/Home/Stage/Number", "UI/SafeArea/Home/PlayRoot/Play", "UI/SafeArea/Home/Coins/Amount",
                             "UI/SafeArea/Home/Settings", "UI/SafeArea/Home/Menu/Map", "UI/SafeArea/Home/Menu/Daily/Dot",
                             "UI/SafeArea/Home/Menu/Achievements/Dot", "UI/SafeArea/Home/Menu/Themes/Dot"}) {
        EXPECT_NE(s.h.Find(path), nullptr) << path;
    }
    // Map is the one menu entry that must have no dot; the other three were required to have one
    // in the loop above.
    EXPECT_EQ(s.h.Find("UI/SafeArea/Home/Menu/Map/Dot"), nullptr);
}

TEST(HomeScreen, IntroPlaysOncePerRunAndEndsInPlace) {
    HomeStage s;
    HomeScreen& home = *s.home;
    s.Show();
    EXPECT_TRUE(home.IntroPlayed());
    EXPECT_FALSE(home.IntroDone());
    // After its first frame the logo waits in the middle of the screen and the rest is not yet there.
    const float h = s.home->Object().Get<Engine::RectNode>()->Size().y;
    // The height is read from the live node, so the check holds for any harness screen size. With
    // a height of 1920 the logo would be expected at y = -960.
    EXPECT_EQ(home.Logo()->AnchoredPosition(), (Engine::Vec2{0, -h / 2}));
    EXPECT_FLOAT_EQ(ScaleOf(home.StagePill()), 0);
    EXPECT_FLOAT_EQ(ScaleOf(home.PlayButton()), 0);
    EXPECT_FLOAT_EQ(ScaleOf(home.Menu()), 0);

    // The two waits bracket the end of the intro: after 1.7 seconds it must still be running, and
    // after 1.9 it must be over. Changing the intro's timing means moving these numbers too.
    s.h.Seconds(1.7f);
    EXPECT_FALSE(home.IntroDone()) << "the menu is still popping in";
    EXPECT_EQ(s.finished, 0);
    s.h.Seconds(0.2f);
    EXPECT_TRUE(home.IntroDone());
    EXPECT_EQ(s.finished, 1);
    ExpectEndState(home);

    // A later showing rereads everything but plays nothing.
    home.SetVisible(false);
    // No time passes between showing and the single frame below, so a replayed intro would be
    // caught with its scales back near zero.
    home.SetVisible(true);
    s.h.Frame();
    ExpectEndState(home);
    // Longer than the whole intro, so a hidden replay would have raised the count to 2 by now.
    s.h.Seconds(2);
    EXPECT_EQ(s.finished, 1);
}

TEST(HomeScreen, AnIntroCutShortLeavesTheMenuWholeAndReportsItsEnd) {
    // Hidden while the logo rises, and hidden while the menu pops: both must end in the same place.
    for (const float cut : {0.6f, 1.7f}) {
        // Names the cut time in failure messages, since both rounds run the same lines.
        SCOPED_TRACE(cut);
        // A fresh stage for each cut is needed because the intro plays once per run; a reused one
        // would have nothing left to interrupt.
        HomeStage s;
        HomeScreen& home = *s.home;
        s.Show();
        s.h.Seconds(cut);
        // Guards the test itself: if the intro had already ended, hiding the screen would
        // interrupt nothing and the checks below would prove little.
        ASSERT_FALSE(home.IntroDone());
        home.SetVisible(false);
        // No frame runs after hiding, so the hide call itself must finish the intro, place the
        // elements and raise the event.
        EXPECT_TRUE(home.IntroDone());
        EXPECT_EQ(s.finished, 1);
        ExpectEndState(home);

        home.SetVisible(true);
        s.h.Seconds(2);
        ExpectEndState(home);
        EXPECT_EQ(s.finished, 1);
    }
}

TEST(HomeScreen, PillShowsThePlayStageAndPlayStartsIt) {
    {
        // Each case sits in its own scope, so its harness is gone before the next one is built.
        HomeStage s;
        s.Show();
        EXPECT_EQ(s.home->StageText(), "۱");
        // The starting balance of 200 also underlies the wallet test, where adding 1050 gives
        // 1250.
        EXPECT_EQ(s.home->CoinsText(), "۲۰۰");
        // Waits out the intro, since the Play button starts at scale zero.
        s.h.Seconds(2);
        ASSERT_TRUE(s.h.Tap("UI/SafeArea/Home/PlayRoot/Play"));
        EXPECT_EQ(s.h.services->States().Current(), GameState::Playing);
        ASSERT_NE(s.h.services->Flow().Session(), nullptr);
        EXPECT_EQ(s.h.services->Flow().Session()->Stage().id, 1);
    }
    {
        // A stored play of stage 3 wins over the progression's stage 5, and Play resumes it.
        HomeStage s;
        LeaveSnapshotOf(s.h, 3);
        s.h.services->Store().Data().highestUnlockedStage = 5;
        // Confirms that the two sources disagree, 3 against 5, so the pill can show which of them
        // wins.
        ASSERT_EQ(s.h.services->Progression().CurrentStage(), 5);
        s.Show();
        EXPECT_EQ(s.home->PlayStage(), 3);
        EXPECT_EQ(s.home->StageText(), "۳");
        s.h.Seconds(2);
        ASSERT_TRUE(s.h.Tap("UI/SafeArea/Home/PlayRoot/Play"));
        const auto& play = s.h.services->Flow().Session();
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->Stage().id, 3);
        // The one move is the pour made by LeaveSnapshotOf; a fresh start would give 0.
        EXPECT_EQ(play->MoveCount(), 1) << "resumed, not started fresh";
    }
    {
        // Every stage cleared: the last stage again.
        HomeStage s;
        auto& data = s.h.services->Store().Data();
        const int last = s.h.services->Progression().StageCount();
        // Unlocking the last stage alone does not clear it, so it is also started and solved
        // before returning home.
        data.highestUnlockedStage = last;
        auto play = s.h.StartStage(last);
        Brimwell::Testing::PlayStoredSolution(play);
        s.h.services->Flow().ExitStage(GameState::Home);
        ASSERT_EQ(s.h.services->States().Current(), GameState::Home);
        s.Show();
        EXPECT_EQ(s.home->PlayStage(), last);
        EXPECT_EQ(s.home->StageText(), PersianNumbers::Format(last));
    }
}

TEST(HomeScreen, PlayThatCannotStartChangesNothing) {
    // Stage 1 replaced by a record no play can be built from.
    View::Testing::HarnessOptions options;
    Puzzle::StageDefinition broken;
    // Only the id is set and everything else keeps its default, which leaves a stage with no
    // usable content.
    broken.id = 1;
    options.stages[1] = broken;
    HomeStage s(std::move(options));
    s.Show();
    s.h.Seconds(2);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Home/PlayRoot/Play"));
    s.h.Frame();
    EXPECT_EQ(s.h.services->States().Current(), GameState::Home);
    EXPECT_EQ(s.h.services->Flow().Session(), nullptr);
    EXPECT_TRUE(s.home->IsShown());
    EXPECT_EQ(s.home->StageText(), "۱");
    // The failed start must leave the screen at rest as well as the state and session untouched.
    ExpectEndState(*s.home);
}

TEST(HomeScreen, MenuButtonsRaiseTheirEventsAndMapOpensTheStageMap) {
    HomeStage s;
    s.Show();
    s.h.Seconds(2);
    int settings = 0, daily = 0, achievements = 0, themes = 0;
    s.home->SettingsRequested.Add([&] { ++settings; });
    s.home->DailyRequested.Add([&] { ++daily; });
    s.home->AchievementsRequested.Add([&] { ++achievements; });
    s.home->ThemesRequested.Add([&] { ++themes; });
    const struct {
        const char* path;
        int* counter;
    } table[] = {{"UI/SafeArea/Home/Settings", &settings},
                 {"UI/SafeArea/Home/Menu/Daily", &daily},
                 {"UI/SafeArea/Home/Menu/Achievements", &achievements},
                 {"UI/SafeArea/Home/Menu/Themes", &themes}};
    for (const auto& row : table) {
        // The count is compared with its value just before the tap, so each row stands alone
        // whatever earlier rows did.
        const int before = *row.counter;
        ASSERT_TRUE(s.h.Tap(row.path)) << row.path;
        EXPECT_EQ(*row.counter, before + 1) << row.path;
    }
    // Catches a button that also raises another's event. If Daily raised themes too, the Themes
    // row would still pass, going from 1 to 2, but the sum would be 5.
    EXPECT_EQ(settings + daily + achievements + themes, 4) << "each tap raised exactly its own event";

    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Home/Menu/Map"));
    EXPECT_EQ(s.h.services->States().Current(), GameState::StageSelection);
    // From the stage map, StageSelection is no move: a second press changes nothing.
    s.home->MapButton()->Click();
    EXPECT_EQ(s.h.services->States().Current(), GameState::StageSelection);
}

TEST(HomeScreen, DotsFollowTheirRulesOnEachRefresh) {
    HomeStage s;
    auto& services = *s.h.services;
    s.Show();
    // A new player can claim day one and has nothing else new.
    EXPECT_TRUE(s.home->DailyDotShown());
    EXPECT_FALSE(s.home->AchievementsDotShown());
    EXPECT_FALSE(s.home->DesignsDotShown());

    // A positive result means the claim went through; without that the dot would rightly stay lit.
    ASSERT_GT(services.DailyRewards().Claim(false), 0);
    // The dots are refreshed by hand after each change here, so these checks cover the rule behind
    // a dot and not what triggers its update.
    s.home->RefreshDailyDot();
    EXPECT_FALSE(s.home->DailyDotShown());

    // Clearing a stage unlocks achievements the player has not seen yet.
    auto play = s.h.StartStage(1);
    Brimwell::Testing::PlayStoredSolution(play);
    ASSERT_GT(services.Achievements().NewCount(), 0);
    s.home->RefreshAchievementsDot();
    EXPECT_TRUE(s.home->AchievementsDotShown());
    services.Achievements().MarkSeen();
    s.home->RefreshAchievementsDot();
    EXPECT_FALSE(s.home->AchievementsDotShown());

    // A design won in either category lights the designs dot until both are seen.
    for (const auto category : {Cosmetics::CosmeticCategory::Bottle, Cosmetics::CosmeticCategory::Background}) {
        std::string unowned;
        for (const auto& design : services.Cosmetics().Catalog().InCategory(category)) {
            // The empty check keeps the first unowned design and skips the rest. The id is copied
            // into a string, so it can be used after the loop.
            if (unowned.empty() && !services.Cosmetics().IsOwned(design.id)) unowned = design.id;
        }
        ASSERT_FALSE(unowned.empty());
        // As a stage reward leaves it: owned and marked new.
        ASSERT_TRUE(services.Cosmetics().Grant(unowned, "test"));
        services.Store().Data().newCosmetics.push_back(unowned);
        s.home->RefreshDesignsDot();
        EXPECT_TRUE(s.home->DesignsDotShown());
        // Marks one category only. The Bottle round ends with its design seen, so in the
        // Background round the lit dot can come only from the new background.
        services.Cosmetics().MarkSeen(category);
        s.home->RefreshDesignsDot();
        EXPECT_FALSE(s.home->DesignsDotShown());
    }
}

TEST(HomeScreen, ShowingRecomputesAndOnlyAShownScreenFollowsTheWallet) {
    HomeStage s;
    auto& wallet = s.h.services->Wallet();
    s.Show();
    s.h.Seconds(2);
    wallet.Add(1050, "test");
    EXPECT_EQ(s.home->CoinsText(), PersianNumbers::FormatGrouped(1250));

    s.home->SetVisible(false);
    // While the screen is hidden the wallet, the daily reward and the unlocked stage all change,
    // so the next showing has to reread all three.
    wallet.Add(50, "test");
    EXPECT_EQ(s.home->CoinsText(), PersianNumbers::FormatGrouped(1250)) << "hidden, it hears nothing";
    ASSERT_GT(s.h.services->DailyRewards().Claim(false), 0);
    s.h.services->Store().Data().highestUnlockedStage = 4;
    s.home->SetVisible(true);
    // Compared with the live balance and not a fixed number, because the daily claim may have paid
    // in coins on top of the 50.
    EXPECT_EQ(s.home->CoinsText(), PersianNumbers::FormatGrouped(wallet.Balance()));
    EXPECT_EQ(s.home->StageText(), "۴");
    EXPECT_FALSE(s.home->DailyDotShown());
}

TEST(HomeScreen, PlayPulsesAndActiveDotsBounceWithinTheirRanges) {
    HomeStage s;
    s.Show();
    s.h.Seconds(2);
    ASSERT_TRUE(s.home->DailyDotShown());
    const auto* dot = s.h.Find("UI/SafeArea/Home/Menu/Daily/Dot");
    const auto* idle = s.h.Find("UI/SafeArea/Home/Menu/Achievements/Dot");
    // The lows start above and the highs below the expected ranges, so the first frame replaces
    // all four.
    float pulseLow = 2, pulseHigh = 0, dotLow = 2, dotHigh = 0;
    // The frames must cover a full swing of both animations, or the extremes checked below would
    // not be reached.
    for (int i = 0; i < 150; ++i) {
        s.h.Frame();
        const Engine::Vec3 pulse = s.home->PlayRoot()->Transform().LocalScale();
        EXPECT_FLOAT_EQ(pulse.z, 1);
        pulseLow = std::min(pulseLow, pulse.x);
        pulseHigh = std::max(pulseHigh, pulse.x);
        const float d = dot->Transform().LocalScale().x;
        dotLow = std::min(dotLow, d);
        dotHigh = std::max(dotHigh, d);
    }
    // The pulse swings 0.035 to either side of 1. The tolerance allows for frames that land just
    // beside a peak.
    EXPECT_NEAR(pulseLow, 0.965f, 0.002f);
    EXPECT_NEAR(pulseHigh, 1.035f, 0.002f);
    // Unlike the pulse, the bounce goes one way: from 1 up to 1.12, and not below its resting
    // size.
    EXPECT_GE(dotLow, 1.0f);
    EXPECT_NEAR(dotLow, 1.0f, 0.01f);
    EXPECT_NEAR(dotHigh, 1.12f, 0.002f);
    EXPECT_FLOAT_EQ(idle->Transform().LocalScale().x, 1) << "an inactive dot does not bounce";
    EXPECT_FLOAT_EQ(ScaleOf(s.home->PlayButton()), 1) << "the pulse is on the root, not the button";
}
