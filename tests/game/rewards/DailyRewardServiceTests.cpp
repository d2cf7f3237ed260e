/*
 * Runs daily reward claims against a store whose saves are counted, a clock the test moves by hand
 * and a list of recorded analytics events. A test takes a service from the fixture, reads
 * GetStatus, calls Claim and then compares the paid amount with the wallet, the stored claim data,
 * the save count and the last event. Claim state lives in the fixture's store, so moving the clock
 * or overwriting that data between two calls is enough to set up a case. Streak activity is
 * recorded separately from claiming, and the order of the two decides which streak a claim logs.
 */
#include "game/rewards/DailyRewardService.h"

#include "core/Errors.h"
#include "game/ads/AdPlacements.h"
#include "game/ads/AdRequests.h"
#include "game/ads/SimulatedAdService.h"
#include "game/analytics/RecordingAnalyticsService.h"
#include "game/clock/CalendarDays.h"
#include "game/rewards/StreakService.h"
#include "tests/game/support/StoreFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Brimwell::DailyRewards {
namespace {

using Core::CalendarDays;
using Core::DateTime;
using Core::TimeSpan;
using Keys = std::vector<std::string>;
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// 2024-03-10 at 09:30 local time.
const DateTime Start(2024, 3, 10, 9, 30, 0);
// Built from Start, so it has to stay below it: constants in one source file are initialised from
// top to bottom.
const std::int32_t StartDay = CalendarDays::DayNumber(Start);

struct DailyRewardTest : testing::Test {
    // Stays the first member. Members are initialised in declaration order, and the wallet, the
    // streak service and Service() use the store and clock it owns.
    Testing::StoreFixture fixture{Start};
    Economy::Wallet wallet{*fixture.store};
    std::shared_ptr<Analytics::RecordingAnalyticsService> analytics =
        std::make_shared<Analytics::RecordingAnalyticsService>();
    StreakService streak{*fixture.store, fixture.clock};

