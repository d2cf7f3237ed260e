/*
 * Runs the achievement service against a player record that each test edits directly before
 * calling Evaluate. Evaluate compares progress with targets in definition order, pays coins
 * through the wallet, grants a design through the cosmetics service and then raises Unlocked, so
 * one reward can satisfy a later entry in the same pass. The store's dirty flag shows whether a
 * call changed the record, which is why some tests save first. Other cases cover damaged counters,
 * absent services and the clearing of new marks.
 */
#include "game/achievements/AchievementService.h"

#include "core/Errors.h"
#include "tests/game/cosmetics/PlayerFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace Brimwell::Achievements {
namespace {

using F = Puzzle::StageRuleFlags;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the order of the list, so ElementsAre on the result also checks the order of unlocking.
std::vector<std::string> Ids(const std::vector<AchievementDefinition>& list)
{
    std::vector<std::string> ids;
    for (const auto& d : list) ids.push_back(d.id);
    return ids;
}

// Adds the service under test to the shared player fixture, whose store, wallet and cosmetics are
// built first because they belong to the base class.
struct AchievementFixture : TestSupport::PlayerFixture {
    explicit AchievementFixture(std::map<std::int32_t, F> stageFlags = {},
                                std::vector<AchievementDefinition> definitions = AchievementDefinition::CreateDefaults())
        : flags(std::move(stageFlags)),
          achievements(std::move(definitions), store, wallet, cosmetics, [this](std::int32_t id) {
              // Runs at query time and reads the fixture's map through this; a stage that is not
              // in the map has no mechanics.
              const auto it = flags.find(id);
              return it == flags.end() ? F::None : it->second;
          })
    {
    }

    // The reference points into the service's own list and lives as long as the fixture. A
    // mistyped id throws, so the test fails at once instead of checking the wrong entry.
    const AchievementDefinition& Definition(std::string_view id) const
    {
        for (const auto& d : achievements.Definitions()) {
            if (d.id == id) return d;
        }
        throw std::out_of_range(std::string(id));
    }

    // Appends without looking for an existing entry, so calling it twice with one id makes a
    // duplicate. It leaves statistics.stagesCompleted alone, so the StagesCompleted metric does
    // not move.
    void Clear(std::int32_t stageId, std::int32_t completions = 1)
    {
        Data().stages.push_back(Save::StageProgress{stageId, 3, 10, completions});
    }

