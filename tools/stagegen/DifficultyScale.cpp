#include "tools/stagegen/DifficultyScale.h"

#include <algorithm>

namespace Brimwell::Content {

double DifficultyScale::Score(int minimumMoves, const Puzzle::StageMetrics& metrics, Puzzle::StageRuleFlags flags,
                              int moveLimitSlack)
{
    using Puzzle::HasFlag;
    using Puzzle::StageRuleFlags;
    // A space too large to enumerate has no measured greedy rate; such stages are the large ones, where
    // a greedy player mostly fails, so they count as failing three times in four.
    const double greedyMiss = metrics.stateSpaceComplete ? 1.0 - metrics.greedySolveRate : 0.75;
    double score = minimumMoves * (1.0 + 1.5 * metrics.deadEndRisk + 0.5 * greedyMiss);
    struct Weight {
        StageRuleFlags flag;
        double amount;
    };
    static constexpr Weight Weights[] = {
        {StageRuleFlags::HiddenLayers, 2.0}, {StageRuleFlags::FrozenBottles, 2.0}, {StageRuleFlags::LockedBottles, 4.0},
        {StageRuleFlags::ColorCaps, 3.0},    {StageRuleFlags::NarrowNecks, 3.0},   {StageRuleFlags::Stones, 3.0},
        {StageRuleFlags::Bombs, 5.0},        {StageRuleFlags::Tight, 3.0},
    };
    for (const Weight& weight : Weights) {
        if (HasFlag(flags, weight.flag)) {
            score += weight.amount;
        }
    }
    if (HasFlag(flags, StageRuleFlags::MoveLimit)) {
        score += std::max(1, 7 - moveLimitSlack);
    }
    return score;
}

Puzzle::DifficultyTier DifficultyScale::TierOf(double score, std::span<const double> thresholds)
{
    int tier = 0;
    for (const double threshold : thresholds) {
        if (score >= threshold) {
            ++tier;
        }
    }
    return static_cast<Puzzle::DifficultyTier>(std::min(tier, static_cast<int>(Puzzle::DifficultyTier::Master)));
}

}  // namespace Brimwell::Content
