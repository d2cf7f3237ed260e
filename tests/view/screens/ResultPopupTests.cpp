/*
 * Plays the result popup from a cleared stage through its timed reveal to the Next button, and
 * checks what is drawn, which cues sound and when, and where the game flow ends up. ResultStage
 * wires the popup to a toast and logs cues with their times; its Clear plays a stage to get a real
 * outcome, while Outcome makes one by hand for cases that need chosen numbers. HeldAdService keeps
 * interstitials open, so a test can act between pressing Next and the answer that continues the
 * flow. Time moves only when a test advances the harness, which is why the reveal can be cut at a
 * known step.
 */
#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/ads/IAdService.h"
#include "game/session/PuzzleSession.h"
#include "view/screens/AchievementToast.h"
#include "view/screens/ResultPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::View;
using View::Testing::ScreenHarness;
using Core::FeedbackCue;
using Core::GameState;

namespace {

// Interstitials that stay on screen until the test closes them.
class HeldAdService final : public Ads::IAdService {
public:
    // The close callbacks of interstitials still on screen, in the order they were asked for. Its
    // size tells a test how many requests were made and not yet answered.
    std::vector<Ads::AdCallback> open;

    bool IsRewardedAvailable(std::string_view) override { return false; }
    bool IsInterstitialAvailable() override { return true; }
    void ShowRewarded(std::string_view, Ads::AdCallback completed) override {
        // Answers at once with failure, and skips an empty callback because calling an empty one
        // would be an error.
        if (completed) completed(false);
    }
    void ShowInterstitial(Ads::AdCallback closed) override { open.push_back(std::move(closed)); }
    // Takes the list out before calling anything. A callback may continue the flow and ask for
    // another interstitial, which would grow the vector while it is being walked. Such a new
    // request lands in the emptied list and waits for the next CloseAll.
    void CloseAll() {
        auto closing = std::move(open);
        open.clear();
        for (auto& closed : closing) closed(true);
    }
};

// A cue with the unscaled time at which it was raised, so that the gaps between steps can be
// measured.
struct CueRecord {
    FeedbackCue cue;
    float at;
};

// The cue listener captures this stage's address, so it must not be moved once built. Called
// without an ad service it keeps the harness's own services; with one, it builds new services
// around the held ads.
struct ResultStage {
    explicit ResultStage(std::shared_ptr<HeldAdService> heldAds = nullptr) {
        if (heldAds) {
            // An interstitial due after every clear from stage 1 on, held open by the test.
            Core::GameConfig config = Core::GameConfig::CreateDefault();
            // With both values at 1, clearing stage 1 already makes an interstitial due, so a
            // single clear is enough to reach the waiting state.
            config.interstitials.firstEligibleStage = 1;
            config.interstitials.completionsBetween = 1;
            Core::PlatformServices platform = h.fixture.Platform();
            platform.Ads = heldAds;
            // This has to happen before the screens are added, since a screen receives the
            // harness's services when it is set up. Replacing them later would leave the popup
            // talking to the old flow.
            h.services = std::make_shared<Core::GameServices>(config, h.fixture.stages, platform);
            h.services->Flow().Boot();
        }
        // Drawn in the view root's order: the toast above the popup.
        result = &h.AddScreen<ResultPopup>("Result");
        toast = &h.AddScreen<AchievementToast>("AchievementBanner");
        result->Connect(toast);
        // Hands the timing of the stage and coin cues to the popup. The table test below shows the
        // other setting, where the popup raises just the star cues.
        h.services->Feedback().SetPresentationTimesCues(true);
        h.services->Feedback().Cue.Add([this](FeedbackCue cue) { cues.push_back({cue, Engine::Time::UnscaledTime()}); });
    }

    // Clears `stageId` by its stored solution and answers the flow's outcome.
    std::shared_ptr<const Core::StageOutcome> Clear(int stageId) {
        auto play = h.StartStage(stageId);
        Brimwell::Testing::PlayStoredSolution(play);
        EXPECT_EQ(h.services->States().Current(), GameState::StageCompleted);
        // Drops the cues raised while the stage was played, so that the log starts with the
        // popup's own.
        cues.clear();
        return h.services->Flow().LastOutcome();
    }

    // The cues without their times, for tests that compare order alone.
    std::vector<FeedbackCue> CuesOnly() const {
        std::vector<FeedbackCue> out;
        for (const auto& c : cues) out.push_back(c.cue);
        return out;
    }

