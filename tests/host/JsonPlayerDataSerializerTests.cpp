/*
 * These tests pin the JSON text of a player record from both sides. The writing tests compare
 * exact text and round trips, and the reading tests feed hand-written or altered text to
 * Deserialize. Reading has three outcomes: blank text gives no record, text that is broken as a
 * whole throws FormatError, and a single bad value falls back to its default while the rest is
 * kept. Populated supplies the reference record, and WithValue turns its text into one with a
 * single bad value, which is then compared with a second copy edited by hand.
 */
#include "host/JsonPlayerDataSerializer.h"

#include "core/Errors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace Brimwell::Runtime {
namespace {

using Save::PlayerData;

// One const instance serves every test here, so no test can depend on state left in it by another.
const JsonPlayerDataSerializer Serializer;

// Each call builds an equal record from scratch. The bad-field test needs that: one copy becomes
// the text and another is edited into the expected result. Values stand away from the defaults
// where possible, such as 42 against 1 for the highest stage, so that a dropped field shows.
PlayerData Populated()
{
    PlayerData d;
    d.version = 1;
    d.coins = 999'999'999;
    d.highestUnlockedStage = 42;
    d.stages = {{1, 3, 12, 4, true, false}, {2, 1, 30, 1, false, true}};
    // The last id needs escaping in JSON: a quote, a backslash, the control character 0x01 and a
    // tab. The space after \x01 also ends the C++ hex escape.
    d.ownedCosmetics = {"bg_classic", "bottle_glass", "say \"hi\"\\ \x01 tab\t"};
    d.selectedCosmetics = {{Cosmetics::CosmeticCategory::Background, "bg_classic"},
                           {Cosmetics::CosmeticCategory::Bottle, "bottle_glass"}};
    // The first text has a zero-width non-joiner (U+200C) inside the word, and the second a
    // character outside the basic plane, four bytes in UTF-8. Both must survive unchanged.
    d.newCosmetics = {"\u0634\u06CC\u0634\u0647\u200C\u0627\u06CC", "emoji \U0001F600"};
    d.dailyReward = {8826, 3, 17};
    d.streak = {8827, 5, 12};
    d.unlockedAchievements = {"first_pour", "stage_10"};
    d.newAchievements = {"stage_10"};
    d.settings = {false, true, false};
    auto& st = d.statistics;
    // Filled by position, so the order must match the declaration, which the key list in the next
    // test also follows. 9'000'000'000 for totalMoves does not fit 32 bits, and 3723.125 is exact
    // in binary.
    st = {41, 55, 20, 30, 25, 9'000'000'000LL, 160, 7, 8, 9, 10, 1'234'567'890'123LL, 987'654'321'012LL, 11, 12,
          3723.125};
    d.adPacing = {3, 638'000'000'000'000'000LL};
    Save::SessionSnapshot s;
    s.stageId = 42;
    s.board = "AB.CD.|";
    s.history = "01110212";
    s.moveCount = 2;
    s.freeUndosRemaining = 1;
    s.bonusUndosRemaining = 2;
    s.undosUsed = 3;
    s.hintsUsed = 4;
    s.extraBottlesUsed = 1;
    s.restarts = 5;
    // 0.1 has no exact binary form, so it only comes back equal if enough digits are written.
    s.elapsedSeconds = 0.1;
    // Bits 63, 2 and 0 are set. As a signed number that is -2^63 + 5, or -9223372036854775803, the
    // text looked for in the round-trip test.
    s.unlockedMask = static_cast<std::int64_t>(0x8000'0000'0000'0005ULL); // bit 63 set
    s.defusedMask = -1;
    s.hiddenLayers = "0,2,1";
    s.bonusMoves = 6;
    d.activeSession = s;
    d.seenMechanics = 0x1FF;
    // The trailing 1 is there to be lost: doubles of this size lie 128 apart, so a detour through
    // one would give ...000.
    d.createdUtcTicks = 638'000'000'000'000'001LL;
    // The largest 64-bit value. As a double it would round up to 2^63, which no longer fits.
    d.lastSavedUtcTicks = std::numeric_limits<std::int64_t>::max();
    return d;
}

// The whole text is compared, so a renamed, moved or added key fails here. It also fixes the forms
// of empty values: -1 for a day not yet set, null for no session, and 0.0 rather than 0 for a
// double.
TEST(JsonPlayerDataSerializer, NewRecordIsCompactWithKeysInDeclarationOrder)
{
    const std::string text = Serializer.Serialize(PlayerData{});
    EXPECT_EQ(text,
              "{\"version\":1,\"coins\":0,\"highestUnlockedStage\":1,\"stages\":[],\"ownedCosmetics\":[],"
              "\"selectedCosmetics\":[],\"newCosmetics\":[],"
              "\"dailyReward\":{\"lastClaimDay\":-1,\"nextRewardIndex\":0,\"totalClaims\":0},"
              "\"streak\":{\"lastActiveDay\":-1,\"current\":0,\"best\":0},"
              "\"unlockedAchievements\":[],\"newAchievements\":[],"
              "\"settings\":{\"musicEnabled\":true,\"sfxEnabled\":true,\"hapticsEnabled\":true},"
              "\"statistics\":{\"stagesCompleted\":0,\"totalCompletions\":0,\"threeStarStages\":0,"
              "\"stagesWithoutHints\":0,\"stagesWithoutUndo\":0,\"totalMoves\":0,\"bottlesFilled\":0,"
              "\"undosUsed\":0,\"hintsUsed\":0,\"extraBottlesUsed\":0,\"restarts\":0,\"coinsEarned\":0,"
              "\"coinsSpent\":0,\"rewardedAdsWatched\":0,\"interstitialsShown\":0,\"playSeconds\":0.0},"
              "\"adPacing\":{\"completionsSinceInterstitial\":0,\"lastInterstitialUtcTicks\":0},"
              "\"activeSession\":null,\"seenMechanics\":0,\"createdUtcTicks\":0,\"lastSavedUtcTicks\":0}");
    EXPECT_EQ(Serializer.Deserialize(text), PlayerData{});
}

TEST(JsonPlayerDataSerializer, PopulatedRecordRoundTripsFieldByField)
{
    const PlayerData original = Populated();
    const std::string text = Serializer.Serialize(original);
    // The populated texts contain no line break, so one found here could only come from an
    // indented layout.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("\"unlockedMask\":-9223372036854775803"), std::string::npos) << "exact, never via double";
    EXPECT_NE(text.find("\u0634\u06CC\u0634\u0647\u200C\u0627\u06CC"), std::string::npos) << "UTF-8 as is";

    const auto back = Serializer.Deserialize(text);
    ASSERT_TRUE(back.has_value());
    const PlayerData& r = *back;
    // Fields are compared one at a time first, so that a failure names the field. The comparison
    // of whole records further down also covers what this list leaves out, such as version.
    EXPECT_EQ(r.coins, original.coins);
    EXPECT_EQ(r.highestUnlockedStage, original.highestUnlockedStage);
    EXPECT_EQ(r.stages, original.stages);
    EXPECT_EQ(r.ownedCosmetics, original.ownedCosmetics);
    EXPECT_EQ(r.selectedCosmetics, original.selectedCosmetics);
    EXPECT_EQ(r.newCosmetics, original.newCosmetics);
    EXPECT_EQ(r.dailyReward, original.dailyReward);
    EXPECT_EQ(r.streak, original.streak);
    EXPECT_EQ(r.unlockedAchievements, original.unlockedAchievements);
    EXPECT_EQ(r.newAchievements, original.newAchievements);
    EXPECT_EQ(r.settings, original.settings);
    EXPECT_EQ(r.statistics, original.statistics);
    EXPECT_EQ(r.adPacing, original.adPacing);
    ASSERT_TRUE(r.activeSession.has_value());
    EXPECT_EQ(*r.activeSession, *original.activeSession);
    EXPECT_EQ(r.activeSession->unlockedMask, static_cast<std::int64_t>(0x8000'0000'0000'0005ULL));
    EXPECT_EQ(r.seenMechanics, original.seenMechanics);
    EXPECT_EQ(r.createdUtcTicks, original.createdUtcTicks);
    EXPECT_EQ(r.lastSavedUtcTicks, original.lastSavedUtcTicks);
    EXPECT_EQ(r, original);
    // Writing the record that was read must give the same bytes, which also catches a difference
    // in number formatting that equality would miss.
    EXPECT_EQ(Serializer.Serialize(r), text) << "stable when written again";
}

TEST(JsonPlayerDataSerializer, WriterNeverProducesTextItsReaderRefuses)
{
    PlayerData d;
    // JSON has no literal for NaN or infinity, and the reader refuses a bare NaN. Both values must
    // therefore be written as something readable, and they come back as 0.0.
    d.statistics.playSeconds = std::numeric_limits<double>::quiet_NaN();
    d.activeSession.emplace();
    // A session with stage id 0 reads back as no session, so without a real id there would be
    // nothing to check elapsedSeconds on.
    d.activeSession->stageId = 3;
    d.activeSession->elapsedSeconds = std::numeric_limits<double>::infinity();
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is a plain "(" and cannot continue it. The
    // stray byte comes back as U+FFFD (EF BF BD) and the "(" is kept.
    d.ownedCosmetics = {std::string("bad \xC3\x28 utf8")};
    const std::string text = Serializer.Serialize(d);
    const auto back = Serializer.Deserialize(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->statistics.playSeconds, 0.0);
    EXPECT_EQ(back->activeSession->elapsedSeconds, 0.0);
    EXPECT_EQ(back->ownedCosmetics[0], "bad \xEF\xBF\xBD( utf8");
}

TEST(JsonPlayerDataSerializer, LenientWhereTheGameCopes)
{
    // Blank text is "no record" and not an error, so a caller can tell it apart from text that
    // throws.
    EXPECT_EQ(Serializer.Deserialize(""), std::nullopt);
    EXPECT_EQ(Serializer.Deserialize("   "), std::nullopt);
    EXPECT_EQ(Serializer.Deserialize("\r\n\t"), std::nullopt);

    // One text mixes several gaps: missing keys, an unknown nested key, a null object, a null list
    // entry and a whole number for a double. Each gap costs only itself. The null stage is
    // dropped, for example, which leaves one stage instead of two.
    const auto partial = Serializer.Deserialize(
        R"({"coins":12,"settings":{"sfxEnabled":false},"unknown":{"deep":[1,2,3]},"dailyReward":null,)"
        R"("stages":[null,{"stageId":4,"bestStars":2}],"statistics":{"playSeconds":5},"streak":{"current":2}})");
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(partial->coins, 12);
    // Only sfxEnabled was given, so the other two switches keep their default of true. The streak
    // below works the same way: current is 2, while the last day stays -1 and best stays 0.
    EXPECT_EQ(partial->settings, (Save::SettingsData{true, false, true}));
    EXPECT_EQ(partial->dailyReward.lastClaimDay, -1);
    ASSERT_EQ(partial->stages.size(), 1u);
    EXPECT_EQ(partial->stages[0].bestStars, 2);
    EXPECT_EQ(partial->statistics.playSeconds, 5.0) << "a whole number is a valid double";
    EXPECT_EQ(partial->streak, (Save::StreakState{-1, 2, 0}));
    EXPECT_EQ(partial->highestUnlockedStage, 1);

    // No stage in progress, in each form a writer may use.
    for (const char* text : {R"({"activeSession":null})", R"({})",
                             R"({"activeSession":{"stageId":0,"board":null,"history":null,"elapsedSeconds":0}})"}) {
        EXPECT_FALSE(Serializer.Deserialize(text)->activeSession.has_value()) << text;
    }
    // A null text reads as empty and does not cancel the session, because the stage id 5 is enough
    // to keep it.
    const auto nullTexts = Serializer.Deserialize(R"({"activeSession":{"stageId":5,"board":null}})");
    EXPECT_EQ(nullTexts->activeSession->board, "");
}

TEST(JsonPlayerDataSerializer, RefusesTextThatCannotBeRead)
{
    // Far deeper than a reader that calls itself once per level could follow on a normal stack. It
    // has to end in FormatError and not in a crash.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepObject = [] {
        std::string t;
        for (int i = 0; i < 5000; ++i) t += "{\"a\":";
        t += "1";
        t += std::string(5000, '}');
        return t;
    }();
    // 70 lists inside the record's own object make 71 open levels, just past the cap of 64.
    std::string tooDeepForTheCap = "{\"x\":" + std::string(70, '[') + std::string(70, ']') + "}";
    // The filler alone is as long as the limit, and the 8 characters around it push the text over.
    const std::string huge = "{\"x\":\"" + std::string(JsonPlayerDataSerializer::MaxTextBytes, 'a') + "\"}";
    struct Case {
        const char* what;
        std::string text;
    };
    // In these cases the text itself is broken or its top level is no object, so no field can be
    // read reliably. 1e400.5 belongs here because it is not a JSON number at all, while 1e400 is
    // well formed and only costs its own field in the next test.
    const Case cases[] = {
        {"deep arrays", deep},
        {"deep objects", deepObject},
        {"past the depth cap", tooDeepForTheCap},
        {"past the size cap", huge},
        {"NaN literal", R"({"statistics":{"playSeconds":NaN}})"},
        {"malformed number", R"({"coins":1e400.5})"},
        {"invalid UTF-8", "{\"ownedCosmetics\":[\"\xC3\x28\"]}"},
        {"lone surrogate escape", R"({"ownedCosmetics":["\ud800"]})"},
        {"top level is a list", "[]"},
        {"top level is a number", "5"},
        {"top level is null", "null"},
        {"not JSON", "coins=5"},
        {"cut short", R"({"coins":5)"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Serializer.Deserialize(c.text), FormatError) << c.what;
    }

    // Nesting well inside the cap, in a key the record does not know, still reads.
    const std::string nested = "{\"x\":" + std::string(40, '[') + std::string(40, ']') + ",\"coins\":3}";
    EXPECT_EQ(Serializer.Deserialize(nested)->coins, 3);

    // The cap counts open lists and objects, the record itself included: 64 read, 65 do not. A
    // number too large for a double at the deepest level does not tip it over.
    const auto nestedIn = [](int lists, const std::string& inner) {
        // The coins key comes after the nested value, so reading 3 shows that the reader got past
        // the nesting and carried on.
        return "{\"x\":" + std::string(lists, '[') + inner + std::string(lists, ']') + ",\"coins\":3}";
    };
    // 63 lists and the record's object make 64 open levels, the last depth allowed. One more list
    // makes 65 and throws.
    EXPECT_EQ(Serializer.Deserialize(nestedIn(63, ""))->coins, 3);
    EXPECT_EQ(Serializer.Deserialize(nestedIn(63, "1e400"))->coins, 3);
    EXPECT_THROW(Serializer.Deserialize(nestedIn(64, "")), FormatError);
}

// The populated record's text with the value at `pointer` replaced by the raw JSON `value`; raw, so
// that numbers no double can hold can be written.
std::string WithValue(const std::string& pointer, const std::string& value)
{
    // The ordered type keeps the keys in the order they were written, where the plain one would
    // sort them.
    auto json = nlohmann::ordered_json::parse(Serializer.Serialize(Populated()));
    const std::string marker = "@@bad-value@@";
    // A pointer to a key that does not exist would add that key instead of failing, so each
    // pointer must match the serializer's names.
    json[nlohmann::ordered_json::json_pointer(pointer)] = marker;
    std::string text = json.dump();
    const std::string quoted = "\"" + marker + "\"";
    // The marker has no character that needs escaping, so it appears in the text exactly as quoted
    // here. Its quotes are replaced too, which lets the value stand as a bare number, list or
    // literal.
    text.replace(text.find(quoted), quoted.size(), value);
    return text;
}

TEST(JsonPlayerDataSerializer, BadFieldKeepsItsDefaultAndTheRestIsRead)
{
    struct Case {
        const char* pointer;
        std::string value;
        // Edits a populated record into the expected result. The target is the default and not the
        // stored value: musicEnabled is false in the populated record but must read as true.
        std::function<void(PlayerData&)> expect; // from the populated record
    };
    // The numbers sit just outside their types: 2147483648 is one above the 32-bit maximum, and
    // 9223372036854775808 is 2^63, one above the signed 64-bit maximum. 511.0 is refused for an
    // integer although its value is whole. A list entry of the wrong kind is removed, while a bad
    // field inside an entry costs only that field.
    const Case cases[] = {
        {"/coins", "1e20", [](PlayerData& d) { d.coins = 0; }},
        {"/coins", R"("100")", [](PlayerData& d) { d.coins = 0; }},
        {"/highestUnlockedStage", "2147483648", [](PlayerData& d) { d.highestUnlockedStage = 1; }},
        {"/highestUnlockedStage", "-2147483649", [](PlayerData& d) { d.highestUnlockedStage = 1; }},
        {"/highestUnlockedStage", "2.5", [](PlayerData& d) { d.highestUnlockedStage = 1; }},
        {"/seenMechanics", "511.0", [](PlayerData& d) { d.seenMechanics = 0; }},
        {"/createdUtcTicks", "9223372036854775808", [](PlayerData& d) { d.createdUtcTicks = 0; }},
        {"/lastSavedUtcTicks", "-9223372036854775809", [](PlayerData& d) { d.lastSavedUtcTicks = 0; }},
        {"/lastSavedUtcTicks", std::string(400, '9'), [](PlayerData& d) { d.lastSavedUtcTicks = 0; }},
        {"/adPacing/lastInterstitialUtcTicks", "true", [](PlayerData& d) { d.adPacing.lastInterstitialUtcTicks = 0; }},
        {"/dailyReward/lastClaimDay", "[1]", [](PlayerData& d) { d.dailyReward.lastClaimDay = -1; }},
        {"/settings/musicEnabled", "1", [](PlayerData& d) { d.settings.musicEnabled = true; }},
        {"/statistics/playSeconds", "1e400", [](PlayerData& d) { d.statistics.playSeconds = 0.0; }},
        {"/statistics/playSeconds", "-1e400", [](PlayerData& d) { d.statistics.playSeconds = 0.0; }},
        {"/statistics/playSeconds", R"("3723.125")", [](PlayerData& d) { d.statistics.playSeconds = 0.0; }},
        {"/statistics", "[]", [](PlayerData& d) { d.statistics = {}; }},
        {"/streak", "7", [](PlayerData& d) { d.streak = {}; }},
        {"/stages", "{}", [](PlayerData& d) { d.stages.clear(); }},
        {"/stages/0", "3", [](PlayerData& d) { d.stages.erase(d.stages.begin()); }},
        {"/stages/1/bestStars", "99999999999", [](PlayerData& d) { d.stages[1].bestStars = 0; }},
        {"/selectedCosmetics/1/category", "4294967296",
         [](PlayerData& d) { d.selectedCosmetics[1].category = Cosmetics::CosmeticCategory::Background; }},
        {"/selectedCosmetics/0/cosmeticId", "false", [](PlayerData& d) { d.selectedCosmetics[0].cosmeticId = ""; }},
        {"/ownedCosmetics/1", "5", [](PlayerData& d) { d.ownedCosmetics.erase(d.ownedCosmetics.begin() + 1); }},
        {"/ownedCosmetics/1", "{}", [](PlayerData& d) { d.ownedCosmetics.erase(d.ownedCosmetics.begin() + 1); }},
        {"/ownedCosmetics/1", "1e400", [](PlayerData& d) { d.ownedCosmetics.erase(d.ownedCosmetics.begin() + 1); }},
        {"/newAchievements", R"("stage_10")", [](PlayerData& d) { d.newAchievements.clear(); }},
        {"/activeSession/board", "7", [](PlayerData& d) { d.activeSession->board = ""; }},
        {"/activeSession/elapsedSeconds", "1e999", [](PlayerData& d) { d.activeSession->elapsedSeconds = 0.0; }},
        {"/activeSession/unlockedMask", "9223372036854775808", [](PlayerData& d) { d.activeSession->unlockedMask = 0; }},
        // Without a readable stage id there is no stage to go back to.
        {"/activeSession/stageId", R"("42")", [](PlayerData& d) { d.activeSession.reset(); }},
        {"/activeSession", "[]", [](PlayerData& d) { d.activeSession.reset(); }},
        // Texts that look like numbers are texts, escaped quotes included.
        {"/ownedCosmetics/0", R"("a\"1e400, \\\"2e999")", [](PlayerData& d) { d.ownedCosmetics[0] = "a\"1e400, \\\"2e999"; }},
    };
    for (const auto& c : cases) {
        const std::string text = WithValue(c.pointer, c.value);
        PlayerData expected = Populated();
        c.expect(expected);
        // Declared outside the assertion because the macro runs its statement in a block of its
        // own.
        std::optional<PlayerData> read;
        ASSERT_NO_THROW(read = Serializer.Deserialize(text)) << c.pointer << " = " << c.value << "\n" << text;
        ASSERT_TRUE(read.has_value()) << c.pointer;
        // Whole records are compared, so a bad value that disturbed a neighbouring field would
        // fail as well.
        EXPECT_EQ(*read, expected) << c.pointer << " = " << c.value << "\n" << text;
    }
}

} // namespace
} // namespace Brimwell::Runtime
