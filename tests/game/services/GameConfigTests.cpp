/*
 * Fixes the default numbers and switches of the game configuration and the content that comes with
 * it. A shared helper checks the numbers for both ways of making a configuration. The tests then
 * differ on content: the plain constructor leaves the lists empty, while CreateDefault fills in
 * achievements, designs and worlds.
 */
#include "game/config/GameConfig.h"

#include "game/cosmetics/CosmeticCategory.h"
#include "game/cosmetics/CosmeticUnlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Brimwell::Core {
namespace {

// Every number and switch a new record must carry, whether it comes from the constructor or from
// CreateDefault; one place so both paths are held to the same table.
void ExpectDefaultRecords(const GameConfig& config)
{
    // A failed check is reported at its line in this helper, so the name of the running test tells
    // which of the two paths is wrong.
    const auto& economy = config.economy;
    // Other service tests compare balances with this 200, so a change here reaches them too.
    EXPECT_EQ(economy.startingCoins, 200);
    EXPECT_EQ(economy.completionRewardByTier, (std::vector<std::int32_t>{10, 15, 20, 25, 30, 35, 40}));
    // Master takes the last of the seven rewards, so the list needs an entry for each tier up to
    // it.
    EXPECT_EQ(economy.CompletionReward(Puzzle::DifficultyTier::Master), 40);
    EXPECT_EQ(economy.threeStarBonus, 10);
    // Fractions are compared with a small tolerance for rounding, unlike the whole numbers around
    // them.
    EXPECT_FLOAT_EQ(economy.replayRewardFraction, 0.2f);
    EXPECT_EQ(economy.rewardedCompletionMultiplier, 2);

    const auto& assistance = config.assistance;
    // With the starting 200 coins a new player can pay for an undo, a hint or extra moves, but not
    // for an extra bottle at 250.
    EXPECT_EQ(assistance.undoCoinCost, 100);
    EXPECT_EQ(assistance.hintCoinCost, 100);
    EXPECT_EQ(assistance.extraBottleCoinCost, 250);
    EXPECT_EQ(assistance.extraMovesCoinCost, 100);
    EXPECT_EQ(assistance.extraMovesCount, 5);
    EXPECT_TRUE(assistance.undoAdEnabled);
    EXPECT_TRUE(assistance.hintAdEnabled);
    EXPECT_TRUE(assistance.extraBottleAdEnabled);
    EXPECT_TRUE(assistance.extraMovesAdEnabled);

    const auto& session = config.session;
    EXPECT_EQ(session.freeUndos, 5);
    EXPECT_TRUE(session.resetFreeUndosOnRestart);
    EXPECT_TRUE(session.selectTargetOnInvalidPour);

    const auto& stars = config.stars;
    EXPECT_FLOAT_EQ(stars.threeStarSlack, 0.15f);
    EXPECT_EQ(stars.threeStarMinimumSlack, 1);
    EXPECT_FLOAT_EQ(stars.twoStarSlack, 0.5f);
    EXPECT_EQ(stars.twoStarMinimumSlack, 3);
    EXPECT_TRUE(stars.extraBottleCapsAtTwoStars);
    EXPECT_FALSE(stars.hintsCapAtTwoStars);

    const auto& hints = config.hints;
    EXPECT_EQ(hints.solverExpansions, 60000);
    EXPECT_EQ(hints.solverMilliseconds, 400);
    EXPECT_EQ(hints.maxUndoProbe, 12);
    // A probe gets a quarter of the expansions of the main solver, 15000 against 60000.
    EXPECT_EQ(hints.probeExpansions, 15000);

    const auto& daily = config.dailyRewards;
    EXPECT_EQ(daily.rewards, (std::vector<std::int32_t>{100, 150, 200, 250, 300, 400, 1000}));
    EXPECT_TRUE(daily.allowAdDoubling);
    EXPECT_FALSE(daily.resetCycleOnMissedDay);

    const auto& interstitials = config.interstitials;
    EXPECT_TRUE(interstitials.enabled);
    EXPECT_EQ(interstitials.completionsBetween, 4);
    EXPECT_EQ(interstitials.firstEligibleStage, 8);
    EXPECT_EQ(interstitials.minSecondsBetween, 90);
}

TEST(GameConfigTest, ConstructorGivesEveryDefaultRecordAndNoContent)
{
    // Services can be built on such an empty configuration, so these lists must stay empty and not
    // gain content by default.
    const GameConfig config;
    ExpectDefaultRecords(config);
    EXPECT_TRUE(config.achievements.empty());
    EXPECT_TRUE(config.cosmetics.empty());
    EXPECT_TRUE(config.worlds.empty());
}

TEST(GameConfigTest, CreateDefaultAddsTheBuiltInContent)
{
    const GameConfig config = GameConfig::CreateDefault();
    ExpectDefaultRecords(config);

    EXPECT_EQ(config.achievements.size(), 85u);
    // The comparison alone would still pass if the built-in list lost entries, since both sides
    // come from it; the fixed count catches that.
    EXPECT_EQ(config.achievements, Achievements::AchievementDefinition::CreateDefaults());

    // The catalog is the one built for 1,000 stages: every stage background and skin is in, and none
    // asks for a stage the default worlds do not have.
    ASSERT_EQ(config.cosmetics.size(), 144u);
    const auto count = [&](Cosmetics::CosmeticCategory category) {
        return std::count_if(config.cosmetics.begin(), config.cosmetics.end(),
                             [&](const auto& item) { return item.category == category; });
    };
    // The two counts, 73 and 71, add up to the full 144, so no design falls into another category.
    EXPECT_EQ(count(Cosmetics::CosmeticCategory::Background), 73);
    EXPECT_EQ(count(Cosmetics::CosmeticCategory::Bottle), 71);
    for (const auto& item : config.cosmetics) {
        // The stage number is checked only for designs that a stage unlocks; the others are not
        // held to the range.
        if (item.unlock == Cosmetics::CosmeticUnlock::Stage) {
            EXPECT_GE(item.unlockStage, 1) << item.id;
            EXPECT_LE(item.unlockStage, 1000) << item.id;
        }
    }

    ASSERT_EQ(config.worlds.size(), 10u);
    for (std::size_t i = 0; i < config.worlds.size(); ++i) {
        // Worlds are numbered from 1 and cover 100 stages each without gaps: world 1 runs from 100
        // - 99 = 1 to 100, and world 10 from 901 to 1000.
        const auto n = static_cast<std::int32_t>(i) + 1;
        EXPECT_EQ(config.worlds[i].number, n);
        EXPECT_EQ(config.worlds[i].firstStage, 100 * n - 99);
        EXPECT_EQ(config.worlds[i].lastStage, 100 * n);
    }
}

}  // namespace
}  // namespace Brimwell::Core
