// The committed stage database is the content tool's output for the committed plan: stages made again
// here must come out exactly as stored.
#include "host/StageDatabaseJson.h"
#include "tools/stagegen/ContentPlan.h"
#include "tools/stagegen/StageGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace Brimwell::Content {
namespace {

const std::string Root = BRIMWELL_SOURCE_DIR;

std::string AsStored(const Puzzle::StageDefinition& stage)
{
    return Runtime::StageDatabaseJson::Write(Runtime::StageDatabase::FromStored(
        "", "", 0, "", {std::make_shared<const Puzzle::StageDefinition>(stage.Clone())}));
}

TEST(CommittedContent, SampleOfStagesRegeneratesExactly)
{
    const ContentPlan plan = ContentPlan::Load(Root + "/tools/stagegen/content-plan.json");
    const Runtime::StageDatabase database = Runtime::StageDatabaseJson::Load(Root + "/assets/stages/stages.json");
    ASSERT_EQ(database.Count(), plan.StageCount());
    EXPECT_EQ(database.PlanName(), plan.name);
    EXPECT_EQ(database.PlanSeed(), plan.seed);

    // The first twenty, and from every world its first stage, one in the middle and its last.
    std::vector<int> sample;
    for (int id = 1; id <= 20; ++id) {
        sample.push_back(id);
    }
    for (int world = 1; world < static_cast<int>(plan.worlds.size()); ++world) {
        sample.push_back(world * plan.stagesPerWorld + 1);
    }
    for (int world = 0; world < static_cast<int>(plan.worlds.size()); ++world) {
        sample.push_back(world * plan.stagesPerWorld + plan.stagesPerWorld / 2);
        sample.push_back((world + 1) * plan.stagesPerWorld);
    }

    StageGenerator generator(plan);
    for (const int id : sample) {
        // A stage may not repeat the layout of any stage before it; those are the stored ones.
        std::unordered_set<std::string> earlier;
        for (int before = 1; before < id; ++before) {
            earlier.insert(database.Get(before)->canonicalHash);
        }
        const auto stored = database.Get(id);
        ASSERT_NE(stored, nullptr) << id;
        EXPECT_EQ(AsStored(generator.Generate(id, earlier).stage), AsStored(*stored)) << "stage " << id;
    }
}

}  // namespace
}  // namespace Brimwell::Content
