/*
 * Builds the whole set of game services from a configuration, a stage repository and platform
 * services, and checks what construction alone does. The fixture supplies fakes that count loads
 * and saves, so tests can tell what was touched. Construction loads or creates the player record
 * and settles rewards already earned, but the game stays in its Boot state until the flow is
 * booted. The last test plays a stage through to show that the services work together without any
 * content.
 */
#include "game/GameServices.h"

#include "core/Errors.h"
#include "game/ads/NullAdService.h"
#include "game/analytics/NullAnalyticsService.h"
#include "game/clock/SystemClock.h"
#include "game/cosmetics/CosmeticUnlock.h"
#include "tests/game/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Brimwell::Core {
namespace {

using Testing::ServicesFixture;

TEST(GameServicesTest, RefusesToStartWithoutStagesOrSaving)
{
    ServicesFixture fixture;
    const PlatformServices full = fixture.Platform();
    PlatformServices noSave = full;
    // Only the copy loses its save service, so the other cases still differ from a valid setup by
    // the argument they name.
    noSave.Save = nullptr;

    struct Case {
        std::string name;
        std::function<void()> build;
        std::string message;
        std::string param;
    };
    // The second case leaves out both stages and platform and expects "stages", which fixes the
    // order of the checks.
    const std::vector<Case> cases{
        {"no stages", [&] { GameServices(std::nullopt, nullptr, full); }, ArgumentNullError::DefaultMessage, "stages"},
        {"stages before platform", [&] { GameServices(std::nullopt, nullptr, nullptr); },
         ArgumentNullError::DefaultMessage, "stages"},
        {"no platform", [&] { GameServices(std::nullopt, fixture.stages, nullptr); },
         ArgumentNullError::DefaultMessage, "platform"},
        {"no save service", [&] { GameServices(std::nullopt, fixture.stages, noSave); },
         "A save service is required.", "platform"},
    };
    for (const auto& c : cases) {
        try {
            // The services are built as a temporary and dropped at once; only the error matters.
            c.build();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.Message(), c.message) << c.name;
            EXPECT_EQ(error.ParamName(), c.param) << c.name;
        }
    }
    // The loads are counted after all the cases, so a single early load in one of them would show.
    EXPECT_EQ(fixture.saves->loads, 0) << "nothing is built before the checks pass";
}

TEST(GameServicesTest, StandsInForTheOptionalPlatformServices)
{
    ServicesFixture fixture;
    PlatformServices platform;
    // Saving is the one platform service that has no replacement, so it is the only one set.
    platform.Save = fixture.saves;

    const GameServices services(std::nullopt, fixture.stages, platform);

    // Casting a pointer gives null for another type, where casting a reference would throw and end
    // the test early.
    EXPECT_NE(dynamic_cast<const SystemClock*>(&services.Clock()), nullptr);
    EXPECT_NE(dynamic_cast<const Analytics::NullAnalyticsService*>(&services.Analytics()), nullptr);
    EXPECT_NE(dynamic_cast<const Ads::NullAdService*>(&services.Ads()), nullptr);
    EXPECT_FALSE(services.Ads().IsRewardedAvailable("hint"));
    EXPECT_FALSE(services.Ads().IsInterstitialAvailable());
}

TEST(GameServicesTest, ANewPlayerWithoutConfigurationGetsTheDefaultsAndNothingElseHappens)
{
    ServicesFixture fixture;
    const auto services = fixture.Build();

    EXPECT_EQ(services->Config().achievements.size(), 85u);
    EXPECT_EQ(services->Config().cosmetics.size(), 144u);
    EXPECT_EQ(services->Config().worlds.size(), 10u);
    EXPECT_EQ(services->Store().LoadStatus(), Save::SaveLoadStatus::NewPlayer);
    EXPECT_EQ(services->Wallet().Balance(), 200);
    // The record of a new player is written once during construction, and no analytics event or
    // session comes with it.
    EXPECT_EQ(fixture.saves->saves, 1) << "only the new record is saved";
    EXPECT_EQ(services->States().Current(), GameState::Boot);
    EXPECT_TRUE(fixture.analytics->Events().empty());
    EXPECT_EQ(services->Flow().Session(), nullptr);

    services->Flow().Boot();
    EXPECT_EQ(services->States().Current(), GameState::Home);
}

TEST(GameServicesTest, UsesTheGivenConfiguration)
{
    ServicesFixture fixture;
    // Starting from the defaults keeps the content, so only the two changed numbers differ.
    GameConfig config = GameConfig::CreateDefault();
    config.economy.startingCoins = 750;
    config.assistance.hintCoinCost = 30;

    const auto services = fixture.Build(config);

    EXPECT_EQ(services->Wallet().Balance(), 750);
    EXPECT_EQ(services->Config().assistance.hintCoinCost, 30);
}

