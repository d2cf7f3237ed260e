#pragma once
// The tunable numbers of coins, held by the game configuration under "economy"; the field names are
// the configuration's keys. Read-only once the game runs.
#include "puzzle/DifficultyTier.h"

#include <cstdint>
#include <vector>

namespace Brimwell::Economy {

struct EconomyConfig {
    // Balance of a new player record; a negative value counts as 0.
    std::int64_t startingCoins = 200;
    // Base coins of a first clear, indexed by DifficultyTier (Tutorial to Master); a tier past the end
    // takes the last entry.
    std::vector<std::int32_t> completionRewardByTier{10, 15, 20, 25, 30, 35, 40};
    // Extra coins on a stage's first three-star clear, replays included.
    std::int32_t threeStarBonus = 10;
    // Share of the base paid for a clear of a stage cleared before. Single precision on purpose: the
    // published replay amounts are those of the float product.
    float replayRewardFraction = 0.2f;
    // The bonus offered after a clear for a rewarded advertisement is (this - 1) x the base coins.
    std::int32_t rewardedCompletionMultiplier = 2;

    // The base reward of `tier`: the table entry at the tier clamped to the table, 0 for an empty
    // table. A negative entry counts as 0, so a mistyped table can never take coins away.
    std::int32_t CompletionReward(Puzzle::DifficultyTier tier) const;
};

}  // namespace Brimwell::Economy
