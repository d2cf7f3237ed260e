#include "host/FeedbackCueTable.h"

#include "engine/audio/ClipLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace Brimwell::Runtime {
namespace {

using Core::FeedbackCue;
using ::testing::HasSubstr;

const std::string Sounds = std::string(BRIMWELL_SOURCE_DIR) + "/assets/sounds";

// Finds "*.wav" names except those starting with "missing".
std::shared_ptr<const Engine::AudioClip> FakeClips(const std::string& name, std::string& error) {
    // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
    // test: "missing_a.wav" fails to load, "a_missing.wav" would not.
    if (name.rfind("missing", 0) == 0) {
        error = "no such file";
        return nullptr;
    }
    return std::make_shared<const Engine::AudioClip>(name, 1000, std::vector<std::int16_t>(100));
}

FeedbackCueTable::Contents Read(const std::string& text) {
    FeedbackCueTable::Contents contents;
    std::string error;
    // The check cannot be an ASSERT, which returns without a value and so does not compile in a
    // function that returns one. After a failure the caller still gets the contents as they are.
    EXPECT_TRUE(FeedbackCueTable::TryRead(text, FakeClips, contents, error)) << error;
    return contents;
}

TEST(FeedbackCueTable, ReadsRowsByNameWithTheirDefaults) {
    const auto contents = Read(R"({"cues": [
        {"cue": "CorrectPour", "clips": ["a.wav", "b.wav"], "volume": 0.8, "pitchVariation": 0.02, "haptic": "Medium"},
        {"cue": "Purchase"}]})");
    EXPECT_TRUE(contents.warnings.empty());
    ASSERT_EQ(contents.rows.size(), 2u);
    const auto& first = *contents.rows[0];
    EXPECT_EQ(first.cue, FeedbackCue::CorrectPour);
    ASSERT_EQ(first.clips.size(), 2u);
    EXPECT_EQ(first.clips[1]->Name(), "b.wav");
    EXPECT_FLOAT_EQ(first.volume, 0.8f);
    EXPECT_FLOAT_EQ(first.pitchVariation, 0.02f);
    EXPECT_EQ(first.haptic, HapticStrength::Medium);
    // This row names nothing but its cue, so the values below are the defaults: no clips, full
    // volume, a pitch variation of 0.05 and no vibration.
    const auto& second = *contents.rows[1];
    EXPECT_EQ(second.cue, FeedbackCue::Purchase);
    EXPECT_TRUE(second.clips.empty());
    EXPECT_EQ(second.volume, 1.0f);
    EXPECT_EQ(second.pitchVariation, 0.05f);
    EXPECT_EQ(second.haptic, HapticStrength::None);
}

TEST(FeedbackCueTable, WarnsAboutWhatAnAuthorGotWrong) {
    struct Case {
        const char* row;
        const char* warning;
    };
    // Each row has a single fault, because the loop expects exactly one warning. The second text
    // is a fragment to search for, not the whole message.
    const Case cases[] = {
        {R"({"cue": "Tap", "volume": 1.5})", "volume 1.5"},
        {R"({"cue": "Tap", "volume": -0.2})", "outside 0..1"},
        {R"({"cue": "Tap", "clips": ["missing.wav"]})", "clip \"missing.wav\" is missing (no such file)"},
        {R"({"cue": "Tap", "clips": [7]})", "a clip must be a file name"},
        {R"({"cue": "Tap", "haptic": "Huge"})", "haptic \"Huge\" is not a strength"},
        {R"({"cue": "Tap", "haptic": 2})", "haptic 2 is not a strength"},
        {R"({"cue": "Tap", "volume": "loud"})", "'volume' must be a number"},
        {R"({"cue": "Thunder"})", "names no known cue (\"Thunder\")"},
        {R"({"cue": 3})", "names no known cue (3)"},
        {R"([1, 2])", "is not an object"},
    };
    for (const Case& c : cases) {
        const auto contents = Read(std::string(R"({"cues": [)") + c.row + "]}");
        // Stops the test before warnings[0] is read from an empty list.
        ASSERT_EQ(contents.warnings.size(), 1u) << c.row;
        EXPECT_THAT(contents.warnings[0], HasSubstr(c.warning)) << c.row;
        EXPECT_THAT(contents.warnings[0], HasSubstr("[Sound] Cue table row 0")) << c.row;
        // A faulty row still takes up its place, so an index into rows matches the row number in
        // the warnings.
        ASSERT_EQ(contents.rows.size(), 1u);
    }
    // Two faults in one row: the volume 1.5 is cut to 1, and the unreadable clip leaves a null
    // pointer, so the list keeps its length of 2.
    const auto clamped = Read(R"({"cues": [{"cue": "Tap", "volume": 1.5, "clips": ["missing_a.wav", "b.wav"]}]})");
    EXPECT_EQ(clamped.rows[0]->volume, 1.0f);
    ASSERT_EQ(clamped.rows[0]->clips.size(), 2u);
    EXPECT_EQ(clamped.rows[0]->clips[0], nullptr) << "kept in place, so its pick plays nothing";
    // An unknown cue leaves an empty optional rather than a row with some default cue.
    EXPECT_FALSE(Read(R"({"cues": [{"cue": "Thunder"}]})").rows[0].has_value());
}

