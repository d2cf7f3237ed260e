/*
 * Checks that a content plan read from JSON carries the right values and that a bad one is refused
 * with a message naming the key. The committed plan is loaded from disk, while the other plans are
 * short texts, many of them built on one minimal plan with a fragment added. Good plans are
 * compared field by field, and bad ones have to throw a FormatError whose text starts as expected.
 * The names of the mechanics, which plans use as keys, are checked in both directions.
 */
#include "tools/stagegen/ContentPlan.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <string>

namespace Brimwell::Content {
namespace {

const std::string PlanPath = std::string(BRIMWELL_SOURCE_DIR) + "/tools/stagegen/content-plan.json";

// The smallest plan that reads, with `extra` spliced into its top-level object.
std::string Minimal(const std::string& extra = {})
{
    // The extra text lands after the worlds list, so it has to start with a comma. The one world
    // has four stages, which makes 1 to 4 the only stage numbers that later fragments can use.
    return R"({"name": "t", "seed": 1, "stagesPerWorld": 4, "tierThresholds": [1, 2, 3, 4, 5, 6],
               "worlds": [{"colors": [2, 3], "score": [1, 5]}])" +
           extra + "}";
}

TEST(ContentPlan, TheCommittedPlanDescribesTenWorldsOfAHundredStages)
{
    const ContentPlan plan = ContentPlan::Load(PlanPath);
    EXPECT_EQ(plan.StageCount(), 1000);
    EXPECT_EQ(plan.worlds.size(), 10u);
    // Every mechanic has its introduction.
    bool introduced[MechanicCount] = {};
    // The flags are indexed by enum value, which relies on the mechanics being numbered from 0 to
    // MechanicCount - 1 without gaps.
    for (const Introduction& intro : plan.introductions) {
        introduced[static_cast<int>(intro.mechanic)] = true;
    }
    for (int m = 0; m < MechanicCount; ++m) {
        EXPECT_TRUE(introduced[m]) << NameOf(static_cast<Mechanic>(m));
    }
}

TEST(ContentPlan, ReadsDefaultsAndRanges)
{
    // A single number stands for a range with equal ends, so bombMoves 12 reads as 12 to 12. The
    // world leaves out its capacity and gets 4, while the override leaves out its colors and keeps
    // them unset, so that the world's own range can still apply.
    const ContentPlan plan = ContentPlan::Parse(Minimal(R"(, "mechanics": {"bombMoves": 12},
        "stages": [{"stage": 2, "capacity": [3, 4], "score": 2.5}])"));
    ASSERT_EQ(plan.worlds.size(), 1u);
    EXPECT_EQ(plan.worlds[0].world, 1);
    EXPECT_EQ(plan.worlds[0].capacity.low, 4);
    EXPECT_EQ(plan.worlds[0].colors.high, 3);
    EXPECT_EQ(plan.mechanics.bombMoves.low, 12);
    EXPECT_EQ(plan.mechanics.bombMoves.high, 12);
    ASSERT_EQ(plan.overrides.size(), 1u);
    EXPECT_FALSE(plan.overrides[0].colors.has_value());
    EXPECT_EQ(plan.overrides[0].capacity->high, 4);
    EXPECT_EQ(*plan.overrides[0].score, 2.5);
}

TEST(ContentPlan, MalformedPlansNameTheKey)
{
    struct Case {
        std::string text;
        const char* message;
    };
    // Several texts have more than one thing wrong, so they also fix the order of the checks: the
    // name comes before the thresholds, and the thresholds before the worlds. Stage 5 in an
    // introduction and stage 9 in an override both lie beyond the minimal plan's four stages.
    const Case cases[] = {
        {"{", "Content plan is not valid JSON: "},
        {R"({"seed": 1})", "Content plan: 'name' is missing."},
        {R"({"name": "t", "seed": 1, "tierThresholds": [1, 2, 3, 3, 5, 6], "worlds": []})",
         "Content plan: 'tierThresholds' must rise strictly."},
        {R"({"name": "t", "seed": 1, "tierThresholds": [1, 2, 3], "worlds": []})",
         "Content plan: 'tierThresholds' must list the six scores between the seven tiers."},
        {R"({"name": "t", "seed": 1, "tierThresholds": [1, 2, 3, 4, 5, 6], "worlds": []})",
         "Content plan: 'worlds' must be a non-empty list."},
        {R"({"name": "t", "seed": 1, "tierThresholds": [1, 2, 3, 4, 5, 6], "worlds": [{"colors": [1, 3], "score": [0, 1]}]})",
         "Content plan: 'worlds[0].colors' must lie within 2..15."},
        {R"({"name": "t", "seed": 1, "tierThresholds": [1, 2, 3, 4, 5, 6], "worlds": [{"colors": [4, 3], "score": [0, 1]}]})",
         "Content plan: 'worlds[0].colors' has its high end below its low end."},
        {R"({"name": "t", "seed": 1, "tierThresholds": [1, 2, 3, 4, 5, 6], "worlds": [{"colors": 3}]})",
         "Content plan: 'worlds[0].score' is missing."},
        {Minimal(R"(, "introductions": [{"mechanic": "lava", "stage": 2}])"),
         "Content plan: 'introductions[0].mechanic' must name one of the nine mechanics."},
        {Minimal(R"(, "introductions": [{"mechanic": "bombs", "stage": 5}])"),
         "Content plan: 'introductions[0].stage' must be a stage after the first."},
        {Minimal(R"(, "introductions": [{"mechanic": "bombs", "stage": 2}, {"mechanic": "bombs", "stage": 3}])"),
         "Content plan: 'introductions[1].mechanic' is introduced twice."},
        {Minimal(R"(, "mechanics": {"bombMoves": [0, 41]})"), "Content plan: 'mechanics.bombMoves' must lie within 1..40."},
        {Minimal(R"(, "stages": [{"stage": 9}])"), "Content plan: 'stages[0].stage' must be one of the plan's stages."},
    };
    for (const Case& c : cases) {
        try {
            ContentPlan::Parse(c.text);
            // Reached only when the parser accepts the text. It records a failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const FormatError& e) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix check. The JSON case needs that, as its message goes on after the colon.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.text << "\n  gave: " << e.what();
        }
    }
}

TEST(ContentPlan, MechanicNamesRoundTrip)
{
    for (int m = 0; m < MechanicCount; ++m) {
        Mechanic read = Mechanic::Tight;
        ASSERT_TRUE(TryMechanicFromName(NameOf(static_cast<Mechanic>(m)), read));
        EXPECT_EQ(static_cast<int>(read), m);
    }
    Mechanic unused{};
    // Names are matched by case: plans write this mechanic as hidden.
    EXPECT_FALSE(TryMechanicFromName("Hidden", unused));
}

}  // namespace
}  // namespace Brimwell::Content
