/*
 * Checks that a stage database survives being written as JSON and read back, and that bad text is
 * refused with a message saying where it went wrong. Sample builds a database from two Populated
 * records with a gap between them; the round trip, key order and file tests all start from it. The
 * error tests go through TryRead, which returns false and fills a message, and partly through
 * Read, which throws FormatError for the same text. The last tests repeat this on real files with
 * Save and Load, each in a temporary folder of its own.
 */
#include "host/StageDatabaseJson.h"

#include "core/Errors.h"
#include "tests/fixtures/StageFixtures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Brimwell::Runtime {
namespace {

using Puzzle::StageDefinition;

// A record with every field away from its default, floats included that have no short binary form.
std::shared_ptr<const StageDefinition> Populated(int id)
{
    // Starts from a fixture that has both modifiers and metrics; the arrows below go through
    // optionals and would be undefined on a stage without them.
    StageDefinition stage = Fixtures::BombsStage();
    stage.id = id;
    stage.tier = Puzzle::DifficultyTier::VeryHard;
    stage.difficultyScore = 1.0f / 3.0f;
    stage.theme = "ocean_mixworks";
    // The quotes inside the text make the writer escape them and the reader undo it.
    stage.generatorProfile = "colors 3, \"quoted\"";
    stage.generatorSeed = -123456789;
    stage.metrics->reachableStates = 123456;
    stage.metrics->stateSpaceComplete = true;
    stage.metrics->deadStateRatio = 0.1f;
    stage.metrics->deadEndRisk = 2.0f / 7.0f;
    stage.metrics->averageBranching = 3.25f;
    stage.metrics->averageOptimalChoices = 1.7f;
    stage.metrics->forcedSteps = 4;
    stage.metrics->temporaryMoves = 2;
    stage.metrics->greedySolveRate = 0.9375f;
    stage.metrics->randomSolveRate = 0.0208333f;
    stage.modifiers->moveLimit = 30;
    return std::make_shared<const StageDefinition>(stage);
}

StageDatabase Sample()
{
    // Chosen to be awkward: a negative seed, a line break in the summary and a null record in the
    // middle. The ids 1 and 3 agree with their places in the list.
    return StageDatabase::FromStored("main", "2024-03-09 17:05:00Z", -5, "all clean\nsecond line",
                                     {Populated(1), nullptr, Populated(3)});
}

// Compares field by field, so a failure names the field that was lost. Floats are compared
// exactly, with no tolerance. A field added to the record needs a line here and an entry in the
// key list below, or its loss goes unnoticed.
void ExpectSameRecord(const StageDefinition& a, const StageDefinition& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.tier, b.tier);
    EXPECT_EQ(a.world, b.world);
    EXPECT_EQ(a.capacity, b.capacity);
    EXPECT_EQ(a.colorCount, b.colorCount);
    EXPECT_EQ(a.containerCount, b.containerCount);
    EXPECT_EQ(a.layout, b.layout);
    EXPECT_EQ(a.minimumMoves, b.minimumMoves);
    EXPECT_EQ(a.minimumMovesProven, b.minimumMovesProven);
    EXPECT_EQ(a.solution, b.solution);
    EXPECT_EQ(a.difficultyScore, b.difficultyScore);
    EXPECT_EQ(a.theme, b.theme);
    EXPECT_EQ(a.maxExtraBottles, b.maxExtraBottles);
    EXPECT_EQ(a.specialRules, b.specialRules);
    EXPECT_EQ(a.modifiers, b.modifiers);
    EXPECT_EQ(a.canonicalHash, b.canonicalHash);
    EXPECT_EQ(a.generatorProfile, b.generatorProfile);
    EXPECT_EQ(a.generatorSeed, b.generatorSeed);
    EXPECT_EQ(a.metrics, b.metrics);
}

