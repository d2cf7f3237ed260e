// The host's readers of the files the game ships, given files it cannot use. Text nested far beyond
// what any of them holds is refused with a message naming the file, by the save's reader too, and none
// runs out of stack (a few hundred kilobytes of brackets used to end the program with a signal); a
// stage database with nothing to play is refused. This runs under the sanitizers in CI.
#include "engine/assets/AssetReader.h"
#include "engine/assets/JsonNesting.h"
#include "engine/core/Log.h"
#include "host/FeedbackCueTable.h"
#include "host/FeedbackPlayerScene.h"
#include "host/HostComponents.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SceneDescription.h"
#include "tests/host/HostTestSupport.h"

#include <fstream>
#include <string>

namespace Brimwell::Runtime {
namespace {

using Engine::LogCapture;

// `before` + a value of `depth` nested lists + `after`.
std::string Nested(const std::string& before, int depth, const std::string& after)
{
    // Nested("a", 2, "b") gives a[[]]b. A depth of 200'000 therefore adds 400,000 bytes of
    // brackets.
    std::string text = before;
    text.append(static_cast<std::size_t>(depth), '[');
    text.append(static_cast<std::size_t>(depth), ']');
    return text + after;
}

// Points the asset root at a temporary folder, so the loaders take their usual relative names
// while each test supplies the contents.
class ShippedFileTest : public Testing::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        previousRoot_ = Engine::Assets::Root();
        Engine::Assets::SetRoot(assets.Path());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. The root is put back while `assets` still exists, since
        // members are destroyed after TearDown.
        Engine::Assets::SetRoot(previousRoot_);
        HostTest::TearDown();
    }
    // Makes the folders in `name` first, because std::ofstream would fail without them. Binary
    // mode keeps the bytes as given.
    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(assets.File(name)).parent_path());
        std::ofstream(assets.File(name), std::ios::binary) << text;
    }
    static bool Logged(const LogCapture& log, const std::string& part) { return log.Contains(Engine::LogLevel::Error, part); }

    Testing::TempFolder assets;

private:
    std::string previousRoot_;
};

TEST_F(ShippedFileTest, EachShippedFileNestedFarTooDeepIsRefusedNamingIt)
{
    const std::string deeper = "nested deeper than 64 levels";
    // 65 lies just past the limit even without the enclosing objects; the larger depths would
    // exhaust the stack of a reader that recursed once per bracket.
    for (const int depth : {65, 48'000, 200'000}) {
        SCOPED_TRACE(depth);
        Write("config/game.json", Nested(R"({"x":)", depth, R"(,"y":1})"));
        Write("stages/stages.json", Nested(R"({"stages":[{"id":1,"theme":)", depth, "}]}"));
        Write("sounds/cues.json", Nested(R"({"cues":[{"cue":)", depth, "}]})"));
        Write("scenes/game.json", Nested(R"({"objects":[{"x":)", depth, R"(,"name":"Host"}]})"));
        // Made anew for each depth, so a message logged for an earlier depth cannot satisfy the
        // checks.
        LogCapture log;

        // The enclosing object is level 1, so the 64th bracket is level 65. Five characters
        // precede the brackets, which gives column 5 + 64 = 69 whatever the depth.
        EXPECT_EQ(LoadConfigAsset("config/game.json"), nullptr);
        EXPECT_TRUE(Logged(log, "config/game.json: Game configuration: the text is " + deeper + " (line 1, column 69)."));

        // Here an object, a list and a stage object already make three levels, so the 62nd bracket
        // is one too many: 27 characters before it give column 27 + 62 = 89.
        EXPECT_EQ(LoadStageDatabase("stages/stages.json"), nullptr);
        EXPECT_TRUE(Logged(log, "stages/stages.json: Stage database: the text is " + deeper + " (line 1, column 89)."));

        EXPECT_TRUE(LoadCueTable("sounds/cues.json").empty());
        EXPECT_TRUE(Logged(log, "sounds/cues.json: the cue table: the text is " + deeper));

        try {
            // An empty registry is enough because the description names no components. The scene
            // loader throws where the loaders above log and return null or an empty table.
            SceneDescription::Load(scene, "scenes/game.json", ComponentRegistry());
            ADD_FAILURE() << "the scene was built";
        } catch (const SceneDescriptionError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Scene 'scenes/game.json': the text is " + deeper + " (line 1, column 79).");
        }
        EXPECT_EQ(scene.RootCount(), 0u);

        try {
            (void)JsonPlayerDataSerializer().Deserialize(Nested(R"({"coins":)", depth, "}"));
            ADD_FAILURE() << "the save payload was read";
        } catch (const FormatError& error) {
            EXPECT_NE(std::string(error.what()).find("The save payload: the text is " + deeper), std::string::npos);
        }
    }
}

