// The configuration asset's stored form: the built-in configuration overlaid with what the file holds.
#include "host/GameConfigJson.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Brimwell::Runtime {
namespace {

using Achievements::AchievementMetric;
using Cosmetics::CosmeticCategory;
using Cosmetics::CosmeticTier;
using Cosmetics::CosmeticUnlock;
using Puzzle::StageRuleFlags;

// Reads text that must give no warning, and hands back the asset so that a test can go on to check
// its values.
GameConfigAsset ReadClean(const std::string& text)
{
    std::vector<std::string> warnings;
    GameConfigAsset asset = GameConfigJson::Read(text, warnings);
    // The message after the assertion is evaluated only when the assertion fails, so front() is
    // never called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    return asset;
}

// Written forms compare every key of every record, floats exactly.
std::string Written(const GameConfigAsset& asset) { return GameConfigJson::Write(asset); }

TEST(GameConfigJsonTest, AnEmptyObjectIsTheBuiltInConfiguration)
{
    const GameConfigAsset asset = ReadClean("{}");
    EXPECT_EQ(asset.Config().achievements.size(), 85u);
    EXPECT_EQ(asset.Config().cosmetics.size(), 144u);
    EXPECT_EQ(asset.Config().worlds.size(), 10u);
    EXPECT_TRUE(asset.SimulateServicesInDevelopment());
    // Comparing the written forms covers the values that the counts above do not look at.
    EXPECT_EQ(Written(asset), Written(GameConfigAsset()));
}

TEST(GameConfigJsonTest, TheDefaultsWrittenAndReadBackAreEqualFieldByField)
{
    const GameConfigAsset original;
    const GameConfigAsset read = ReadClean(GameConfigJson::Write(original));
    const Core::GameConfig& a = original.Config();
    const Core::GameConfig& b = read.Config();
    EXPECT_EQ(a.achievements, b.achievements);
    EXPECT_EQ(a.cosmetics, b.cosmetics);
    EXPECT_EQ(a.worlds, b.worlds);
    EXPECT_EQ(a.economy.replayRewardFraction, b.economy.replayRewardFraction);
    EXPECT_EQ(a.stars.threeStarSlack, b.stars.threeStarSlack);
    EXPECT_EQ(a.stars.twoStarSlack, b.stars.twoStarSlack);
    EXPECT_EQ(a.economy.completionRewardByTier, b.economy.completionRewardByTier);
    EXPECT_EQ(a.dailyRewards.rewards, b.dailyRewards.rewards);
    EXPECT_EQ(Written(original), Written(read));
    // Looks for the name in the text because a round trip alone could not tell names from numbers:
    // the reader accepts both.
    EXPECT_NE(GameConfigJson::Write(original).find("\"metric\": \"MechanicStages\""), std::string::npos)
        << "enumerations are written by name";
}

// Records are merged key by key, so naming one key of the economy leaves its other keys, and the
// other records, as built in.
TEST(GameConfigJsonTest, AOneFieldOverrideChangesOnlyThatField)
{
    const GameConfigAsset read = ReadClean(R"({"config": {"economy": {"threeStarBonus": 12}}})");
    GameConfigAsset expected;
    expected.config.economy.threeStarBonus = 12;
    EXPECT_EQ(Written(read), Written(expected));
}

// Lists and records follow different rules. A list in the file replaces the built-in one, so 144
// cosmetics become 2 and 10 worlds become 1, and keys left out of an entry take the defaults of a
// blank entry, not those of a built-in one. A record keeps what the file does not name, and null
// counts as not naming it.
TEST(GameConfigJsonTest, ListsAreReplacedWholeAndEntriesStartFromTheirDefaults)
{
    const GameConfigAsset read = ReadClean(R"({"config": {
        "achievements": [],
        "economy": null,
        "worlds": [{"number": 1, "firstStage": 1, "lastStage": 5}],
        "cosmetics": [{"id": "bg_a", "category": "Bottle", "unlock": 1, "tier": "Epic", "coinPrice": 300},
                      {"id": "bg_b", "category": 0, "unlock": "Stage", "unlockStage": 20}],
        "dailyRewards": {"rewards": [5, 6]}
    }, "simulateServicesInDevelopment": false})");
    const Core::GameConfig& config = read.Config();
    EXPECT_TRUE(config.achievements.empty()) << "an explicit empty list empties it";
    EXPECT_EQ(config.economy.startingCoins, 200) << "a null record keeps its defaults";
    ASSERT_EQ(config.worlds.size(), 1u);
    EXPECT_EQ(config.worlds[0].lastStage, 5);
    EXPECT_EQ(config.worlds[0].id, "");
    ASSERT_EQ(config.cosmetics.size(), 2u);
    EXPECT_EQ(config.cosmetics[0].category, CosmeticCategory::Bottle);
    // Given as the number 1 in the file, next to a category and a tier given by name; both forms
    // may be mixed within one entry.
    EXPECT_EQ(config.cosmetics[0].unlock, CosmeticUnlock::Coins);
    EXPECT_EQ(config.cosmetics[0].tier, CosmeticTier::Epic);
    EXPECT_EQ(config.cosmetics[1].unlock, CosmeticUnlock::Stage);
    EXPECT_EQ(config.cosmetics[1].tier, CosmeticTier::Standard);
    EXPECT_EQ(config.dailyRewards.rewards, (std::vector<std::int32_t>{5, 6}));
    // The rewards list beside it was replaced, but the record holding both was only overlaid, so
    // this flag keeps its default.
    EXPECT_TRUE(config.dailyRewards.allowAdDoubling);
    EXPECT_FALSE(read.SimulateServicesInDevelopment());
}