    // Declared before the service so that it is built first and destroyed last; the service's
    // lookup reads it.
    std::map<std::int32_t, F> flags;
    AchievementService achievements;
};

// One completed stage meets the target of 1 but not the next one, 10. The reward of 50 has to show
// in both the balance and the earned total.
TEST(AchievementService, FirstClearUnlocksFirstStepOnly)
{
    AchievementFixture f;
    f.Data().statistics.stagesCompleted = 1;
    const auto unlocked = f.achievements.Evaluate();

    EXPECT_THAT(Ids(unlocked), ElementsAre("first_sort"));
    EXPECT_EQ(f.Data().coins, 50);
    EXPECT_EQ(f.Data().statistics.coinsEarned, 50);
    EXPECT_THAT(f.Data().unlockedAchievements, ElementsAre("first_sort"));
    EXPECT_THAT(f.Data().newAchievements, ElementsAre("first_sort"));
    EXPECT_FALSE(f.achievements.IsUnlocked("designs_5")); // the two defaults are owned, not five
    EXPECT_EQ(f.achievements.UnlockedCount(), 1);
    EXPECT_EQ(f.achievements.NewCount(), 1);
    EXPECT_TRUE(f.achievements.IsNew("first_sort"));
}

// Unlocking is recorded in the player data, so counters that still meet their targets pay only
// once.
TEST(AchievementService, SecondEvaluationUnlocksNothingMore)
{
    AchievementFixture f;
    f.Data().statistics.stagesCompleted = 30;
    f.Data().statistics.undosUsed = 1;
    f.Data().streak.best = 7;
    // 30 stages reach the targets 1, 10 and 25, and a best streak of 7 reaches 3 and 7. The
    // rewards total 800 coins, too few for coins_5000.
    EXPECT_THAT(Ids(f.achievements.Evaluate()),
                ElementsAre("first_sort", "stages_10", "stages_25", "streak_3", "streak_7", "tool_undo"));
    // Saving clears the dirty flag, so the last check can show that the second pass changed
    // nothing.
    f.store->SaveNow();
    const Save::PlayerData before = f.Data();
    int raised = 0;
    // Added after the first pass, so it counts events of the second pass only.
    f.achievements.Unlocked.Add([&](const AchievementDefinition&) { ++raised; });

    EXPECT_THAT(f.achievements.Evaluate(), IsEmpty());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(f.Data(), before);
    EXPECT_FALSE(f.store->IsDirty());
}

// Progress is read afresh for each entry: 4960 coins earned plus the 50 from first_sort make 5010,
// which passes 5000. The 200 from coins_5000 then take the balance from 50 to 250.
TEST(AchievementService, LaterEntriesSeeEarlierRewardsOfTheSamePass)
{
    AchievementFixture f;
    f.Data().statistics.stagesCompleted = 1;
    f.Data().statistics.coinsEarned = 4960;
    std::vector<std::tuple<std::int64_t, std::int64_t, std::string>> coins;
    f.wallet->BalanceChanged.Add([&](std::int64_t from, std::int64_t to, const std::string& source) {
        coins.emplace_back(from, to, source);
    });

    EXPECT_THAT(Ids(f.achievements.Evaluate()), ElementsAre("first_sort", "coins_5000"));
    EXPECT_THAT(coins, ElementsAre(std::tuple<std::int64_t, std::int64_t, std::string>{0, 50, "achievement_first_sort"},
                                   std::tuple<std::int64_t, std::int64_t, std::string>{50, 250, "achievement_coins_5000"}));
}

// Three handlers write to one list, which shows the order across services: coins, then the design,
// then the achievement's own event.
TEST(AchievementService, LegendPaysCoinsAndTheCyberBackground)
{
    AchievementFixture f;
    f.Data().statistics.stagesCompleted = 1000;
    std::vector<std::string> order;
    f.wallet->BalanceChanged.Add([&](std::int64_t, std::int64_t, const std::string& source) { order.push_back("coins " + source); });
    f.cosmetics->Unlocked.Add([&](const Cosmetics::CosmeticDefinition& item) { order.push_back("design " + item.id); });
    f.achievements.Unlocked.Add([&](const AchievementDefinition& d) {
        if (d.id == "mixworks_legend") order.push_back("unlocked " + d.id);
    });

    const auto unlocked = f.achievements.Evaluate();

    // The sixteen stage rewards add up to 40850 coins, enough for the target of 5000 but not for
    // 50000.
    EXPECT_EQ(unlocked.size(), 16u + 1u); // every StagesCompleted entry, then coins_5000 from their coins
    EXPECT_TRUE(f.cosmetics->IsOwned("bg_cyber"));
    // A design that comes as a reward is owned without being marked new.
    EXPECT_FALSE(f.cosmetics->IsNew("bg_cyber"));
    const auto legend = std::find(order.begin(), order.end(), "coins achievement_mixworks_legend");
    // Asserted first because the next two checks step forward from this position.
    ASSERT_NE(legend, order.end());
    EXPECT_EQ(*(legend + 1), "design bg_cyber");
    EXPECT_EQ(*(legend + 2), "unlocked mixworks_legend");
    const auto* event = f.analytics->Last("cosmetic_unlocked");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->Find("source")->AsText(), "achievement_mixworks_legend");