    ScreenHarness h;
    ResultPopup* result = nullptr;
    AchievementToast* toast = nullptr;
    std::vector<CueRecord> cues;
};

// Counts a missing component as inactive. It reads the object's own flag, so a star can be active
// here while the popup around it is hidden.
bool Active(const Engine::Component* c) { return c && c->Object().IsActiveSelf(); }
float ScaleOf(const Engine::Component* c) { return c->Transform().LocalScale().x; }

// Carries no achievements or designs, so a reveal made from it brings no toast and no design
// button. The star count is passed on unchecked, which lets a test try 7 or -2.
Core::StageOutcome Outcome(int stars, int coins) {
    Core::StageOutcome outcome;
    outcome.StageId = 4;
    outcome.Stars = stars;
    outcome.Coins = coins;
    return outcome;
}

Cosmetics::CosmeticDefinition Design(const char* id, Cosmetics::CosmeticCategory category) {
    Cosmetics::CosmeticDefinition design;
    design.id = id;
    design.category = category;
    return design;
}

}  // namespace

// Follows one full reveal against the clock: the panel, three stars, the reward's bump and the
// toast.
TEST(ResultPopup, AThreeStarClearRevealsStarsRewardAndToastOnItsTimeline) {
    ResultStage s;
    const auto outcome = s.Clear(1);
    ASSERT_NE(outcome, nullptr);
    ASSERT_EQ(outcome->Stars, 3);
    ASSERT_EQ(outcome->Coins, 20);
    ASSERT_EQ(outcome->Achievements.size(), 2u);

    // Read before Show, because the first cue is expected at once and the other times are measured
    // from here.
    const float start = Engine::Time::UnscaledTime();
    s.result->Show(*outcome);
    EXPECT_TRUE(s.result->IsShown());
    EXPECT_EQ(s.result->StarsShown(), 3);
    EXPECT_EQ(s.result->RewardText(), "+۲۰");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Active(s.result->Star(i))) << i;
        // The stars to be shown are active from the start but have no size until their turn comes.
        EXPECT_FLOAT_EQ(ScaleOf(s.result->Star(i)), 0) << "stars wait for the panel";
    }
    EXPECT_FALSE(Active(s.result->NewDesignButton())) << "stage 1 grants no design";

    s.h.Seconds(2.2f);
    EXPECT_FALSE(s.result->IsRevealing());
    // The panel pops for 0.32 s, the stars 0.3 s apart, then the coin cue with the bump.
    const std::vector<FeedbackCue> order{FeedbackCue::StageComplete, FeedbackCue::Star, FeedbackCue::StarSecond,
                                         FeedbackCue::StarThird, FeedbackCue::Coin};
    // The toast's own cue is left out, since it belongs to another screen. It comes after the five
    // compared here, so the indices into s.cues below still match the expected order.
    std::vector<FeedbackCue> seen;
    for (const auto& c : s.cues)
        if (c.cue != FeedbackCue::Achievement) seen.push_back(c.cue);
    ASSERT_EQ(seen, order);
    // The panel's 0.32 s sets the first star, and each further step adds 0.3 s: 0.62, 0.92, then
    // 1.22 for the coin. The tolerance of two and a half frames, about 0.04 s, allows for steps
    // that begin on a frame boundary.
    const float expected[] = {0, 0.32f, 0.62f, 0.92f, 1.22f};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_NEAR(s.cues[i].at - start, expected[i], 2.5f / 60) << Core::ToString(s.cues[i].cue);
    }
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ScaleOf(s.result->Star(i)), 1) << i;
    EXPECT_FLOAT_EQ(ScaleOf(s.result->Reward()), 1);
    EXPECT_FLOAT_EQ(ScaleOf(s.result->Panel()), 1);

    // The toast comes 0.25 s after the bump, with the clear's two achievements.
    EXPECT_EQ(s.toast->ShownCount(), 1);
    EXPECT_EQ(s.toast->Announced(), 2);
    EXPECT_EQ(s.toast->CountText(), "۲");
}