TEST_F(ShippedFileTest, ADeepValueQuotedInACueWarningIsCut)
{
    // 60 levels read, so the warning quotes the value: at most about a hundred bytes of it.
    const std::string text = Nested(R"({"cues":[{"cue":)", 60, R"(,"haptic":")" + std::string(20'000, 'x') + R"("}]})");
    FeedbackCueTable::Contents table;
    std::string error;
    // The enclosing object, list and cue object add three levels, so 60 + 3 = 63 stays within the
    // limit of 64.
    ASSERT_TRUE(FeedbackCueTable::TryRead(text, nullptr, table, error)) << error;
    ASSERT_EQ(table.warnings.size(), 1u);
    EXPECT_LT(table.warnings[0].size(), 200u) << table.warnings[0];
    // 60 opening and 60 closing brackets make 120 bytes. The warning gives that full size after
    // the cut, and the kept part reaches into the closing brackets.
    EXPECT_NE(table.warnings[0].find("]]]]... (120 bytes)"), std::string::npos) << table.warnings[0];

    const std::string longHaptic = R"({"cues":[{"cue":"Tap","haptic":")" + std::string(20'000, 'x') + R"("}]})";
    // Now the oversized value is the haptic beside a short cue. The same table is passed again and
    // must hold one warning, so a read replaces earlier warnings and does not add to them.
    ASSERT_TRUE(FeedbackCueTable::TryRead(longHaptic, nullptr, table, error)) << error;
    ASSERT_EQ(table.warnings.size(), 1u);
    EXPECT_LT(table.warnings[0].size(), 250u) << table.warnings[0];
}

TEST_F(ShippedFileTest, AStageDatabaseWithoutAPlayableFirstStageIsRefused)
{
    // The layout "01,10," has three containers, the last one empty after the final comma, which
    // matches containerCount 3.
    const std::string stage1 = R"({"id": 1, "capacity": 2, "containerCount": 3, "layout": "01,10,"})";
    const std::string stage2 = R"({"id": 2, "capacity": 2, "containerCount": 3, "layout": "01,10,"})";
    struct Case {
        std::string text;
        const char* error;  // empty: loads
    };
    // What counts is a playable stage 1, not the length of the list: [null, stage 2] is refused,
    // while a null after stage 1 is accepted. In the last refused case the container "012" holds
    // three items against a capacity of 2.
    const Case cases[] = {
        {R"({"stages": []})", "the stage list is empty, so there is nothing to play."},
        {"{}", "the stage list is empty, so there is nothing to play."},
        {R"({"stages": [null, )" + stage2 + "]}", "there is no stage 1, so there is nothing to play."},
        {R"({"stages": [{"id": 1}]})", "stage 1 has no board that can be played: "},
        {R"({"stages": [{"id": 1, "capacity": 2, "containerCount": 2, "layout": "012,10"}]})",
         "stage 1 has no board that can be played: "},
        {R"({"stages": [)" + stage1 + ", null, " + stage2 + "]}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("stages/stages.json", c.text);
        LogCapture log;
        const auto database = LoadStageDatabase("stages/stages.json");
        if (*c.error == '\0') {
            ASSERT_NE(database, nullptr);
            // The null record keeps its place and is counted: stage 1, null, stage 2.
            EXPECT_EQ(database->Count(), 3);
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
        } else {
            EXPECT_EQ(database, nullptr);
            // The expected text may stop at ": " because Logged looks for a part of the message;
            // the reason that follows is left open.
            EXPECT_TRUE(Logged(log, std::string("[Stages] stages/stages.json: ") + c.error));
        }
    }
}

}  // namespace
}  // namespace Brimwell::Runtime