TEST(StageDatabaseJson, RoundTripKeepsEveryFieldExactly)
{
    const StageDatabase original = Sample();
    const std::string text = StageDatabaseJson::Write(original);
    const StageDatabase read = StageDatabaseJson::Read(text);

    EXPECT_EQ(read.PlanName(), "main");
    EXPECT_EQ(read.GeneratedAtUtc(), "2024-03-09 17:05:00Z");
    EXPECT_EQ(read.PlanSeed(), -5);
    EXPECT_EQ(read.ValidationSummary(), "all clean\nsecond line");
    ASSERT_EQ(read.Count(), 3);
    // The gap must come back as a null at index 1; dropping it would move stage 3 to another
    // place.
    EXPECT_EQ(read.Stages()[1], nullptr);
    ExpectSameRecord(*read.Stages()[0], *original.Stages()[0]);
    ExpectSameRecord(*read.Stages()[2], *original.Stages()[2]);
    // Writing what was read must give the same bytes, so loading and saving a file without changes
    // leaves it as it was.
    EXPECT_EQ(StageDatabaseJson::Write(read), text);
}

TEST(StageDatabaseJson, WritesTheRecordKeysInFieldOrderWithNestedRecords)
{
    // ordered_json keeps the keys in the order of the text. The default nlohmann::json sorts them
    // by name, which would hide the order being tested.
    const auto root = nlohmann::ordered_json::parse(StageDatabaseJson::Write(Sample()));
    std::vector<std::string> top;
    for (const auto& item : root.items()) {
        top.push_back(item.key());
    }
    EXPECT_EQ(top, (std::vector<std::string>{"planName", "generatedAtUtc", "planSeed", "validationSummary", "stages"}));

    const auto& stage = root["stages"][0];
    std::vector<std::string> keys;
    for (const auto& item : stage.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "tier", "world", "capacity", "colorCount", "containerCount",
                                              "layout", "minimumMoves", "minimumMovesProven", "solution",
                                              "difficultyScore", "theme", "maxExtraBottles", "specialRules",
                                              "modifiers", "canonicalHash", "generatorProfile", "generatorSeed",
                                              "metrics"}));
    EXPECT_EQ(stage["modifiers"]["bombs"], Fixtures::BombsStage().modifiers->bombs);
    // These sizes catch a nested field that is added or dropped without the test being updated.
    EXPECT_EQ(stage["modifiers"].size(), 9u);
    EXPECT_EQ(stage["metrics"].size(), 13u);
    // The tier is written as its number, not its name: Populated sets VeryHard, which is 4.
    // Reordering the enum would change the meaning of existing files.
    EXPECT_EQ(stage["tier"], 4);
    // Floats are written in their shortest form, not their binary expansion.
    EXPECT_EQ(stage["metrics"]["deadStateRatio"].dump(), "0.1");
    // 0.33333334 is enough digits to get the same 32-bit float back. Writing the value as a double
    // would give 0.3333333432674408.
    EXPECT_EQ(stage["difficultyScore"].dump(), "0.33333334");
}

TEST(StageDatabaseJson, MissingKeysKeepTheRecordDefaultsAndNullRecordsAreMissing)
{
    // A missing key and a null differ: stage 1 leaves out modifiers and metrics and gets default
    // ones, while stage 2 sets them to null and gets none.
    const StageDatabase read = StageDatabaseJson::Read(R"({"stages": [{"id": 1}, {"id": 2, "modifiers": null,
        "metrics": null}, null]})");
    EXPECT_EQ(read.PlanName(), "");
    ASSERT_EQ(read.Count(), 3);
    const StageDefinition& first = *read.Get(1);
    EXPECT_EQ(first.maxExtraBottles, 1);
    EXPECT_EQ(first.tier, Puzzle::DifficultyTier::Tutorial);
    ASSERT_TRUE(first.modifiers.has_value());
    EXPECT_TRUE(first.modifiers->IsEmpty());
    EXPECT_TRUE(first.metrics.has_value());
    EXPECT_FALSE(read.Get(2)->modifiers.has_value());
    EXPECT_FALSE(read.Get(2)->metrics.has_value());
    EXPECT_EQ(read.Stages()[2], nullptr);
    // Get takes a stage id and Stages() a zero-based index, so id 3 and index 2 both lead to the
    // null record here.
    EXPECT_EQ(read.Get(3), nullptr);
}