// Samples the scale on 40 frames, about 0.67 s, which covers the panel's 0.32 s and the bump. The
// upper limit is the exact peak of 1.25; the lower one is looser because no frame has to fall
// right on the peak.
TEST(ResultPopup, TheRewardBumpsFromAQuarterLargerDownToItsSize) {
    ResultStage s;
    s.result->Show(Outcome(0, 0));
    // No stars: the bump follows the panel's pop at once.
    float largest = 0;
    for (int i = 0; i < 40; ++i) {
        s.h.Frame();
        largest = std::max(largest, ScaleOf(s.result->Reward()));
    }
    EXPECT_GT(largest, 1.2f);
    EXPECT_LE(largest, 1.25f + 1e-4f);
    EXPECT_FLOAT_EQ(ScaleOf(s.result->Reward()), 1);
}

// The bump changes the reward's scale, so a reveal stopped in the middle leaves it enlarged unless
// the next Show puts it back.
TEST(ResultPopup, ARevealCutShortInItsBumpLeavesTheNextAmountAtItsSize) {
    // Cut by hiding (Next pressed during the bump) and by a second Show.
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden, then shown" : "shown again");
        ResultStage s;
        s.result->Show(Outcome(0, 5));
        // Steps frame by frame until the reward is clearly enlarged. The limit of 60 frames keeps
        // a missing bump from looping for ever, and the check after it makes sure the cut really
        // falls inside the bump.
        for (int i = 0; i < 60 && ScaleOf(s.result->Reward()) < 1.15f; ++i) s.h.Frame();
        ASSERT_GT(ScaleOf(s.result->Reward()), 1.15f) << "caught in its bump";
        if (hidden) s.result->SetVisible(false);
        s.result->Show(Outcome(2, 5));
        // Through the panel's pop and both stars, before its own bump.
        for (int i = 0; i < 50; ++i) {
            // The new reveal has two stars, so its bump starts at 0.32 + 2 × 0.3 = 0.92 s, about
            // frame 55. Fifty frames stay short of that, and any scale other than 1 must be left
            // over from the first reveal.
            s.h.Frame();
            ASSERT_FLOAT_EQ(ScaleOf(s.result->Reward()), 1) << "frame " << i;
        }
    }
}

// Star counts outside the range are clamped: 7 shows three and -2 shows none. An amount of zero
// brings no coin cue although the reward still bumps, and a missing outcome is shown like zero
// stars and zero coins.
TEST(ResultPopup, StarsCoinsAndCuesFollowTheOutcome) {
    const struct {
        std::optional<Core::StageOutcome> outcome;
        // Whether the popup raises the stage and coin cues itself; the row overrides what
        // ResultStage set.
        bool presentationTimes;
        int stars;
        const char* reward;
        std::vector<FeedbackCue> cues;
    } table[] = {
        {Outcome(1, 12), true, 1, "+۱۲", {FeedbackCue::StageComplete, FeedbackCue::Star, FeedbackCue::Coin}},
        {Outcome(0, 0), true, 0, "+۰", {FeedbackCue::StageComplete}},
        {Outcome(7, 5), true, 3, "+۵",
         {FeedbackCue::StageComplete, FeedbackCue::Star, FeedbackCue::StarSecond, FeedbackCue::StarThird, FeedbackCue::Coin}},
        {Outcome(-2, 5), true, 0, "+۵", {FeedbackCue::StageComplete, FeedbackCue::Coin}},
        // The router times these two itself then; the stars are the popup's alone.
        {Outcome(2, 30), false, 2, "+۳۰", {FeedbackCue::Star, FeedbackCue::StarSecond}},
        {std::nullopt, true, 0, "+۰", {FeedbackCue::StageComplete}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.reward + std::string(" stars ") + std::to_string(row.stars));
        ResultStage s;
        s.h.services->Feedback().SetPresentationTimesCues(row.presentationTimes);
        s.result->Show(row.outcome);
        // Two seconds outlast the longest row, where three stars put the bump at 1.22 s.
        s.h.Seconds(2);
        EXPECT_EQ(s.result->StarsShown(), row.stars);
        EXPECT_EQ(s.result->RewardText(), row.reward);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Active(s.result->Star(i)), i < row.stars) << i;
        EXPECT_EQ(s.CuesOnly(), row.cues);
        EXPECT_FALSE(Active(s.result->NewDesignButton()));
        EXPECT_EQ(s.toast->ShownCount(), 0);
        EXPECT_FLOAT_EQ(ScaleOf(s.result->Reward()), 1) << "bumped whatever the amount";
    }
}

