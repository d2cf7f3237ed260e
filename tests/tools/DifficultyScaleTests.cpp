/*
 * Checks how a difficulty score is built up and how it is turned into a tier. Tiers are tested
 * with exact scores around the thresholds. The score is tested mostly by order: a baseline stage
 * is varied one aspect at a time, and each variation has to come out higher, so the weights can be
 * tuned without touching these tests.
 */
#include "tools/stagegen/DifficultyScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brimwell::Content {
namespace {

using Puzzle::DifficultyTier;
using Puzzle::StageMetrics;
using Puzzle::StageRuleFlags;

TEST(DifficultyScale, TiersAreBandsClosedBelow)
{
    // Six thresholds separate seven tiers, and a score equal to a threshold belongs to the tier
    // above: 5.99 is still Tutorial, 6 is Easy. Past the last threshold there is no upper end.
    const std::vector<double> thresholds{6, 14, 24, 36, 50, 66};
    struct Case {
        double score;
        DifficultyTier tier;
    };
    const Case cases[] = {
        {0, DifficultyTier::Tutorial},  {5.99, DifficultyTier::Tutorial}, {6, DifficultyTier::Easy},
        {23.9, DifficultyTier::Medium}, {24, DifficultyTier::Hard},       {49, DifficultyTier::VeryHard},
        {50, DifficultyTier::Expert},   {66, DifficultyTier::Master},     {1000, DifficultyTier::Master},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DifficultyScale::TierOf(c.score, thresholds), c.tier) << c.score;
    }
}

TEST(DifficultyScale, RisesWithRiskFailingPlayersMechanicsAndACloserLimit)
{
    // A fully explored stage that greedy play always solves adds nothing, so the first argument,
    // 10, comes back unchanged as the baseline.
    StageMetrics easy;
    easy.stateSpaceComplete = true;
    easy.greedySolveRate = 1;
    const double base = DifficultyScale::Score(10, easy, StageRuleFlags::None, 0);
    EXPECT_DOUBLE_EQ(base, 10);

    StageMetrics risky = easy;
    risky.deadEndRisk = 0.4f;
    EXPECT_GT(DifficultyScale::Score(10, risky, StageRuleFlags::None, 0), base);

    StageMetrics failing = easy;
    failing.greedySolveRate = 0.25f;
    EXPECT_GT(DifficultyScale::Score(10, failing, StageRuleFlags::None, 0), base);
    // An unmeasured greedy rate counts as mostly failing, never as solved.
    StageMetrics unmeasured;
    EXPECT_GT(DifficultyScale::Score(10, unmeasured, StageRuleFlags::None, 0), base);

    const double bombs = DifficultyScale::Score(10, easy, StageRuleFlags::Bombs, 0);
    const double bombsAndLocks = DifficultyScale::Score(10, easy, StageRuleFlags::Bombs | StageRuleFlags::LockedBottles, 0);
    EXPECT_GT(bombs, base);
    EXPECT_GT(bombsAndLocks, bombs);

    // The last argument is the room left under the move limit: 2 has to score above 5, and even 5
    // above having no limit.
    const double close = DifficultyScale::Score(10, easy, StageRuleFlags::MoveLimit, 2);
    const double loose = DifficultyScale::Score(10, easy, StageRuleFlags::MoveLimit, 5);
    EXPECT_GT(close, loose);
    EXPECT_GT(loose, base);
}

}  // namespace
}  // namespace Brimwell::Content