    // A null config selects the default cycle of seven rewards. Tests that pass a config declare
    // it before the service, so it outlives the service whatever the service keeps of it.
    DailyRewardService Service(const DailyRewardConfig* config = nullptr)
    {
        return DailyRewardService(config, *fixture.store, wallet, fixture.clock, analytics);
    }
    // Moves by whole days, so the local time stays 09:30 and exactly one midnight is crossed per
    // day.
    void NextDay(int days = 1) { fixture.clock->Advance(TimeSpan::FromDays(days)); }
    // The local midnight that starts the day `days` after the start day.
    static DateTime Midnight(int days) { return CalendarDays::StartOfDay(StartDay + days); }
};

TEST_F(DailyRewardTest, NewPlayerMayClaimTheFirstDayUntilMidnight)
{
    const auto status = Service().GetStatus();
    EXPECT_TRUE(status.CanClaim);
    EXPECT_EQ(status.DayIndex, 0);
    EXPECT_EQ(status.Coins, 100);
    EXPECT_TRUE(status.DoublingOffered);
    // The next claim time is already the midnight of 11 March while today's reward is still open;
    // it is not the present moment.
    EXPECT_EQ(status.NextClaimLocal, Midnight(1));
}

// Eight days run one past the seven rewards, so day 7 must give index 7 % 7 = 0 and pay 100 again.
// The balance goes 100, 250, 450, 700, 1000, 1400, 2400, 2500.
TEST_F(DailyRewardTest, AWeekOfDailyVisitsRunsTheCycleAndWraps)
{
    auto rewards = Service();
    const std::int32_t expected[] = {100, 150, 200, 250, 300, 400, 1000, 100};
    std::int64_t balance = 0;
    for (int day = 0; day < 8; ++day) {
        SCOPED_TRACE(day);
        // Recorded before the claim so that the event carries today's streak, day + 1. It marks
        // the store dirty without saving, and the save made by the claim has to cover it too.
        EXPECT_TRUE(streak.RecordActivity());
        ASSERT_EQ(rewards.GetStatus().DayIndex, day % 7);
        EXPECT_EQ(rewards.Claim(false), expected[day]);
        balance += expected[day];
        EXPECT_EQ(wallet.Balance(), balance);
        EXPECT_EQ(fixture.saves->SaveCount(), day + 1);  // each claim saves at once
        EXPECT_FALSE(fixture.store->IsDirty());
        EXPECT_EQ(fixture.saves->saved.back().coins, balance);

        const auto& event = analytics->Events().back();
        EXPECT_EQ(event.first, "daily_reward_claimed");
        // Compares vectors, so the order of the keys counts as well as their names.
        EXPECT_EQ(event.second.Keys(), (Keys{"day", "coins", "doubled", "streak"}));
        // The logged day counts from 1 while DayIndex counts from 0: on the last pass index 0 is
        // logged as 1.
        EXPECT_EQ(event.second.Find("day")->AsInt(), day % 7 + 1);
        EXPECT_EQ(event.second.Find("coins")->AsInt(), expected[day]);
        EXPECT_FALSE(event.second.Find("doubled")->AsBool());
        EXPECT_EQ(event.second.Find("streak")->AsInt(), day + 1);

        // A second claim the same day pays nothing, logs nothing and writes nothing.
        const auto status = rewards.GetStatus();
        EXPECT_FALSE(status.CanClaim);
        // Once claimed, the status already describes the next reward. After the claim of day 6 the
        // index is (6 + 1) % 7 = 0.
        EXPECT_EQ(status.DayIndex, (day + 1) % 7);
        EXPECT_EQ(status.NextClaimLocal, Midnight(day + 1));
        EXPECT_EQ(rewards.Claim(true), 0);
        EXPECT_EQ(analytics->Count("daily_reward_claimed"), day + 1);
        EXPECT_EQ(fixture.saves->SaveCount(), day + 1);
        NextDay();
    }
    EXPECT_EQ(fixture.Data().dailyReward.totalClaims, 8);
    EXPECT_EQ(streak.BestStreak(), 8);
    EXPECT_EQ(fixture.Data().statistics.coinsEarned, balance);
}

TEST_F(DailyRewardTest, AMissedDayDelaysTheCycleOrRestartsItWhenConfigured)
{
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset on missed day" : "missed days only delay");
        // Both passes share one fixture, so the claim data and the clock go back to the start. The
        // wallet is not reset, which is why this test checks amounts paid and not the balance.
        fixture.Data().dailyReward = {};
        fixture.clock->SetLocalNow(Start);
        DailyRewardConfig config;
        config.resetCycleOnMissedDay = reset;
        auto rewards = Service(&config);
        ASSERT_EQ(rewards.Claim(false), 100);
        NextDay();
        ASSERT_EQ(rewards.Claim(false), 150);

        NextDay(3);  // two days without a claim
        const auto status = rewards.GetStatus();
        EXPECT_TRUE(status.CanClaim);
        // Two claims leave the next index at 2, worth 200. With the reset configured the gap sends
        // it back to 0, worth 100, and the claim then moves it on from there.
        EXPECT_EQ(status.DayIndex, reset ? 0 : 2);
        EXPECT_EQ(rewards.Claim(false), reset ? 100 : 200);
        EXPECT_EQ(rewards.GetStatus().DayIndex, reset ? 1 : 3);
    }
}

TEST_F(DailyRewardTest, MissedDayRestartsTheStreakWhileTheCycleGoesOn)
{
    auto rewards = Service();
    for (int day = 0; day < 3; ++day) {
        ASSERT_TRUE(streak.RecordActivity());
        ASSERT_GT(rewards.Claim(false), 0);
        NextDay();
    }
    // The loop has already moved the clock to day 3, so this step reaches day 4 and leaves day 3
    // as the missed one.
    NextDay();  // a day without opening the game
    // The last activity was on day 2, which no longer reaches today, so the current streak reads 0
    // although 3 is still stored.
    EXPECT_EQ(streak.CurrentStreak(), 0);

    // Claimed before the activity is recorded, the event carries the stored streak of the last run.
    EXPECT_EQ(rewards.Claim(false), 250);
    EXPECT_EQ(analytics->Events().back().second.Find("streak")->AsInt(), 3);
    ASSERT_TRUE(streak.RecordActivity());
    EXPECT_EQ(streak.CurrentStreak(), 1);
    EXPECT_EQ(streak.BestStreak(), 3);

    NextDay();
    ASSERT_TRUE(streak.RecordActivity());
    // The fifth claim takes index 4 of the cycle, worth 300, while the streak has only grown from
    // 1 to 2: the two counters do not depend on each other.
    EXPECT_EQ(rewards.Claim(false), 300);
    EXPECT_EQ(analytics->Events().back().second.Find("streak")->AsInt(), 2);
}

