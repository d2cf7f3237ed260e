/*
 * Runs the whole content generation on a tiny plan and checks its stages, its validation report
 * and its summary table. The stages of a run are compared across thread counts and against a
 * generator fed the earlier layouts one by one. For the report, good records are then damaged by
 * hand, so that each kind of problem is known to be there. The table is checked by its line count
 * and by the start of its rows.
 */
#include "tools/stagegen/ContentRun.h"

#include "tools/stagegen/StageGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

namespace Brimwell::Content {
namespace {

// Eight stages of two colours in bottles of four with one spare: so few layouts exist that stages made
// on their own repeat each other, and the run has to make some of them again.
ContentPlan CrowdedPlan()
{
    return ContentPlan::Parse(R"({
        "name": "crowded", "seed": 5, "stagesPerWorld": 4, "attempts": 6,
        "tierThresholds": [4, 8, 12, 16, 20, 24],
        "worlds": [
            {"capacity": 4, "colors": 2, "empty": 1, "score": [2, 5]},
            {"capacity": 4, "colors": 2, "empty": 1, "score": [2, 5]}
        ]
    })");
}

TEST(ContentRun, GivesTheSameStagesOnAnyNumberOfThreadsAndNeverRepeatsALayout)
{
    const ContentPlan plan = CrowdedPlan();
    // The options are the thread count, the stage ids and a progress callback. An empty id list
    // means every stage of the plan.
    const ContentRunResult single = ContentRun::Generate(plan, {1, {}, {}});
    int calls = 0;
    // The counter is a plain int, so the callback has to be called by one thread at a time, with
    // done rising from 1 to 8 whatever order the stages finish in.
    ContentRunOptions parallel{3, {}, [&](const ContentProgress& p) {
                                   ++calls;
                                   EXPECT_EQ(p.total, 8);
                                   EXPECT_EQ(p.done, calls);
                               }};
    const ContentRunResult threaded = ContentRun::Generate(plan, parallel);
    EXPECT_EQ(calls, 8);

    ASSERT_EQ(single.stages.size(), 8u);
    ASSERT_EQ(threaded.stages.size(), 8u);
    // Without a repeat, the step that deals a stage again would go untested and the comparison of
    // threads would prove little.
    EXPECT_GT(single.redealt, 0) << "the plan is meant to force repeats";
    std::set<std::string> hashes;
    // Holds the hashes of the stages before the current one only, so each has to be added after
    // its own comparison.
    std::unordered_set<std::string> earlier;
    StageGenerator generator(plan);
    for (std::size_t i = 0; i < 8; ++i) {
        const auto& a = single.stages[i];
        const auto& b = threaded.stages[i];
        EXPECT_EQ(a.id, static_cast<int>(i) + 1);
        EXPECT_EQ(a.layout, b.layout);
        EXPECT_EQ(a.solution, b.solution);
        EXPECT_EQ(a.generatorSeed, b.generatorSeed);
        EXPECT_EQ(a.metrics, b.metrics);
        EXPECT_TRUE(hashes.insert(a.canonicalHash).second) << "stage " << a.id << " repeats a layout";
        // Each stage is what the generator gives when told the layouts before it.
        EXPECT_EQ(generator.Generate(a.id, earlier).stage.layout, a.layout) << "stage " << a.id;
        earlier.insert(a.canonicalHash);
    }

    bool clean = false;
    const std::string summary = ContentRun::ValidationSummary(single.stages, clean);
    EXPECT_TRUE(clean) << summary;
    EXPECT_EQ(summary.rfind("8 stages, ids 1..8: every record passes", 0), 0u) << summary;
}

TEST(ContentRun, ValidationSummaryListsEveryProblemByStage)
{
    const ContentPlan plan = CrowdedPlan();
    std::vector<Puzzle::StageDefinition> stages = ContentRun::Generate(plan, {2, {1, 2, 3}, {}}).stages;
    ASSERT_EQ(stages.size(), 3u);
    // A move takes two characters, so this removes exactly one. Lowering the minimum by one keeps
    // it in step with the shortened solution and leaves the replay itself to fail.
    stages[1].solution = stages[1].solution.substr(2);  // drops the first move
    stages[1].minimumMoves -= 1;
    // The third record gets two faults at once, a borrowed hash and a wrong id. Both have to be
    // reported, and under the id it now carries, 7.
    stages[2].canonicalHash = stages[0].canonicalHash;
    stages[2].id = 7;
    // Starting from true shows that the call itself sets the flag to false.
    bool clean = true;
    const std::string summary = ContentRun::ValidationSummary(stages, clean);
    EXPECT_FALSE(clean);
    EXPECT_NE(summary.find("Stage 2: the stored solution fails: "), std::string::npos) << summary;
    EXPECT_NE(summary.find("Stage 7 sits at position 3."), std::string::npos) << summary;
    EXPECT_NE(summary.find("Stage 7 repeats the layout of an earlier stage"), std::string::npos) << summary;
}

TEST(ContentRun, ValidationSummaryRefusesAStoredMoveOutOfACompleteContainer)
{
    std::vector<Puzzle::StageDefinition> stages = ContentRun::Generate(CrowdedPlan(), {1, {1}, {}}).stages;
    ASSERT_EQ(stages.size(), 1u);
    Puzzle::StageDefinition& stage = stages[0];
    stage.capacity = 2;
    // Four bottles, the last one empty after the trailing comma. Pouring 0 into 3 and then 1 into
    // 2 would end with both colours gathered, so the only thing wrong is that the first move
    // empties a bottle that is already complete.
    stage.layout = "00,1,1,";
    stage.containerCount = 4;
    stage.colorCount = 2;
    // The modifiers were made for the generated layout and have to go along with it.
    stage.modifiers = Puzzle::StageModifiers{};
    stage.solution = "0312";  // the complete 00 poured into the empty bottle first
    stage.minimumMoves = 2;
    bool clean = true;
    const std::string summary = ContentRun::ValidationSummary(stages, clean);
    EXPECT_FALSE(clean);
    EXPECT_NE(summary.find("Stage 1: the stored solution fails: move 1 is illegal (SourceComplete)."), std::string::npos)
        << summary;
}

TEST(ContentRun, SummaryTableHasAHeaderAndOneLinePerWorld)
{
    const ContentRunResult result = ContentRun::Generate(CrowdedPlan(), {2, {}, {}});
    const std::string table = ContentRun::SummaryTable(result.stages);
    int lines = 0;
    for (const char c : table) {
        // Adds one for each newline: the header and two worlds make three, so the last row has to
        // end with one as well.
        lines += c == '\n';
    }
    EXPECT_EQ(lines, 3) << table;
    EXPECT_EQ(table.rfind("world stages colors", 0), 0u) << table;
    // The leading newline ties the match to the start of a row: world 1, its 4 stages, their 2
    // colors.
    EXPECT_NE(table.find("\n1     4      2      4"), std::string::npos) << table;
    EXPECT_NE(table.find("\n2     4      2      4"), std::string::npos) << table;
}

}  // namespace
}  // namespace Brimwell::Content