TEST(StageDatabaseJson, MalformedContentNamesTheStageAndTheField)
{
    // `message` is the start of the expected error, so the parser's own words after "not valid
    // JSON: " are left open.
    struct Case {
        const char* text;
        const char* message;
    };
    // A stage is named by its index, with its id added once that could be read: stages[1] alone
    // when the id is missing, stages[1] (id 2) afterwards. The numbers sit where a careless
    // conversion would hide the error: 4294967296 is 2^32 and would become 0 in 32 bits, 1e300 is
    // a valid double but too large for a float, and 512 is one above the highest specialRules
    // value.
    const Case cases[] = {
        {R"({"stages": [)", "Stage database is not valid JSON: "},
        {R"([1, 2])", "Stage database: the top level must be an object."},
        {R"({"planSeed": "x"})", "Stage database: 'planSeed' must be a whole number."},
        {R"({"planSeed": 4294967296})", "Stage database: 'planSeed' is outside -2147483648..2147483647."},
        {R"({"stages": {}})", "Stage database: 'stages' must be a list."},
        {R"({"stages": [{"id": 1}, 7]})", "Stage database: stages[1] must be a stage object or null."},
        {R"({"stages": [{"id": 1}, {"layout": "01,10,"}]})", "Stage database: stages[1]: 'id' is missing."},
        {R"({"stages": [{"id": "one"}]})", "Stage database: stages[0]: 'id' must be a whole number."},
        {R"({"stages": [{"id": 1}, {"id": 2, "minimumMoves": 1.5}]})",
         "Stage database: stages[1] (id 2): 'minimumMoves' must be a whole number."},
        {R"({"stages": [{"id": 2, "capacity": -3000000000}]})",
         "Stage database: stages[0] (id 2): 'capacity' is outside -2147483648..2147483647."},
        {R"({"stages": [{"id": 2, "tier": 7}]})", "Stage database: stages[0] (id 2): 'tier' is outside 0..6."},
        {R"({"stages": [{"id": 2, "specialRules": 512}]})",
         "Stage database: stages[0] (id 2): 'specialRules' is outside 0..511."},
        {R"({"stages": [{"id": 2, "layout": 12}]})", "Stage database: stages[0] (id 2): 'layout' must be a text."},
        {R"({"stages": [{"id": 2, "minimumMovesProven": 1}]})",
         "Stage database: stages[0] (id 2): 'minimumMovesProven' must be true or false."},
        {R"({"stages": [{"id": 2, "difficultyScore": "hard"}]})",
         "Stage database: stages[0] (id 2): 'difficultyScore' must be a number."},
        {R"({"stages": [{"id": 2, "difficultyScore": 1e300}]})",
         "Stage database: stages[0] (id 2): 'difficultyScore' must be a finite 32-bit number."},
        {R"({"stages": [{"id": 2, "modifiers": []}]})",
         "Stage database: stages[0] (id 2): 'modifiers' must be an object or null."},
        {R"({"stages": [{"id": 2, "modifiers": {"bombs": 3}}]})",
         "Stage database: stages[0] (id 2): 'modifiers.bombs' must be a text."},
        {R"({"stages": [{"id": 2, "metrics": {"deadEndRisk": true}}]})",
         "Stage database: stages[0] (id 2): 'metrics.deadEndRisk' must be a number."},
    };
    for (const Case& c : cases) {
        // A database with a recognisable name, to show that TryRead leaves its target untouched
        // when it fails.
        StageDatabase database = StageDatabase::FromStored("kept", "", 0, "", {});
        std::string error;
        EXPECT_FALSE(StageDatabaseJson::TryRead(c.text, database, error)) << c.text;
        // rfind from position 0 can match nowhere but at the start, so this tests for a prefix.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << "\n  gave: " << error;
        EXPECT_EQ(database.PlanName(), "kept") << "a failed read must leave the target alone";
        EXPECT_THROW(StageDatabaseJson::Read(c.text), FormatError) << c.text;
    }
}