TEST_F(DailyRewardTest, RewardedAdvertisementDoublesTheClaim)
{
    auto rewards = Service();
    Ads::SimulatedAdService ads;
    // The popup asks for the advertisement and claims with its outcome, once.
    const auto claimAfterAd = [&] {
        // Starts at -1 to tell a callback that never ran from a claim that paid 0. The value is
        // returned right after ShowRewarded, so this works because the simulated advertisement
        // answers before that call returns.
        std::int32_t paid = -1;
        Ads::AdRequests::ShowRewarded(ads, Ads::AdPlacements::DailyRewardDouble,
                                      [&](bool success) { paid = rewards.Claim(success); });
        return paid;
    };

    EXPECT_EQ(claimAfterAd(), 200);
    EXPECT_TRUE(analytics->Events().back().second.Find("doubled")->AsBool());
    EXPECT_EQ(analytics->Events().back().second.Find("coins")->AsInt(), 200);

    NextDay();
    ads.RewardSucceeds = false;  // watched, but not to the end
    // An advertisement that fails still claims the day, at the plain amount: 200 doubled on the
    // first day plus 150 gives the 350 checked below.
    EXPECT_EQ(claimAfterAd(), 150);
    EXPECT_FALSE(analytics->Events().back().second.Find("doubled")->AsBool());
    EXPECT_EQ(ads.RewardedShown, 2);
    EXPECT_EQ(wallet.Balance(), 350);
}

TEST_F(DailyRewardTest, WithDoublingOffTheClaimIsPlainButLogsWhatWasAsked)
{
    DailyRewardConfig config;
    config.allowAdDoubling = false;
    auto rewards = Service(&config);
    EXPECT_FALSE(rewards.GetStatus().DoublingOffered);
    EXPECT_EQ(rewards.Claim(true), 100);
    // The event's flag is the argument given to Claim, not the outcome: the claim paid a plain 100
    // and is still logged as doubled.
    EXPECT_TRUE(analytics->Events().back().second.Find("doubled")->AsBool());
}

TEST_F(DailyRewardTest, ClockSetBackBeforeTheLastClaimAllowsNoClaim)
{
    auto rewards = Service();
    ASSERT_EQ(rewards.Claim(false), 100);
    fixture.clock->SetLocalNow(Start - TimeSpan::FromDays(2));
    const auto status = rewards.GetStatus();
    EXPECT_FALSE(status.CanClaim);
    // The clock reads 8 March, but the next claim is counted from the stored claim day, 10 March,
    // and so stays at the midnight of 11 March.
    EXPECT_EQ(status.NextClaimLocal, Midnight(1));
    EXPECT_EQ(rewards.Claim(false), 0);
}

TEST_F(DailyRewardTest, EmptyCycleIsNeverClaimable)
{
    DailyRewardConfig config;
    config.rewards.clear();
    auto rewards = Service(&config);
    EXPECT_EQ(rewards.CycleLength(), 0);
    // A cycle of length 0 cannot be used as a divisor for wrapping the day, so the answer has to
    // be 0 before any modulo is taken.
    EXPECT_EQ(rewards.RewardForDay(3), 0);
    const auto status = rewards.GetStatus();
    EXPECT_FALSE(status.CanClaim);
    EXPECT_EQ(status.Coins, 0);
    EXPECT_EQ(rewards.Claim(true), 0);
    EXPECT_EQ(fixture.saves->SaveCount(), 0);
    EXPECT_TRUE(analytics->Events().empty());
}

TEST_F(DailyRewardTest, RewardForDayWrapsBothWays)
{
    const auto rewards = Service();
    EXPECT_EQ(rewards.CycleLength(), 7);
    EXPECT_EQ(rewards.RewardForDay(0), 100);
    EXPECT_EQ(rewards.RewardForDay(7), 100);
    // The remainder of a negative number is negative in C++, so it has to be shifted into 0..6: -1
    // becomes 6, and -8 gives -1 and then 6 as well, the last reward.
    EXPECT_EQ(rewards.RewardForDay(-1), 1000);
    EXPECT_EQ(rewards.RewardForDay(-8), 1000);
}