// Stage 1's clear brings achievements, so a first reveal that kept running would betray itself
// through extra cues or a toast.
TEST(ResultPopup, ASecondShowStopsTheRunningRevealAndStartsAgain) {
    ResultStage s;
    const auto outcome = s.Clear(1);
    s.result->Show(*outcome);
    // The first star starts at 0.32 s and the second at 0.62 s, so the cut falls between them.
    s.h.Seconds(0.5f);  // the first star is popping
    ASSERT_TRUE(s.result->IsRevealing());
    s.cues.clear();
    s.result->Show(Outcome(1, 3));
    EXPECT_EQ(s.result->StarsShown(), 1);
    EXPECT_FALSE(Active(s.result->Star(1)));
    s.h.Seconds(3);
    // Only the second reveal's cues: one panel, one star, one coin, and no toast from the first.
    EXPECT_EQ(s.CuesOnly(), (std::vector<FeedbackCue>{FeedbackCue::StageComplete, FeedbackCue::Star, FeedbackCue::Coin}));
    EXPECT_EQ(s.toast->ShownCount(), 0);
    // This star was cut in the middle of its pop and then used again, and must still end at full
    // size.
    EXPECT_FLOAT_EQ(ScaleOf(s.result->Star(0)), 1);
    EXPECT_EQ(s.result->RewardText(), "+۳");
}

// At 0.5 s two stars, the coin cue and the toast are still to come. Hiding has to stop all of
// them, or they would sound over whatever screen follows.
TEST(ResultPopup, HidingEndsTheRevealWithoutItsLaterSteps) {
    ResultStage s;
    const auto outcome = s.Clear(1);
    s.result->Show(*outcome);
    s.h.Seconds(0.5f);
    s.result->SetVisible(false);
    // Cleared after hiding, so that anything found later comes from a reveal that should have
    // ended.
    s.cues.clear();
    s.h.Seconds(3);
    EXPECT_TRUE(s.cues.empty());
    EXPECT_EQ(s.toast->ShownCount(), 0);
}

TEST(ResultPopup, TheNewDesignButtonAsksForTheFirstDesignsCategory) {
    ResultStage s;
    std::vector<Cosmetics::CosmeticCategory> asked;
    s.result->DesignsRequested.Add([&](Cosmetics::CosmeticCategory c) { asked.push_back(c); });
    Core::StageOutcome outcome = Outcome(2, 20);
    // Two designs of different categories, so the answer shows which of them the button used.
    outcome.Cosmetics = {Design("bottle_a", Cosmetics::CosmeticCategory::Bottle),
                         Design("bg_b", Cosmetics::CosmeticCategory::Background)};
    s.result->Show(outcome);
    EXPECT_FALSE(Active(s.result->NewDesignButton())) << "it pops only after the bump";
    s.h.Seconds(2);
    ASSERT_TRUE(Active(s.result->NewDesignButton()));
    EXPECT_FLOAT_EQ(ScaleOf(s.result->NewDesignButton()), 1);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Result/Panel/NewDesign"));
    EXPECT_EQ(asked, (std::vector<Cosmetics::CosmeticCategory>{Cosmetics::CosmeticCategory::Bottle}));

    // A later result without designs hides the button again.
    s.result->Show(Outcome(3, 20));
    s.h.Seconds(2);
    EXPECT_FALSE(Active(s.result->NewDesignButton()));
}

TEST(ResultPopup, NextStartsTheFollowingStageAndHomeWhenThereIsNone) {
    {
        // Stage 1 has a successor, so Next starts stage 2 and the button is live again once the
        // flow has moved on.
        ResultStage s;
        const auto outcome = s.Clear(1);
        s.result->Show(*outcome);
        s.h.Seconds(2);
        ASSERT_TRUE(s.h.Tap("UI/SafeArea/Result/Panel/Next"));
        EXPECT_EQ(s.h.services->States().Current(), GameState::Playing);
        ASSERT_NE(s.h.services->Flow().Session(), nullptr);
        EXPECT_EQ(s.h.services->Flow().Session()->Stage().id, 2);
        EXPECT_TRUE(s.result->NextButton()->interactable);
    }
    {
        // The last stage of the game: nothing follows, so the player lands at home.
        ResultStage s;
        const int last = s.h.services->Progression().StageCount();
        // Unlocks the last stage directly, so the test can play it without clearing those before
        // it.
        s.h.services->Store().Data().highestUnlockedStage = last;
        const auto outcome = s.Clear(last);
        s.result->Show(*outcome);
        s.h.Seconds(2);
        ASSERT_TRUE(s.h.Tap("UI/SafeArea/Result/Panel/Next"));
        EXPECT_EQ(s.h.services->States().Current(), GameState::Home);
        EXPECT_EQ(s.h.services->Flow().Session(), nullptr);
    }
}

