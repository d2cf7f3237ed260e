/*
 * Checks when a full-screen ad may appear between stages: the stage must be high enough, enough
 * stages must have been completed since the last ad, and enough time must have passed.
 * InterstitialPolicy reads and writes its counters in the fixture's saved data, so tests set up a
 * situation by editing that data and then ask ShouldShow. RecordStageCompleted raises the count,
 * and RecordShown resets it and stamps the time. The longest test joins policy, ad service and
 * analytics in the order a game would call them.
 */
#include "game/ads/InterstitialPolicy.h"

#include "core/Errors.h"
#include "game/ads/AdPlacements.h"
#include "game/ads/AdRequests.h"
#include "game/ads/SimulatedAdService.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/analytics/AnalyticsExtensions.h"
#include "game/analytics/AnalyticsParameters.h"
#include "game/analytics/RecordingAnalyticsService.h"
#include "tests/game/support/StoreFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Brimwell::Ads {
namespace {

using Core::TimeSpan;

struct InterstitialTest : testing::Test {
    Testing::StoreFixture fixture;

    // A null config selects the defaults. Policies made here share the fixture's store and clock,
    // so a new one carries on from the saved state.
    InterstitialPolicy Policy(const InterstitialConfig* config = nullptr)
    {
        return InterstitialPolicy(config, *fixture.store, fixture.clock);
    }
    // Dates the last ad relative to the fixture's clock; a negative value puts it in the future.
    void ShownSecondsAgo(std::int64_t seconds)
    {
        fixture.Data().adPacing.lastInterstitialUtcTicks =
            fixture.clock->UtcNow().Ticks() - seconds * TimeSpan::TicksPerSecond;
    }
};

TEST_F(InterstitialTest, TheFirstEligibleStageIsTheEighthWithDefaults)
{
    auto policy = Policy();
    // From the fourth completion on the count is already sufficient, so for stages 4 to 7 it is
    // the stage number that holds the ad back.
    for (std::int32_t stage = 1; stage <= 7; ++stage) {
        policy.RecordStageCompleted();
        EXPECT_FALSE(policy.ShouldShow(stage)) << "stage " << stage;
    }
    policy.RecordStageCompleted();
    EXPECT_TRUE(policy.ShouldShow(8));
    EXPECT_EQ(fixture.Data().adPacing.completionsSinceInterstitial, 8);
    EXPECT_TRUE(fixture.store->IsDirty());
    EXPECT_EQ(fixture.saves->SaveCount(), 0);  // the autosave writes it
}

TEST_F(InterstitialTest, TimeSinceTheLastOneHoldsTheNextBack)
{
    struct Case {
        std::int64_t secondsAgo;
        bool expected;
    };
    const Case cases[] = {
        {89, false},
        {90, true},
        {3600, true},
        {0, false},
        {-30, true},  // a last time in the future: the clock was set back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        // Four completions and stage 20 meet the other two conditions, which leaves the elapsed
        // time to decide.
        fixture.Data().adPacing.completionsSinceInterstitial = 4;
        ShownSecondsAgo(c.secondsAgo);
        EXPECT_EQ(Policy().ShouldShow(20), c.expected);
    }
    // Just short of the limit, to the tick.
    fixture.Data().adPacing.lastInterstitialUtcTicks = fixture.clock->UtcNow().Ticks() - 90 * TimeSpan::TicksPerSecond + 1;
    // The elapsed time is 90 s less one tick. A comparison in seconds rounded up to 90 would
    // wrongly let this through.
    EXPECT_FALSE(Policy().ShouldShow(20));
}

TEST_F(InterstitialTest, ClearsSinceTheLastOneMustReachTheConfiguredCount)
{
    auto policy = Policy();
    ShownSecondsAgo(1000);
    policy.RecordShown();
    EXPECT_EQ(fixture.Data().adPacing.completionsSinceInterstitial, 0);
    EXPECT_EQ(fixture.Data().adPacing.lastInterstitialUtcTicks, fixture.clock->UtcNow().Ticks());
    EXPECT_EQ(fixture.Data().statistics.interstitialsShown, 1);

    // Ten minutes rule out the time limit, so the refusals at clears 1 to 3 come from the count
    // alone.
    fixture.clock->Advance(TimeSpan::FromMinutes(10));
    for (int clear = 1; clear <= 3; ++clear) {
        policy.RecordStageCompleted();
        EXPECT_FALSE(policy.ShouldShow(30)) << "clear " << clear;
    }
    policy.RecordStageCompleted();
    EXPECT_TRUE(policy.ShouldShow(30));
}

TEST_F(InterstitialTest, ConfigurationSwitches)
{
    fixture.Data().adPacing.completionsSinceInterstitial = 1;
    InterstitialConfig config;
    config.completionsBetween = 0;  // counts as 1
    EXPECT_TRUE(Policy(&config).ShouldShow(8));
    config.completionsBetween = -4;
    EXPECT_TRUE(Policy(&config).ShouldShow(8));

    // With 100 completions and stage 500 the other conditions are met, so the refusal comes from
    // the switch.
    fixture.Data().adPacing.completionsSinceInterstitial = 100;
    config.enabled = false;
    EXPECT_FALSE(Policy(&config).ShouldShow(500));

    // Starting from a fresh config turns the switch back on; otherwise the next check would fail
    // for the wrong reason.
    config = {};
    config.firstEligibleStage = 1;
    EXPECT_TRUE(Policy(&config).ShouldShow(1));
    EXPECT_FALSE(Policy(&config).ShouldShow(0));
}

TEST_F(InterstitialTest, ExtremeStoredValuesNeitherThrowNorOverflow)
{
    auto& pacing = fixture.Data().adPacing;
    // Adding 1 to a counter at its maximum would overflow, so both counters must stay where they
    // are. The largest possible last time lies in the future and is treated like a clock that was
    // set back: it does not block the ad.
    pacing.completionsSinceInterstitial = std::numeric_limits<std::int32_t>::max();
    pacing.lastInterstitialUtcTicks = std::numeric_limits<std::int64_t>::max();
    fixture.Data().statistics.interstitialsShown = std::numeric_limits<std::int32_t>::max();
    auto policy = Policy();
    policy.RecordStageCompleted();
    EXPECT_EQ(pacing.completionsSinceInterstitial, std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(policy.ShouldShow(8));
    policy.RecordShown();
    EXPECT_EQ(fixture.Data().statistics.interstitialsShown, std::numeric_limits<std::int32_t>::max());
}

// The continue-from-result step as the game flow runs it: ask the policy and the network, show, and
// record and log only what was really shown, once.
TEST_F(InterstitialTest, PacedBreaksBetweenStagesWithASimulatedNetwork)
{
    auto policy = Policy();
    SimulatedAdService ads;
    Analytics::RecordingAnalyticsService analytics;
    const auto continueFromResult = [&](std::int32_t stageId) {
        // Recorded before asking, so that the stage just finished counts towards the pause.
        policy.RecordStageCompleted();
        if (!policy.ShouldShow(stageId) || !ads.IsInterstitialAvailable()) {
            return;
        }
        // This callback refers to stageId, a parameter that is gone once continueFromResult
        // returns. That works here because the simulated service answers before its show call
        // returns.
        AdRequests::ShowInterstitial(ads, [&](bool shown) {
            if (!shown) {
                return;
            }
            policy.RecordShown();
            Analytics::AnalyticsExtensions::Log(&analytics, Analytics::AnalyticsEvents::InterstitialShown,
                                                {{Analytics::AnalyticsParameters::StageId, stageId},
                                                 {Analytics::AnalyticsParameters::Placement, AdPlacements::Interstitial}});
        });
    };

    std::int32_t stage = 1;
    // The count and the 40 s steps would allow an ad earlier, but stage 8 is the first eligible
    // one, so the loop ends with a single ad.
    for (; stage <= 8; ++stage) {
        fixture.clock->Advance(TimeSpan::FromSeconds(40));
        continueFromResult(stage);
    }
    ASSERT_EQ(analytics.Count("interstitial_shown"), 1);
    EXPECT_EQ(analytics.Events()[0].second.Keys(), (std::vector<std::string>{"stage_id", "placement"}));
    EXPECT_EQ(analytics.Events()[0].second.Find("stage_id")->AsInt(), 8);
    EXPECT_EQ(analytics.Events()[0].second.Find("placement")->AsText(), "stage_break");

    // Quick clears 15 s apart: the fourth (stage 12, 60 s on) has the count but not the time; the
    // sixth (stage 14) comes 90 s after the last break.
    for (; stage <= 13; ++stage) {
        fixture.clock->Advance(TimeSpan::FromSeconds(15));
        continueFromResult(stage);
    }
    EXPECT_EQ(analytics.Count("interstitial_shown"), 1);
    fixture.clock->Advance(TimeSpan::FromSeconds(15));
    continueFromResult(stage++);
    ASSERT_EQ(analytics.Count("interstitial_shown"), 2);
    EXPECT_EQ(analytics.Events()[1].second.Find("stage_id")->AsInt(), 14);

    // A failed show records nothing, so the next result asks again.
    ads.InterstitialShowSucceeds = false;
    fixture.clock->Advance(TimeSpan::FromMinutes(5));
    // These are stages 15 to 18. The first three stop at the count (1, 2, 3); stage 18 reaches the
    // service and fails, which leaves the count at 4. Stage 19 then needs no new pause and shows
    // the third ad.
    for (int i = 0; i < 4; ++i, ++stage) {
        continueFromResult(stage);
    }
    EXPECT_EQ(analytics.Count("interstitial_shown"), 2);
    EXPECT_EQ(fixture.Data().adPacing.completionsSinceInterstitial, 4);
    ads.InterstitialShowSucceeds = true;
    continueFromResult(stage);
    EXPECT_EQ(analytics.Count("interstitial_shown"), 3);
    EXPECT_EQ(ads.InterstitialsShown, 3);
    EXPECT_EQ(fixture.Data().statistics.interstitialsShown, 3);
}

TEST(InterstitialPolicy, RequiresAClock)
{
    Testing::StoreFixture fixture;
    try {
        // A null config is allowed, so the clock is the one bad argument, and the parameter name
        // confirms that it caused the error.
        InterstitialPolicy(nullptr, *fixture.store, nullptr);
        FAIL() << "no error";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "clock");
    }
}

}  // namespace
}  // namespace Brimwell::Ads
