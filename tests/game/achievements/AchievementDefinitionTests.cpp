/*
 * Compares the built-in achievement definitions with the separately kept expected table, row by
 * row, then checks the same list as a whole through group sizes, uniqueness and the coin total.
 * Titles take two routes: the table comparison strips their zero-width non-joiners, and another
 * test checks where those characters sit. The description format and the two factory functions are
 * tested on values of their own.
 */
#include "game/achievements/AchievementDefinition.h"

#include "game/text/PersianText.h"
#include "core/Utf8.h"
#include "tests/game/achievements/ExpectedAchievements.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace Brimwell::Achievements {
namespace {

// Brings a game title to the form of the expected table, which holds no U+200C.
std::string WithoutZwnj(std::string_view text)
{
    std::string out(text);
    const std::string zwnj = "\u200c";
    // The search resumes at the erased position, not after it, so two non-joiners in a row both
    // go.
    for (std::size_t at = out.find(zwnj); at != std::string::npos; at = out.find(zwnj, at)) out.erase(at, zwnj.size());
    return out;
}

// Rows are matched by index, so a change of order fails just as a change of value does.
TEST(AchievementDefinition, BuiltInTableIsThePublishedOne)
{
    const auto definitions = AchievementDefinition::CreateDefaults();
    // Stops the test on a size mismatch, because the loop indexes the expected table with the same
    // counter.
    ASSERT_EQ(definitions.size(), Expected::Table.size());
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const AchievementDefinition& d = definitions[i];
        const Expected::Row& row = Expected::Table[i];
        SCOPED_TRACE(std::string(row.id));
        EXPECT_EQ(d.id, row.id);
        EXPECT_EQ(WithoutZwnj(d.title), row.title);
        EXPECT_EQ(ToString(d.metric), row.metric);
        EXPECT_EQ(d.target, row.target);
        EXPECT_EQ(d.coinReward, row.coins);
        // The expected row has one column for two meanings: a mechanic's flag name for this
        // metric, a design id for the others. The field not in use must be empty or None.
        if (d.metric == AchievementMetric::MechanicStages) {
            EXPECT_EQ(Puzzle::ToString(d.mechanic), row.extra);
            EXPECT_TRUE(d.cosmeticReward.empty());
        } else {
            EXPECT_EQ(d.mechanic, Puzzle::StageRuleFlags::None);
            EXPECT_EQ(d.cosmeticReward, row.extra);
        }
        EXPECT_EQ(d.description, AchievementDefinition::Describe(d.metric, d.target, d.mechanic));
    }
}

// Catches slips that a row comparison would miss if both tables were edited alike, such as a
// repeated id.
TEST(AchievementDefinition, GroupsIdsTitlesAndRewards)
{
    const auto definitions = AchievementDefinition::CreateDefaults();
    std::map<AchievementMetric, int> groups;
    std::set<std::string> ids;
    std::set<std::string> titles;
    std::map<Puzzle::StageRuleFlags, int> mechanics;
    int coins = 0;
    for (const auto& d : definitions) {
        ++groups[d.metric];
        ids.insert(d.id);
        titles.insert(d.title);
        coins += d.coinReward;
        if (d.metric == AchievementMetric::MechanicStages) ++mechanics[d.mechanic];
    }
    using M = AchievementMetric;
    const std::map<M, int> expected{
        {M::StagesCompleted, 16},    {M::ThreeStarStages, 7},  {M::StagesWithoutHints, 4}, {M::StagesWithoutUndo, 4},
        {M::BestStreak, 6},          {M::DailyRewardsClaimed, 4}, {M::BottlesFilled, 6},   {M::MovesMade, 3},
        {M::DesignsOwned, 4},        {M::PremiumDesignsOwned, 4}, {M::MechanicStages, 18}, {M::HintsUsed, 1},
        {M::UndosUsed, 1},           {M::ExtraBottlesUsed, 1}, {M::PlayHours, 3},          {M::CoinsEarned, 3},
    };
    // The sixteen group sizes add up to 85, which is also the number of distinct ids and titles.
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(ids.size(), 85u);
    EXPECT_EQ(titles.size(), 85u);
    EXPECT_EQ(coins, 157750);
    // Two per mechanic flag, each a single flag.
    EXPECT_EQ(mechanics.size(), 9u);
    // A combined flag would form a key of its own here and break the count of nine.
    for (const auto& [flag, count] : mechanics) EXPECT_EQ(count, 2) << Puzzle::ToString(flag);
}

// A non-joiner has an effect only after a letter that joins forward and before one that can join
// back; anywhere else it would be an invisible stray.
TEST(AchievementDefinition, NonJoinersSitOnlyWhereTheyBreakAJoin)
{
    for (const auto& d : AchievementDefinition::CreateDefaults()) {
        const std::u32string text = Utf8::Decode(d.title);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != Core::PersianText::Zwnj) continue;
            SCOPED_TRACE(d.id);
            // Both bounds are asserted before the neighbours are read; at index 0 the unsigned i -
            // 1 would wrap around.
            ASSERT_GT(i, 0u);
            ASSERT_LT(i + 1, text.size());
            EXPECT_EQ(Core::PersianText::JoiningOf(text[i - 1]), Core::Joining::Dual);
            EXPECT_NE(Core::PersianText::JoiningOf(text[i + 1]), Core::Joining::None);
        }
    }
}

TEST(AchievementDefinition, Descriptions)
{
    using F = Puzzle::StageRuleFlags;
    EXPECT_EQ(AchievementDefinition::Describe(AchievementMetric::StagesCompleted, 10, F::None), "StagesCompleted: 10");
    EXPECT_EQ(AchievementDefinition::Describe(AchievementMetric::MechanicStages, 1, F::HiddenLayers),
              "Complete 1 stages with HiddenLayers");
    // Combined flags are listed by name, separated by a comma and a space.
    EXPECT_EQ(AchievementDefinition::Describe(AchievementMetric::MechanicStages, 3, F::Bombs | F::Tight),
              "Complete 3 stages with Bombs, Tight");
    // A metric outside the enum falls back to its number.
    EXPECT_EQ(AchievementDefinition::Describe(static_cast<AchievementMetric>(42), 5, F::None), "42: 5");

    const auto legend = AchievementDefinition::Define("x", "t", AchievementMetric::StagesCompleted, 1000, 10000, "bg_cyber");
    EXPECT_EQ(legend.cosmeticReward, "bg_cyber");
    const auto mechanic = AchievementDefinition::Mechanic("y", "t", F::Stones, 15, 1500);
    EXPECT_EQ(mechanic.metric, AchievementMetric::MechanicStages);
    EXPECT_EQ(mechanic.description, "Complete 15 stages with Stones");
}

} // namespace
} // namespace Brimwell::Achievements