// Texts a damaged or hostile file can hold. Each is refused with an error that names the stage (or,
// nested too deep, its line and column), or read; none may end the program, exhaust the stack or take
// more than a moment (this runs under the sanitizers in CI too).
TEST(StageDatabaseJson, HostileTextIsRefusedNamingTheStageOrRead)
{
    const std::string good = R"({"id": 1, "capacity": 2, "containerCount": 3, "layout": "01,10,"})";
    // Puts the stage under test after a good one, so errors must say stages[1] and a reader that
    // reports the first index by default is caught.
    const auto database = [&](const std::string& stage) { return R"({"stages": [)" + good + ", " + stage + "]}"; };
    std::string deep = R"({"id": 7, "theme": )";
    // Two million brackets in all. Three levels are open before them and 98 characters precede
    // them, so the 62nd bracket passes the limit of 64 at column 98 + 62 = 160.
    deep.append(1'000'000, '[');
    deep.append(1'000'000, ']');
    deep += "}";
    std::string manyKeys = R"({"id": 4)";
    // Unknown keys are ignored, so this record reads; the number of them shows up handling whose
    // cost grows too fast with the key count.
    for (int key = 0; key < 80'000; ++key) {
        manyKeys += ", \"unknown" + std::to_string(key) + "\": " + std::to_string(key);
    }
    manyKeys += "}";
    std::string pairs;
    // Builds 0:1,1:1,2:1,3:1 and so on. The board has three containers, so the fourth pair is the
    // first outside 0..2 and the one the error names.
    for (int container = 0; container < 100'000; ++container) {
        pairs += (container ? "," : "") + std::to_string(container) + ":1";
    }

    struct Case {
        const char* what;
        std::string text;
        const char* error; // empty: the text reads
    };
    // The range of containerCount is judged before it is compared with the layout, so 2147483647
    // gets the range error although the layout has three containers. A capacity may be left out
    // when there is no board, as in {"id": 1}, but with a board its absence counts as outside
    // 2..8, and a capacity that is given is checked either way. The key ".layout" is an unknown
    // one, so that record has no layout and zero containers.
    const Case cases[] = {
        {"a number too large for a double", database(R"({"id": 2, "difficultyScore": 1e400})"),
         "Stage database is not valid JSON: stages[1] (id 2): [json.exception.out_of_range.406] number overflow "
         "parsing '1e400'"},
        {"a negative number too large for a double", database(R"({"id": 3, "world": -1e400})"),
         "Stage database is not valid JSON: stages[1] (id 3): [json.exception.out_of_range.406] number overflow "
         "parsing '-1e400'"},
        {"nesting a million deep", database(deep),
         "Stage database: the text is nested deeper than 64 levels (line 1, column 160)."},
        {"80,000 unknown keys", database(manyKeys), ""},
        {"2^31-1 containers", database(R"({"id": 5, "containerCount": 2147483647, "layout": "01,10,"})"),
         "Stage database: stages[1] (id 5): 'containerCount' is outside 1..24."},
        {"25 containers", database(R"({"id": 5, "containerCount": 25})"),
         "Stage database: stages[1] (id 5): 'containerCount' is outside 1..24."},
        {"a count the layout does not have", database(R"({"id": 5, "containerCount": 4, "layout": "01,10,"})"),
         "Stage database: stages[1] (id 5): 'containerCount' is 4 but the layout has 3 containers."},
        // Found by fuzzing: read alone, this record was taken, and the text written for it was refused.
        {"a count without a layout", database(R"({"id": 5, "containerCount": 3, ".layout": "01,10,"})"),
         "Stage database: stages[1] (id 5): 'containerCount' is 3 but the layout has 0 containers."},
        {"100,000 modifier pairs",
         database(R"({"id": 6, "capacity": 2, "containerCount": 3, "layout": "01,10,", "modifiers": {"frozen": ")" + pairs + "\"}}"),
         "Stage database: stages[1] (id 6): 'modifiers' do not read: frozen: container 3 is outside 0..2."},
        {"capacity 9", database(R"({"id": 9, "capacity": 9, "containerCount": 3, "layout": "01,10,"})"),
         "Stage database: stages[1] (id 9): 'capacity' is outside 2..8."},
        {"capacity 1", database(R"({"id": 9, "capacity": 1, "containerCount": 3, "layout": "01,10,"})"),
         "Stage database: stages[1] (id 9): 'capacity' is outside 2..8."},
        {"a board without a capacity", database(R"({"id": 9, "containerCount": 3, "layout": "01,10,"})"),
         "Stage database: stages[1] (id 9): 'capacity' is outside 2..8."},
        {"capacity 9 without a board", database(R"({"id": 9, "capacity": 9})"),
         "Stage database: stages[1] (id 9): 'capacity' is outside 2..8."},
        {"a control character in a quoted byte", database("{\"id\": 8, \"theme\": \"a\x01\"}"),
         "Stage database is not valid JSON: stages[1] (id 8): [json.exception.parse_error.101] parse error at "
         "line 1, column "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageDatabase read;
        std::string error;
        const bool ok = StageDatabaseJson::TryRead(c.text, read, error);
        if (*c.error == '\0') {
            EXPECT_TRUE(ok) << error;
            // The record with the many keys is the single case that reads, which is why id 4 can
            // be named here. A further case expected to read would need its own check.
            ASSERT_NE(read.Get(4), nullptr);
            EXPECT_EQ(read.Get(1)->containerCount, 3);
            continue;
        }
        EXPECT_FALSE(ok);
        // Compares just the length of the expected text; the control character case ends at
        // "column " and leaves the rest open.
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error);
        // Messages must stay on one line and carry no raw control bytes from the text. The length
        // 5 is needed because the set ends with a zero byte, at which a string built without a
        // length would stop.
        EXPECT_EQ(error.find_first_of(std::string("\n\r\x01\x1B\0", 5)), std::string::npos) << error;
    }
}