TEST_F(DailyRewardTest, NegativeConfiguredRewardPaysNothingWithoutThrowing)
{
    DailyRewardConfig config;
    config.rewards = {-50, 100};
    auto rewards = Service(&config);
    EXPECT_EQ(rewards.GetStatus().Coins, 0);  // what the popup shows is what the claim pays
    // The amount is held at 0 before and after doubling, so -50 never turns into a withdrawal of
    // 100.
    EXPECT_EQ(rewards.Claim(true), 0);
    // The claim went through whole: recorded, saved and logged, the cycle moved on.
    EXPECT_EQ(fixture.Data().dailyReward.lastClaimDay, StartDay);
    EXPECT_EQ(fixture.Data().dailyReward.nextRewardIndex, 1);
    EXPECT_EQ(fixture.saves->SaveCount(), 1);
    EXPECT_EQ(analytics->Count("daily_reward_claimed"), 1);
    NextDay();
    EXPECT_EQ(rewards.Claim(false), 100);
}

TEST_F(DailyRewardTest, ExtremeStoredValuesNeitherThrowNorOverflow)
{
    auto rewards = Service();
    // A claim day at the end of the range lies in the future: nothing to claim, and the next claim is
    // the last representable midnight instead of an overflow.
    fixture.Data().dailyReward = {Int32Max, Int32Max, Int32Max};
    DailyRewardStatus status;
    ASSERT_NO_THROW(status = rewards.GetStatus());
    EXPECT_FALSE(status.CanClaim);
    // 2^31 leaves 2 modulo 7, so Int32Max, one less, gives index 1.
    EXPECT_EQ(status.DayIndex, Int32Max % 7);
    EXPECT_EQ(status.NextClaimLocal, CalendarDays::StartOfDay(Int32Max));
    EXPECT_LE(status.NextClaimLocal.Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(rewards.Claim(false), 0);

    fixture.Data().dailyReward = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(),
                                  Int32Max};
    // Yesterday as the last active day with both counters at the limit. No activity is recorded
    // here, so the claim has to log the stored streak exactly as it is.
    fixture.Data().streak = {StartDay - 1, Int32Max, Int32Max};
    ASSERT_NO_THROW(status = rewards.GetStatus());
    EXPECT_TRUE(status.CanClaim);
    // A negative index counts in 0..6: INT32_MIN is 5 modulo 7.
    EXPECT_EQ(status.DayIndex, 5);
    EXPECT_GT(rewards.Claim(false), 0);
    // The total was at its limit before this claim and stays there instead of wrapping to a
    // negative number.
    EXPECT_EQ(fixture.Data().dailyReward.totalClaims, Int32Max);
    EXPECT_EQ(analytics->Events().back().second.Find("streak")->AsInt(), Int32Max);
}

TEST_F(DailyRewardTest, HugeDoubledRewardIsClampedAndTheWalletCapApplies)
{
    DailyRewardConfig config;
    config.rewards = {Int32Max};
    auto rewards = Service(&config);
    // Twice Int32Max does not fit the return type, so the result stops at Int32Max. The wallet
    // applies its own limit separately, which the balance shows.
    EXPECT_EQ(rewards.Claim(true), Int32Max);
    EXPECT_EQ(wallet.Balance(), Economy::Wallet::MaxBalance);
}

TEST_F(DailyRewardTest, MissingCollaboratorsAreReplacedOrRefused)
{
    DailyRewardService withoutAnalytics(nullptr, *fixture.store, wallet, fixture.clock, nullptr);
    EXPECT_EQ(withoutAnalytics.Claim(false), 100);
    EXPECT_EQ(withoutAnalytics.Config().rewards.size(), 7u);
    try {
        // The failure line below is reached only if construction succeeds. The error must name the
        // parameter, so another missing argument cannot pass for this one.
        DailyRewardService(nullptr, *fixture.store, wallet, nullptr, analytics);
        FAIL() << "no error";
    } catch (const ArgumentNullError& error) {
        EXPECT_EQ(error.ParamName(), "clock");
    }
}

}  // namespace
}  // namespace Brimwell::DailyRewards
