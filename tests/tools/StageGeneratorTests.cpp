/*
 * Checks what the stage generator plans for a stage and what it then deals. The tests share a
 * small plan of twelve stages with two mechanics introduced along the way. Planning is checked at
 * the stages where a rule changes, and every generated stage is checked against its plan, the
 * structure validator and the solution verifier. The last tests cover repeatability and the set of
 * excluded layout hashes, up to the point where no new layout is left.
 */
#include "tools/stagegen/StageGenerator.h"

#include "core/Errors.h"
#include "puzzle/SolutionVerifier.h"
#include "puzzle/StageStructureValidator.h"
#include "tools/stagegen/CanonicalHash.h"

#include <gtest/gtest.h>

#include <string>

namespace Brimwell::Content {
namespace {

using Puzzle::StageRuleFlags;

// Two worlds of six stages; hidden layers come in at stage 3 with one practice stage, bombs at stage 8.
ContentPlan SmallPlan()
{
    // World one holds stages 1 to 6 and world two 7 to 12, so bombs come in at the second stage of
    // world two. A share of 1.0 asks every stage to use mechanics, which makes the planned ones
    // predictable.
    return ContentPlan::Parse(R"({
        "name": "small", "seed": 99, "stagesPerWorld": 6, "attempts": 6,
        "tierThresholds": [4, 8, 12, 16, 20, 24],
        "worlds": [
            {"theme": "one", "colors": [3, 4], "empty": 2, "score": [3, 8], "mechanicShare": 1.0, "maxMechanics": 1},
            {"theme": "two", "colors": [4, 5], "empty": 2, "score": [8, 14], "mechanicShare": 1.0, "maxMechanics": 2}
        ],
        "introductions": [
            {"mechanic": "hidden", "stage": 3, "practice": 1},
            {"mechanic": "bombs", "stage": 8, "practice": 0}
        ],
        "stages": [{"stage": 1, "colors": 2, "capacity": 3, "empty": 1, "score": 2}]
    })");
}

TEST(StageGenerator, PlansIntroductionsAloneAndMixesOnlyWhatCameBefore)
{
    const ContentPlan plan = SmallPlan();
    const StageGenerator generator(plan);

    // The override wins over the world: 2 colors where the world's range starts at 3.
    const StagePlan first = generator.PlanFor(1);
    EXPECT_EQ(first.colors, 2);
    EXPECT_EQ(first.capacity.low, 3);
    EXPECT_TRUE(first.mechanics.empty()) << "nothing is introduced yet";

    const StagePlan intro = generator.PlanFor(3);
    EXPECT_TRUE(intro.introduces);
    ASSERT_EQ(intro.mechanics.size(), 1u);
    EXPECT_EQ(intro.mechanics[0], Mechanic::Hidden);
    // An introduction takes the low end of its world's ranges, 3 from colors 3 to 4 and 3 from
    // scores 3 to 8, so the new mechanic is met on an easy stage.
    EXPECT_EQ(intro.colors, 3);
    EXPECT_DOUBLE_EQ(intro.targetScore, 3);

    const StagePlan practice = generator.PlanFor(4);
    EXPECT_FALSE(practice.introduces);
    ASSERT_EQ(practice.mechanics.size(), 1u);
    EXPECT_EQ(practice.mechanics[0], Mechanic::Hidden);

    // With every stage asked to use mechanics, stage 7 can only have hidden layers, the one introduced.
    const StagePlan beforeBombs = generator.PlanFor(7);
    ASSERT_EQ(beforeBombs.mechanics.size(), 1u);
    EXPECT_EQ(beforeBombs.mechanics[0], Mechanic::Hidden);

    // The last stage of a world sits at position 1.0 and takes the high ends, 5 colors and a score
    // of 14.
    const StagePlan last = generator.PlanFor(12);
    EXPECT_EQ(last.world, 2);
    EXPECT_EQ(last.colors, 5);
    EXPECT_DOUBLE_EQ(last.position, 1.0);
    EXPECT_DOUBLE_EQ(last.targetScore, 14);
    EXPECT_EQ(last.theme, "two");
    EXPECT_FALSE(last.mechanics.empty());

    // Valid ids run from 1 to 12, and these are the nearest on either side.
    EXPECT_THROW(generator.PlanFor(0), ArgumentOutOfRangeError);
    EXPECT_THROW(generator.PlanFor(13), ArgumentOutOfRangeError);
}

TEST(StageGenerator, MakesSoundRecordsThatMatchTheirPlan)
{
    const ContentPlan plan = SmallPlan();
    StageGenerator generator(plan);
    for (int id = 1; id <= plan.StageCount(); ++id) {
        const GeneratedStage made = generator.Generate(id);
        const auto& stage = made.stage;
        // Adds the stage and its profile to every failure in this round of the loop.
        SCOPED_TRACE(stage.ToString() + " " + stage.generatorProfile);
        EXPECT_EQ(stage.id, id);
        EXPECT_TRUE(Puzzle::StageStructureValidator::Validate(stage).empty());
        // Solved as dealt: the solution needs no extra bottle.
        const auto verdict =
            Puzzle::SolutionVerifier::Verify(*stage.GetLayout(), stage.GetSolution(), stage.GetRules().get());
        EXPECT_TRUE(verdict.IsValidSolution()) << verdict.ToString();
        // The minimum is the length of the stored solution, so the two can only be changed
        // together.
        EXPECT_EQ(stage.minimumMoves, static_cast<int>(stage.GetSolution().size()));
        EXPECT_EQ(stage.specialRules, stage.GetRules()->Flags());
        EXPECT_EQ(stage.canonicalHash, CanonicalHash::Of(*stage.GetLayout()));
        EXPECT_EQ(stage.colorCount, generator.PlanFor(id).colors);
        ASSERT_TRUE(stage.metrics.has_value());
        EXPECT_GT(stage.metrics->reachableStates, 0);
        EXPECT_EQ(stage.metrics->emptyContainers, stage.GetLayout()->EmptyContainerCount());
        // Joins the flags of the planned mechanics. The record has to carry exactly these, so a
        // deal can neither drop a mechanic nor bring in another.
        StageRuleFlags planned = StageRuleFlags::None;
        for (const Mechanic m : generator.PlanFor(id).mechanics) {
            planned |= FlagOf(m);
        }
        EXPECT_EQ(stage.specialRules, planned);
        // A tight stage allows no extra bottle, any other allows one.
        EXPECT_EQ(stage.maxExtraBottles, Puzzle::HasFlag(planned, StageRuleFlags::Tight) ? 0 : 1);
        EXPECT_GE(made.deals, 1);
    }
}

TEST(StageGenerator, SameStageAgainIsIdenticalAndAnExcludedLayoutIsNeverGiven)
{
    const ContentPlan plan = SmallPlan();
    StageGenerator generator(plan);
    const auto first = generator.Generate(5).stage;
    // A second generator shares no state with the first, so equal results can only come from the
    // plan and the id.
    StageGenerator other(plan);
    const auto again = other.Generate(5).stage;
    EXPECT_EQ(again.layout, first.layout);
    EXPECT_EQ(again.solution, first.solution);
    EXPECT_EQ(again.modifiers, first.modifiers);
    EXPECT_EQ(again.metrics, first.metrics);
    EXPECT_EQ(again.generatorSeed, first.generatorSeed);

    // Excluding the hash just made forces another deal for the same id, which still has to be a
    // valid stage.
    const auto redealt = generator.Generate(5, {first.canonicalHash}).stage;
    EXPECT_NE(redealt.canonicalHash, first.canonicalHash);
    EXPECT_TRUE(Puzzle::StageStructureValidator::Validate(redealt).empty());
}

TEST(StageGenerator, APlanThatCannotBeDealtFailsClearly)
{
    // Two colours in three-unit bottles with one spare have only a handful of distinct layouts; excluding
    // every one of them leaves nothing to keep.
    const ContentPlan plan = SmallPlan();
    StageGenerator generator(plan);
    std::unordered_set<std::string> seen;
    try {
        // Each round excludes all layouts found so far, so each success adds a new one. Fifty is
        // only a bound that keeps the test from running on; the generator has to give up before
        // that.
        for (int round = 0; round < 50; ++round) {
            // When Generate throws, nothing is inserted, so the set holds just the layouts that
            // were really given.
            seen.insert(generator.Generate(1, seen).stage.canonicalHash);
        }
        FAIL() << "expected the deals to run out; got " << seen.size() << " layouts";
    } catch (const InvalidOperationError& e) {
        // Only the start is compared, which leaves the number of deals open.
        EXPECT_EQ(std::string(e.what()).rfind("Stage 1: no deal out of", 0), 0u) << e.what();
    }
    // Rules out a generator that gives up at the first excluded layout.
    EXPECT_GE(seen.size(), 2u);
}

}  // namespace
}  // namespace Brimwell::Content