// Next goes dead at the first press and stays so until the interstitial closes. Without that, each
// press could queue its own continuation and start a stage of its own.
TEST(ResultPopup, NextPressedAgainWhileTheInterstitialShowsStartsOneStage) {
    auto ads = std::make_shared<HeldAdService>();
    ResultStage s(ads);
    int started = 0;
    s.h.services->Flow().SessionStarted.Add([&](const auto&) { ++started; });
    const auto outcome = s.Clear(1);
    s.result->Show(*outcome);
    s.h.Seconds(2);
    // Clear started a session too, so the count is reset before the press under test.
    started = 0;
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Result/Panel/Next"));
    ASSERT_EQ(ads->open.size(), 1u);
    EXPECT_FALSE(s.result->NextButton()->interactable);
    // Tries both ways in: a tap through the event system, whose result does not matter here, and a
    // direct click on the button.
    s.h.Tap("UI/SafeArea/Result/Panel/Next");
    s.result->NextButton()->Click();
    EXPECT_EQ(ads->open.size(), 1u) << "presses while waiting ask for nothing";
    ads->CloseAll();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(s.h.services->Flow().Session()->Stage().id, 2);
    EXPECT_EQ(s.h.services->States().Current(), GameState::Playing);
}

// The continuation of Next arrives after the player has left the result. It must notice that and
// neither change the state nor open a session.
TEST(ResultPopup, AContinuationAfterLeavingTheResultStartsNothing) {
    auto ads = std::make_shared<HeldAdService>();
    ResultStage s(ads);
    const auto outcome = s.Clear(1);
    s.result->Show(*outcome);
    s.h.Seconds(2);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Result/Panel/Next"));
    ASSERT_EQ(ads->open.size(), 1u);
    // The back key from the result goes to the stage map while the interstitial is up.
    s.h.services->Flow().NavigateBack();
    s.result->SetVisible(false);
    ASSERT_EQ(s.h.services->States().Current(), GameState::StageSelection);
    // Delivers the answer that Next was waiting for, now that the stage map is the current state.
    ads->CloseAll();
    EXPECT_EQ(s.h.services->States().Current(), GameState::StageSelection);
    EXPECT_EQ(s.h.services->Flow().Session(), nullptr);
}

// Two results share one popup, and the first still has an answer outstanding when the second is
// shown. The new result must not inherit the dead button, and the late answer must not press on
// for it.
TEST(ResultPopup, ALaterResultHasALiveNextAndAStaleContinuationLeavesIt) {
    auto ads = std::make_shared<HeldAdService>();
    ResultStage s(ads);
    s.result->Show(*s.Clear(1));
    s.h.Seconds(2);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Result/Panel/Next"));
    ASSERT_EQ(ads->open.size(), 1u);
    s.h.services->Flow().NavigateBack();
    s.result->SetVisible(false);

    // The player clears stage 2 from the map while the first interstitial never answered.
    s.result->Show(*s.Clear(2));
    EXPECT_TRUE(s.result->NextButton()->interactable);
    s.h.Seconds(2);
    // The first result's answer arrives late: it belongs to a result no longer shown.
    ads->CloseAll();
    EXPECT_EQ(s.h.services->States().Current(), GameState::StageCompleted);
    EXPECT_TRUE(s.result->NextButton()->interactable);

    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Result/Panel/Next"));
    ads->CloseAll();
    // Stage 3 shows that the second result's own continuation works after the stale one was
    // ignored.
    EXPECT_EQ(s.h.services->Flow().Session()->Stage().id, 3);
}

TEST(ResultPopup, WithoutAToastTheRevealEndsAfterItsLastPop) {
    ResultStage s;
    s.result->Connect(nullptr);
    const auto outcome = s.Clear(1);
    // Makes sure there was something to announce; otherwise a missing toast would prove nothing.
    ASSERT_FALSE(outcome->Achievements.empty());
    s.result->Show(*outcome);
    // Three stars put the bump at 1.22 s, so 1.6 s covers it. The extra second afterwards would
    // catch a toast that came late.
    s.h.Seconds(1.6f);  // the panel, three stars and the bump
    EXPECT_FALSE(s.result->IsRevealing());
    s.h.Seconds(1);
    EXPECT_EQ(s.toast->ShownCount(), 0);
}