    // An already owned reward design is simply not granted again.
    AchievementFixture owned;
    owned.cosmetics->Grant("bg_cyber", "test");
    owned.Data().statistics.stagesCompleted = 1000;
    // Drops the events recorded so far, so the count below covers the evaluation alone.
    owned.analytics->Clear();
    owned.achievements.Evaluate();
    EXPECT_EQ(owned.analytics->Count("cosmetic_unlocked"), 0);
    EXPECT_TRUE(owned.achievements.IsUnlocked("mixworks_legend"));
}

// Counters of any value must give progress from 0 to the largest 32-bit integer, since converting
// an out-of-range double or NaN to an integer is undefined.
TEST(AchievementService, ProgressOfCountersFromADamagedRecord)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    struct Case {
        double playSeconds;
        std::int32_t hours;
    };
    AchievementFixture f;
    const auto& playHours = f.Definition("play_1h");
    // Whole hours are rounded down: 7199 seconds are 1 hour and 3599 are 0. Negative values and
    // NaN give 0; infinity and 1e300 stop at the top.
    for (const Case c : {Case{7199, 1}, Case{3599, 0}, Case{3600, 1}, Case{0, 0}, Case{-7200, 0}, Case{nan, 0},
                         Case{inf, top}, Case{-inf, 0}, Case{1e300, top}, Case{3600.0 * top, top}}) {
        f.Data().statistics.playSeconds = c.playSeconds;
        EXPECT_EQ(f.achievements.GetProgress(playHours), c.hours) << c.playSeconds;
    }

    struct WideCase {
        std::int64_t value;
        std::int32_t progress;
    };
    // The 64-bit counters are clamped in the same way: 5,000,000,000 stops at 2,147,483,647
    // instead of wrapping, and -3 becomes 0.
    for (const WideCase c : {WideCase{12, 12}, WideCase{5'000'000'000, top}, WideCase{-3, 0},
                             WideCase{std::numeric_limits<std::int64_t>::min(), 0}}) {
        f.Data().statistics.totalMoves = c.value;
        f.Data().statistics.coinsEarned = c.value;
        EXPECT_EQ(f.achievements.GetProgress(f.Definition("moves_1000")), c.progress) << c.value;
        EXPECT_EQ(f.achievements.GetProgress(f.Definition("coins_5000")), c.progress) << c.value;
    }

    AchievementDefinition odd;
    odd.metric = static_cast<AchievementMetric>(99);
    // A metric outside the enum makes no progress instead of throwing.
    EXPECT_EQ(f.achievements.GetProgress(odd), 0);
}

TEST(AchievementService, DesignsOwnedAndPremiumDesigns)
{
    AchievementFixture f;
    EXPECT_EQ(f.achievements.GetProgress(f.Definition("designs_5")), 2);
    EXPECT_EQ(f.achievements.GetProgress(f.Definition("premium_1")), 0);
    f.cosmetics->Grant("bg_balloon_sky", "coins");
    f.cosmetics->Grant("bottle_gold", "coins");
    f.cosmetics->Grant("bg_candy", "stage_20");
    // Written straight into the record, past the cosmetics service. It counts as owned but not as
    // premium.
    f.Data().ownedCosmetics.push_back("bg_unknown");
    // Two defaults, three grants and the unknown id make 6; of these, only the two granted with
    // the source coins count as premium.
    EXPECT_EQ(f.achievements.GetProgress(f.Definition("designs_5")), 6);
    EXPECT_EQ(f.achievements.GetProgress(f.Definition("premium_1")), 2);

    // Without a design service nothing counts as premium.
    AchievementService bare(AchievementDefinition::CreateDefaults(), f.store, f.wallet, nullptr, nullptr);
    EXPECT_EQ(bare.GetProgress(f.Definition("premium_1")), 0);
    // The owned count comes from the record, so it needs no design service.
    EXPECT_EQ(bare.GetProgress(f.Definition("designs_5")), 6);
}

