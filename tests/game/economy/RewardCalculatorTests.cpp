/*
 * Pins down how a stage clear is turned into coins. Each test builds its own EconomyConfig, passes
 * it to the static ForCompletion with a tier, a first-clear flag and a three-star flag, and
 * compares the base coins and bonus that come back. Config mistakes such as short tables, negative
 * amounts or a NaN fraction must give a bounded payout rather than an error.
 */
#include "game/economy/RewardCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Brimwell::Economy {
namespace {

using Puzzle::DifficultyTier;

TEST(RewardCalculator, DefaultsPayByTierAndAFifthOnReplays)
{
    const EconomyConfig config;
    const int firstClear[] = {10, 15, 20, 25, 30, 35, 40};
    // 0.2f x base in single precision, halves to even: 2, 3, 4, 5, 6, 7, 8.
    const int replay[] = {2, 3, 4, 5, 6, 7, 8};
    for (int tier = 0; tier <= 6; ++tier) {
        SCOPED_TRACE(tier);
        const auto t = static_cast<DifficultyTier>(tier);
        EXPECT_EQ(RewardCalculator::ForCompletion(config, t, true, false), (CompletionReward{firstClear[tier], 0}));
        EXPECT_EQ(RewardCalculator::ForCompletion(config, t, false, false), (CompletionReward{replay[tier], 0}));
    }
}

TEST(RewardCalculator, ReplayFractionIsRoundedHalvesToEvenInSinglePrecision)
{
    struct Case {
        float fraction;
        std::int32_t base, expected;
    };
    // Single precision decides the first row: in double, 0.1f x 25 lies slightly above 2.5 and
    // would round to 3 instead of 2.
    const Case cases[] = {
        {0.1f, 25, 2},  // the float product is exactly 2.5
        {0.1f, 35, 4},  // 3.5
        {0.5f, 15, 8},  // 7.5
        {0.5f, 25, 12}, // 12.5
        {-0.5f, 40, 0}, // a negative fraction pays nothing
        {std::numeric_limits<float>::quiet_NaN(), 40, 0},
        {1e30f, 40, std::numeric_limits<std::int32_t>::max()}, // saturates instead of an undefined conversion
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fraction << " x " << c.base);
        EconomyConfig config;
        // A one-entry table makes the base the same as c.base for the lowest tier.
        config.completionRewardByTier = {c.base};
        config.replayRewardFraction = c.fraction;
        EXPECT_EQ(RewardCalculator::ForCompletion(config, DifficultyTier::Tutorial, false, false).BaseCoins, c.expected);
    }
}

TEST(RewardCalculator, TierIndexIsClampedToTheTable)
{
    EconomyConfig config;
    config.completionRewardByTier = {1, 2, 3, 4};
    // Master lies past the fourth entry, so it takes the last one; -3 takes the first.
    EXPECT_EQ(config.CompletionReward(DifficultyTier::Master), 4);
    EXPECT_EQ(config.CompletionReward(static_cast<DifficultyTier>(-3)), 1);
    EXPECT_EQ(RewardCalculator::ForCompletion(config, DifficultyTier::Master, true, false).BaseCoins, 4);

    // With no entry to clamp to, the base is 0, yet the three-star bonus of 10 is still paid.
    config.completionRewardByTier.clear();
    EXPECT_EQ(RewardCalculator::ForCompletion(config, DifficultyTier::Hard, true, true), (CompletionReward{0, 10}));
}

TEST(RewardCalculator, ThreeStarBonusIsPaidOnAReplayToo)
{
    const EconomyConfig config;
    const auto reward = RewardCalculator::ForCompletion(config, DifficultyTier::Tutorial, false, true);
    EXPECT_EQ(reward, (CompletionReward{2, 10}));
    EXPECT_EQ(reward.Total(), 12);
}

TEST(RewardCalculator, NegativeConfiguredAmountsNeverTakeCoins)
{
    // The wallet refuses negative amounts; a mistyped configuration must not make every clear fail.
    EconomyConfig config;
    config.completionRewardByTier = {-20};
    config.threeStarBonus = -5;
    EXPECT_EQ(RewardCalculator::ForCompletion(config, DifficultyTier::Tutorial, true, true), (CompletionReward{0, 0}));
    EXPECT_EQ(config.CompletionReward(DifficultyTier::Tutorial), 0);

    // Adding 10 to the largest int32 would overflow, so Total stops at that maximum.
    const CompletionReward huge{std::numeric_limits<std::int32_t>::max(), 10};
    EXPECT_EQ(huge.Total(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace Brimwell::Economy