TEST(GameServicesTest, AStartingBalanceBeyondTheCapStartsAtTheCap)
{
    ServicesFixture fixture;
    GameConfig config;
    // Too large for 32 bits as well as for the cap, so the amount has to stay 64-bit until it is
    // limited.
    config.economy.startingCoins = 50'000'000'000;

    const auto services = fixture.Build(config);

    EXPECT_EQ(services->Wallet().Balance(), Economy::Wallet::MaxBalance);
}

TEST(GameServicesTest, GrantsTheStageRewardsAlreadyEarned)
{
    ServicesFixture fixture;
    // The usual fixture has ten stages, too few for a player who has reached stage 41.
    fixture.stages = std::make_shared<Testing::FixtureStageRepository>(1000);
    Save::PlayerData data;
    data.coins = 300;
    data.highestUnlockedStage = 41;  // stage 40 cleared, no design owned
    // A stored record makes this a returning player, so the balance and progress come from it and
    // not from the starting values.
    fixture.saves->stored = data;

    const auto services = fixture.Build();

    int earned = 0;
    for (const auto& item : services->Config().cosmetics) {
        if (item.unlock != Cosmetics::CosmeticUnlock::Stage) continue;
        // Every stage reward is checked in both directions: one for stage 40 must be owned, one
        // for stage 41 must not.
        EXPECT_EQ(services->Cosmetics().IsOwned(item.id), item.unlockStage <= 40) << item.id;
        earned += item.unlockStage <= 40 ? 1 : 0;
    }
    EXPECT_GT(earned, 0) << "the default catalog has stage rewards below stage 40";
    EXPECT_EQ(fixture.analytics->Count("cosmetic_unlocked"), earned);
    // Nothing is written during construction, so the dirty flag is what carries the grant to the
    // next save.
    EXPECT_EQ(fixture.saves->saves, 0) << "the grant waits for the next save";
    EXPECT_TRUE(services->Store().IsDirty());
}

TEST(GameServicesTest, AchievementsCountOnlyTheMechanicsOfKnownStages)
{
    ServicesFixture fixture;  // ten stages; stage 3 has frozen bottles, stage 8 bombs
    Save::PlayerData data;
    data.highestUnlockedStage = 10;
    // Stage 4000 is in the record but not in the repository, so its mechanics cannot be looked up
    // and it must not count.
    for (const std::int32_t id : {3, 8, 9, 4000}) {
        Save::StageProgress progress;
        progress.stageId = id;
        progress.bestStars = 3;
        progress.completions = 1;
        data.stages.push_back(progress);
    }
    fixture.saves->stored = data;

    const auto services = fixture.Build();

    EXPECT_EQ(services->Achievements().StagesWith(Puzzle::StageRuleFlags::FrozenBottles), 1);
    EXPECT_EQ(services->Achievements().StagesWith(Puzzle::StageRuleFlags::Bombs), 1);
    // A stage counts when it has at least one flag of the mask. The wide mask finds stages 3, 8
    // and 9, though 3 and 8 carry different flags, and still leaves out 4000.
    EXPECT_EQ(services->Achievements().StagesWith(static_cast<Puzzle::StageRuleFlags>(0x1FF)), 3);
}

// A configuration made by the constructor alone has no designs, achievements or worlds: the game still
// starts, plays and pays a clear with the default numbers.
TEST(GameServicesTest, AConfigurationWithoutContentStillPlays)
{
    ServicesFixture fixture;
    // Passing an empty configuration is not the same as passing none, which would bring in the
    // default content.
    const auto services = fixture.Build(GameConfig{});
    services->Flow().Boot();
    ASSERT_TRUE(services->Flow().StartStage(1, false));
    auto& play = *services->Flow().Session();

    Testing::PlayStoredSolution(services->Flow().Session());

    ASSERT_TRUE(play.IsSolved());
    EXPECT_EQ(services->States().Current(), GameState::StageCompleted);
    // The stored solution is short enough for three stars and uses no assist that could lower the
    // rating.
    EXPECT_EQ(services->Progression().GetStars(1), 3);
    // Above the starting 200, so the clear was paid even though there are no achievements to add
    // to it.
    EXPECT_GT(services->Wallet().Balance(), 200);
    EXPECT_TRUE(services->Store().Data().unlockedAchievements.empty());
}

}  // namespace
}  // namespace Brimwell::Core
