#pragma once
// Turns a cleared stage into coins: a base amount by difficulty tier, a share of it for a stage
// cleared before, and a bonus for the stage's first three-star clear. Stateless.
#include "game/config/EconomyConfig.h"
#include "game/economy/CompletionReward.h"
#include "puzzle/DifficultyTier.h"

namespace Brimwell::Economy {

class RewardCalculator {
public:
    RewardCalculator() = delete;

    // `firstCompletion`: the stage had never been cleared; `firstThreeStars`: this clear is its first
    // with three stars (both from the progression's completion record). A replay pays
    // replayRewardFraction (negative counts as 0) of the base, formed in single precision and rounded
    // halves to even. Negative configured amounts count as 0, so a reward never takes coins.
    static CompletionReward ForCompletion(const EconomyConfig& config, Puzzle::DifficultyTier tier,
                                          bool firstCompletion, bool firstThreeStars);
};

}  // namespace Brimwell::Economy