// Counts distinct stages that were completed at least once and have any of the given flags.
TEST(AchievementService, StagesWithAMechanic)
{
    AchievementFixture f({{1, F::Bombs | F::Tight}, {2, F::Bombs}, {3, F::Bombs}, {4, F::Stones}, {5, F::Bombs}});
    f.Clear(1, 4);
    f.Clear(2);
    f.Clear(3, 0);  // started, never cleared
    f.Clear(4);
    f.Clear(2);     // a damaged record listing a stage twice
    f.Clear(99);    // a stage the game no longer knows

    // Stages 1 and 2 count once each, whatever their completions or duplicates. Stage 3 has no
    // completion, and stage 5 has bombs but no entry in the record.
    EXPECT_EQ(f.achievements.StagesWith(F::Bombs), 2);
    EXPECT_EQ(f.achievements.StagesWith(F::Tight), 1);
    // One shared flag is enough: stages 1 and 2 match by bombs and stage 4 by stones.
    EXPECT_EQ(f.achievements.StagesWith(F::Bombs | F::Stones), 3);
    EXPECT_EQ(f.achievements.StagesWith(F::None), 0);
    EXPECT_EQ(f.achievements.GetProgress(f.Definition("bombs_1")), 2);
    EXPECT_THAT(Ids(f.achievements.Evaluate()),
                ::testing::IsSupersetOf({std::string("stones_1"), std::string("bombs_1"), std::string("tight_1")}));

    // Without a stage lookup no stage has a known mechanic, so the count is 0 even though the
    // record lists clears.
    AchievementService blind(AchievementDefinition::CreateDefaults(), f.store, f.wallet, f.cosmetics, nullptr);
    EXPECT_EQ(blind.StagesWith(F::Bombs), 0);
}

// With nothing new, marking must not dirty the store. After ten stages two entries are new;
// marking clears that state but keeps both unlocked.
TEST(AchievementService, MarkingSeen)
{
    AchievementFixture f;
    f.store->SaveNow();
    f.achievements.MarkSeen();
    EXPECT_FALSE(f.store->IsDirty());

    f.Data().statistics.stagesCompleted = 10;
    f.achievements.Evaluate();
    f.store->SaveNow();
    f.achievements.MarkSeen();
    EXPECT_TRUE(f.store->IsDirty());
    EXPECT_EQ(f.achievements.NewCount(), 0);
    EXPECT_EQ(f.achievements.UnlockedCount(), 2);
}

// Of the 87 definitions passed in, the blank one is dropped and the other 86 keep their order.
TEST(AchievementService, ConstructionKeepsDefinitionsWithAnId)
{
    TestSupport::PlayerFixture f;
    auto definitions = AchievementDefinition::CreateDefaults();
    // Placed second, so index 1 shows stages_10 only if the blank entry was removed.
    definitions.insert(definitions.begin() + 1, AchievementDefinition{});
    definitions.push_back(AchievementDefinition::Define("free_gift", "هدیه", AchievementMetric::StagesCompleted, 0, -10));
    AchievementService service(definitions, f.store, f.wallet, nullptr, nullptr);
    ASSERT_EQ(service.Definitions().size(), 86u);
    EXPECT_EQ(service.Definitions()[1].id, "stages_10");

    // A target of 0 unlocks at once; a negative reward pays nothing.
    EXPECT_THAT(Ids(service.Evaluate()), ElementsAre("free_gift"));
    EXPECT_EQ(f.Data().coins, 0);

    // Gives the parameter name from the exception, or "none" when nothing was thrown, so a missing
    // null check shows up as a plain mismatch.
    const auto nameOf = [](auto make) {
        try {
            make();
        } catch (const ArgumentNullError& error) {
            return error.ParamName();
        }
        return std::string("none");
    };
    // All pointers are null here, so this also fixes the order of the checks: store before wallet.
    // The tests above show that cosmetics and the stage lookup may be null.
    EXPECT_EQ(nameOf([&] { AchievementService({}, nullptr, nullptr, nullptr, nullptr); }), "store");
    EXPECT_EQ(nameOf([&] { AchievementService({}, f.store, nullptr, nullptr, nullptr); }), "wallet");
}

} // namespace
} // namespace Brimwell::Achievements
