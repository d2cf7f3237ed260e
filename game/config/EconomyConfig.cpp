/*
 * Looks up a stage's base coins by difficulty tier; with the default seven entries, tier value 9
 * reads index 6 and pays 40.
 */
#include "game/config/EconomyConfig.h"

#include <algorithm>

namespace Brimwell::Economy {

std::int32_t EconomyConfig::CompletionReward(Puzzle::DifficultyTier tier) const
{
    // Has to come first: an empty table would make `last` -1, and std::clamp is undefined when its
    // low bound exceeds its high one.
    if (completionRewardByTier.empty()) {
        return 0;
    }
    const auto last = static_cast<std::int64_t>(completionRewardByTier.size()) - 1;
    const auto index = std::clamp<std::int64_t>(static_cast<std::int64_t>(tier), 0, last);
    return std::max<std::int32_t>(0, completionRewardByTier[static_cast<std::size_t>(index)]);
}

}  // namespace Brimwell::Economy