TEST(FeedbackCueTable, KeepsBothRowsOfACueAndWarns) {
    const auto contents = Read(R"({"cues": [{"cue": "Hint", "haptic": "Light"}, {"cue": "Tap"}, {"cue": "Hint"}]})");
    ASSERT_EQ(contents.warnings.size(), 1u);
    // Rows are counted from 0, and the warning names the later row first.
    EXPECT_THAT(contents.warnings[0], HasSubstr("row 2 (Hint) repeats row 0"));
    EXPECT_EQ(contents.rows.size(), 3u);
}

TEST(FeedbackCueTable, RefusesWhatIsNoTable) {
    // The first two texts are not complete JSON. The other four parse, but hold no list under
    // "cues".
    for (const char* text : {"", "{", "[]", "{}", R"({"cues": 5})", "null"}) {
        FeedbackCueTable::Contents contents;
        std::string error;
        EXPECT_FALSE(FeedbackCueTable::TryRead(text, FakeClips, contents, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    FeedbackCueTable::Contents contents;
    std::string error;
    // The root outlives this test, so it is set again at the end; otherwise later loads would look
    // in this folder.
    Engine::ClipLibrary::SetRoot("/nonexistent");
    EXPECT_FALSE(FeedbackCueTable::TryLoad("cues.json", contents, error));
    EXPECT_THAT(error, HasSubstr("cues.json"));
    Engine::ClipLibrary::SetRoot("");
}

TEST(FeedbackCueTable, NamesEveryCue) {
    const auto cues = FeedbackCueTable::AllCues();
    // A new cue changes this number, and the loop below then checks that its name leads back to
    // it.
    ASSERT_EQ(cues.size(), 23u);
    for (const FeedbackCue cue : cues) EXPECT_EQ(FeedbackCueTable::CueNamed(Core::ToString(cue)), cue);
    // Names match by exact case, and a cue's number is not accepted in place of its name.
    EXPECT_FALSE(FeedbackCueTable::CueNamed("tap"));
    EXPECT_FALSE(FeedbackCueTable::CueNamed("0"));
}

// The shipped table: a row for every cue, each clip decodes, no warning at all.
TEST(CommittedCueTable, HasARowForEveryCueWhoseClipsDecode) {
    Engine::ClipLibrary::SetRoot(Sounds);
    FeedbackCueTable::Contents contents;
    std::string error;
    ASSERT_TRUE(FeedbackCueTable::TryLoad("cues.json", contents, error)) << error;
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(contents.warnings.empty()) << contents.warnings.front();

    std::set<FeedbackCue> covered;
    for (const auto& row : contents.rows) {
        ASSERT_TRUE(row.has_value());
        // The insert reports false for a cue already in the set. Together with the loop over
        // AllCues below, this demands exactly one row per cue.
        EXPECT_TRUE(covered.insert(row->cue).second) << Core::ToString(row->cue) << " twice";
        EXPECT_FALSE(row->clips.empty()) << Core::ToString(row->cue);
        for (const auto& clip : row->clips) {
            ASSERT_NE(clip, nullptr) << Core::ToString(row->cue);
            EXPECT_GT(clip->Length(), 0.05f) << clip->Name();
            EXPECT_LT(clip->Length(), 3.0f) << clip->Name();
        }
        EXPECT_GE(row->volume, 0.0f);
        EXPECT_LE(row->volume, 1.0f);
        EXPECT_GE(row->pitchVariation, 0.0f);
        EXPECT_LT(row->pitchVariation, 0.2f);
    }
    for (const FeedbackCue cue : FeedbackCueTable::AllCues()) EXPECT_TRUE(covered.count(cue)) << Core::ToString(cue);

    // Falls back to None for a cue without a row, so the two None checks below mean something only
    // because the coverage check above has run. It reads each row without testing it, which the
    // ASSERT in the loop allows.
    const auto find = [&](FeedbackCue cue) {
        for (const auto& row : contents.rows)
            if (row->cue == cue) return row->haptic;
        return HapticStrength::None;
    };
    EXPECT_EQ(find(FeedbackCue::Pour), HapticStrength::None);
    EXPECT_EQ(find(FeedbackCue::Coin), HapticStrength::None);
    EXPECT_EQ(find(FeedbackCue::BombExplode), HapticStrength::Strong);
    EXPECT_EQ(find(FeedbackCue::StageComplete), HapticStrength::Success);
    Engine::ClipLibrary::SetRoot("");
}

}  // namespace
}  // namespace Brimwell::Runtime
