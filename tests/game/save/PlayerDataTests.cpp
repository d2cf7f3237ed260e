/*
 * Pins down three things about a player record: the values it starts with, how stage lookups
 * follow the stage list, and what an upgrade repairs or keeps. The list is a public vector with a
 * separate index over it, so the tests change the vector directly and then ask through FindStage.
 * The upgrade tests edit one record in place and compare its fields afterwards, or compare it
 * whole with a copy taken before.
 */
#include "game/save/PlayerData.h"
#include "game/save/PlayerDataMigrator.h"

#include <gtest/gtest.h>

namespace Brimwell::Save {
namespace {

TEST(PlayerData, NewRecordHasTheDocumentedDefaults)
{
    const PlayerData data;
    EXPECT_EQ(data.version, 1);
    // A bare record holds no coins; a new player's starting balance comes from the configuration
    // when the services are built.
    EXPECT_EQ(data.coins, 0);
    EXPECT_EQ(data.highestUnlockedStage, 1);
    EXPECT_EQ(data.dailyReward.lastClaimDay, -1);
    EXPECT_EQ(data.streak.lastActiveDay, -1);
    EXPECT_TRUE(data.settings.musicEnabled && data.settings.sfxEnabled && data.settings.hapticsEnabled);
    EXPECT_FALSE(data.activeSession.has_value());
    EXPECT_EQ(data.statistics, PlayerStatistics{});
}

TEST(PlayerData, StageIndexFindsAddsAndFollowsTheList)
{
    PlayerData data;
    EXPECT_EQ(data.FindStage(12), nullptr);
    // The first call creates the record and the second returns the same one, so the list ends with
    // a single entry carrying both values.
    data.GetOrAddStage(12).bestStars = 2;
    data.GetOrAddStage(12).completions = 1;
    ASSERT_EQ(data.stages.size(), 1u);
    EXPECT_EQ(data.stages[0].stageId, 12);
    EXPECT_EQ(data.stages[0].bestStars, 2);
    EXPECT_EQ(data.stages[0].completions, 1);
    EXPECT_EQ(data.FindStage(13), nullptr);

    // A list changed directly is noticed by its length.
    data.stages.push_back(StageProgress{40, 3, 9, 1, true, true});
    ASSERT_NE(data.FindStage(40), nullptr);
    EXPECT_EQ(data.FindStage(40)->bestMoves, 9);

    // A later record with the same id wins, and the lookups stay right.
    data.stages.push_back(StageProgress{12, 1, 0, 5, false, false});
    EXPECT_EQ(data.FindStage(12)->completions, 5);

    // Same length, different contents: after InvalidateIndex the new contents are found.
    data.stages = {StageProgress{7, 1, 0, 1, false, false}, StageProgress{8, 0, 0, 0, false, false},
                   StageProgress{9, 0, 0, 0, false, false}};
    // The ids 12, 40 and 12 gave way to 7, 8 and 9. Three entries replaced three, so a check of
    // the length sees no change and the index has to be dropped by hand.
    data.InvalidateIndex();
    EXPECT_EQ(data.FindStage(12), nullptr);
    EXPECT_NE(data.FindStage(7), nullptr);

    // Copies compare equal whatever their index holds.
    const PlayerData copy = data;
    EXPECT_EQ(copy, data);
}

TEST(PlayerDataMigrator, RepairsStoredValuesAndRenamesDesigns)
{
    PlayerData data;
    data.version = 7;
    data.coins = -50;
    data.highestUnlockedStage = 0;
    data.dailyReward.nextRewardIndex = -3;
    // Ids 0 and -4 are not valid stages, so those records go. In the others each number is pulled
    // into range: 5 stars become 3, -1 stars become 0, and negative moves and completions become
    // 0.
    data.stages = {StageProgress{3, 5, -2, -1, true, false}, StageProgress{0, 3, 10, 1, false, false},
                   StageProgress{-4, 1, 1, 1, false, false}, StageProgress{9, -1, 4, 2, false, true}};
    // Five entries come out as two, because owned designs keep neither blanks nor repeats.
    data.ownedCosmetics = {"theme_candy_mixworks", "bg_candy", "", "bottle_gold", "skin_golden_tank"};
    data.selectedCosmetics = {{Cosmetics::CosmeticCategory::Background, ""},
                              {Cosmetics::CosmeticCategory::Bottle, "skin_chemical_flask"},
                              {Cosmetics::CosmeticCategory::Bottle, "bottle_potion"}};
    // Blanks are dropped here too, but repeats stay: skin_steel_tank turns into bottle_silver
    // beside the one already listed, so the result holds it twice.
    data.newCosmetics = {"", "skin_steel_tank", "bottle_silver"};
    data.streak = StreakState{123, 4, 9};
    data.seenMechanics = 5;
    data.FindStage(3); // builds the index before the repair

    PlayerDataMigrator::Upgrade(data);

    EXPECT_EQ(data.version, 1);
    EXPECT_EQ(data.coins, 0);
    EXPECT_EQ(data.highestUnlockedStage, 1);
    EXPECT_EQ(data.dailyReward.nextRewardIndex, 0);
    ASSERT_EQ(data.stages.size(), 2u);
    EXPECT_EQ(data.stages[0], (StageProgress{3, 3, 0, 0, true, false}));
    EXPECT_EQ(data.stages[1], (StageProgress{9, 0, 4, 2, false, true}));
    // Stage 9 moves from position 3 to position 1 when the two records before it are removed.
    // Comparing addresses shows that the lookup uses the new position and not the one indexed
    // earlier.
    EXPECT_EQ(data.FindStage(9), &data.stages[1]);
    EXPECT_EQ(data.ownedCosmetics, (std::vector<std::string>{"bg_candy", "bottle_gold"}));
    ASSERT_EQ(data.selectedCosmetics.size(), 2u);
    EXPECT_EQ(data.selectedCosmetics[0].cosmeticId, "bottle_potion");
    EXPECT_EQ(data.selectedCosmetics[1].cosmeticId, "bottle_potion") << "repeats are kept in selections";
    EXPECT_EQ(data.newCosmetics, (std::vector<std::string>{"bottle_silver", "bottle_silver"}));
    // Untouched by the repair.
    EXPECT_EQ(data.streak, (StreakState{123, 4, 9}));
    EXPECT_EQ(data.seenMechanics, 5);
}

TEST(PlayerDataMigrator, LeavesASoundRecordAsItIs)
{
    PlayerData data;
    data.coins = 999;
    data.highestUnlockedStage = 41;
    data.stages = {StageProgress{1, 3, 12, 2, true, true}};
    data.ownedCosmetics = {"bg_classic", "bottle_glass"};
    data.activeSession = SessionSnapshot{};
    data.activeSession->stageId = 41;
    // The copy has to be taken before the upgrade, which changes its argument in place.
    const PlayerData before = data;
    PlayerDataMigrator::Upgrade(data);
    EXPECT_EQ(data, before);
}

} // namespace
} // namespace Brimwell::Save