TEST(GameConfigJsonTest, MechanicsAndMetricsReadByNameOrNumber)
{
    // Flags are written as names separated by commas or as one number. The first two entries state
    // the same pair both ways: 130, which is 128 + 2, equals Bombs combined with FrozenBottles,
    // and metric 10 equals MechanicStages.
    const GameConfigAsset read = ReadClean(R"({"config": {"achievements": [
        {"id": "a", "metric": "MechanicStages", "mechanic": "Bombs, FrozenBottles"},
        {"id": "b", "metric": 10, "mechanic": 130},
        {"id": "c", "metric": "CoinsEarned", "mechanic": "None"}]}})");
    const auto& list = read.Config().achievements;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].metric, AchievementMetric::MechanicStages);
    EXPECT_EQ(list[0].mechanic, StageRuleFlags::Bombs | StageRuleFlags::FrozenBottles);
    EXPECT_EQ(list[1].metric, AchievementMetric::MechanicStages);
    EXPECT_EQ(list[1].mechanic, StageRuleFlags::Bombs | StageRuleFlags::FrozenBottles);
    EXPECT_EQ(list[2].metric, AchievementMetric::CoinsEarned);
    EXPECT_EQ(list[2].mechanic, StageRuleFlags::None);
}

TEST(GameConfigJsonTest, AWrongValueKeepsItsDefaultAndWarnsWithItsPath)
{
    struct Case {
        const char* text;
        const char* path;  // named in the one warning
    };
    // Each text holds one mistake. Numbers and booleans do not stand in for each other, 2.5 is
    // refused and not rounded, and 3000000000 is above 2147483647, the largest signed 32-bit
    // value. The misspelt key in the interstitials case is deliberate: an unknown key is reported
    // too.
    const std::vector<Case> cases{
        {R"({"config": {"economy": {"startingCoins": "many"}}})", "'config.economy.startingCoins'"},
        {R"({"config": {"economy": {"threeStarBonus": 2.5}}})", "'config.economy.threeStarBonus'"},
        {R"({"config": {"economy": {"threeStarBonus": 3000000000}}})", "'config.economy.threeStarBonus'"},
        {R"({"config": {"economy": {"completionRewardByTier": [1, "x", 3]}}})", "'config.economy.completionRewardByTier[1]'"},
        {R"({"config": {"stars": {"threeStarSlack": true}}})", "'config.stars.threeStarSlack'"},
        {R"({"config": {"session": {"resetFreeUndosOnRestart": 1}}})", "'config.session.resetFreeUndosOnRestart'"},
        {R"({"config": {"hints": []}})", "'config.hints'"},
        {R"({"config": {"worlds": {"number": 1}}})", "'config.worlds'"},
        {R"({"config": {"interstitials": {"enabeld": false}}})", "'config.interstitials.enabeld'"},
        {R"({"simulateServicesInDevelopment": "yes"})", "'simulateServicesInDevelopment'"},
    };
    const std::string defaults = Written(GameConfigAsset());
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const GameConfigAsset read = GameConfigJson::Read(c.text, warnings);
        // Stops the test unless there is exactly one warning, which also makes it valid to read
        // the first element below.
        ASSERT_EQ(warnings.size(), 1u) << c.text;
        EXPECT_NE(warnings[0].find(c.path), std::string::npos) << warnings[0];
        // The whole configuration must still equal the defaults. For the list with "x" in the
        // middle this means that the good values 1 and 3 are not taken either.
        EXPECT_EQ(Written(read), defaults) << c.text;
    }
}