TEST(StageDatabaseJson, WholeNumbersWrittenAsFloatsAreAccepted)
{
    // What matters is the value, not the spelling: 4.0 is whole and becomes 4, while 1.5 is
    // refused in the malformed cases above.
    const StageDatabase read = StageDatabaseJson::Read(R"({"stages": [{"id": 1.0, "capacity": 4.0}]})");
    EXPECT_EQ(read.Get(1)->capacity, 4);
}

class StageDatabaseFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep test programs that run at the same time out of
        // each other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("stage-database-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(StageDatabaseFileTest, SaveThenLoadGivesTheSameDatabaseAndLeavesNoTemporaryFile)
{
    const auto path = folder_ / "stages.json";
    StageDatabaseJson::Save(Sample(), path);
    StageDatabaseJson::Save(Sample(), path);  // replacing an existing file
    // A leftover .tmp beside the target would mean that a save did not finish its replacement.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "stages.json.tmp"));
    const StageDatabase loaded = StageDatabaseJson::Load(path);
    // Comparing the written texts covers the header fields, the records and the null in one step.
    EXPECT_EQ(StageDatabaseJson::Write(loaded), StageDatabaseJson::Write(Sample()));
}

TEST_F(StageDatabaseFileTest, LoadErrorsNameTheFile)
{
    const auto missing = folder_ / "missing.json";
    // FAIL records the failure and returns; it does not throw, so the catch below cannot swallow
    // it. A file that cannot be opened is reported as the same FormatError as bad contents.
    try {
        StageDatabaseJson::Load(missing);
        FAIL() << "expected FormatError";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }

    const auto broken = folder_ / "broken.json";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before Load opens the file.
    std::ofstream(broken) << R"({"stages": [{"id": 1}, {"id": 2, "solution": false}]})";
    try {
        StageDatabaseJson::Load(broken);
        FAIL() << "expected FormatError";
    } catch (const FormatError& e) {
        // The path is put in front of the message for the text itself, which keeps the stage and
        // the field. The whole message is compared here, not just its start.
        EXPECT_EQ(std::string(e.what()),
                  broken.string() + ": Stage database: stages[1] (id 2): 'solution' must be a text.");
    }
}

}  // namespace
}  // namespace Brimwell::Runtime