// A list of records is more forgiving than a list of numbers: the entry that is not an object is
// dropped and the other one is kept.
TEST(GameConfigJsonTest, ABadListEntryIsLeftOutAndABadEnumerationKeepsItsDefault)
{
    std::vector<std::string> warnings;
    const GameConfigAsset read = GameConfigJson::Read(
        R"({"config": {"achievements": [5, {"id": "x", "metric": "Nope", "mechanic": "Bombs, Lava", "target": 3}]}})", warnings);
    ASSERT_EQ(read.Config().achievements.size(), 1u);
    const auto& entry = read.Config().achievements[0];
    EXPECT_EQ(entry.id, "x");
    EXPECT_EQ(entry.target, 3);
    EXPECT_EQ(entry.metric, AchievementMetric::StagesCompleted);
    // One unknown name spoils the whole set of flags: "Bombs, Lava" gives None and not Bombs.
    EXPECT_EQ(entry.mechanic, StageRuleFlags::None);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("'config.achievements[0]'"), std::string::npos) << warnings[0];
    // Paths count positions in the file, not in the result: the entry that ends up at index 0 is
    // still reported as 1, because the dropped one came before it.
    EXPECT_NE(warnings[1].find("'config.achievements[1].metric'"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("'config.achievements[1].mechanic'"), std::string::npos) << warnings[2];
}

TEST(GameConfigAssetTest, ResetRestoresTheBuiltInConfiguration)
{
    GameConfigAsset asset;
    asset.config.achievements.clear();
    asset.config.economy.startingCoins = 5;
    asset.simulateServicesInDevelopment = false;
    // Restores the configuration only; the services switch set just above stays as it was.
    asset.Reset();
    EXPECT_EQ(asset.Config().achievements.size(), 85u);
    EXPECT_EQ(asset.Config().economy.startingCoins, 200);
    EXPECT_FALSE(asset.SimulateServicesInDevelopment()) << "the switch is no part of the configuration";
}

// Mistakes inside the object give warnings, but text that does not parse, or whose top level is
// not an object, throws. A top-level null is refused as well, although null is accepted in place
// of a record further in.
TEST(GameConfigJsonTest, TextThatIsNotAnObjectIsNoAssetAtAll)
{
    for (const char* text : {"", "{", "[]", "5", "null", "{\"config\": }"}) {
        std::vector<std::string> warnings;
        EXPECT_THROW(GameConfigJson::Read(text, warnings), FormatError) << text;
    }
}

TEST(GameConfigJsonTest, TheShippedFileIsTheDefaultsWrittenOutAndReadsWithoutAWarning)
{
    // Opened in binary so that no line endings are translated: the comparison below is byte for
    // byte, and a changed default makes it fail until the file is written again.
    std::ifstream file(std::string(BRIMWELL_SOURCE_DIR) + "/assets/config/game.json", std::ios::binary);
    ASSERT_TRUE(file) << "assets/config/game.json";
    std::ostringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), GameConfigJson::Write(GameConfigAsset()))
        << "write it again: cmake --build build --target gameconfig && build/tools/gameconfig/gameconfig";
    // Called only for its check that there are no warnings; the asset it returns is not needed.
    ReadClean(text.str());
}

}  // namespace
}  // namespace Brimwell::Runtime
