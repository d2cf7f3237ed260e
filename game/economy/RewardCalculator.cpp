/*
 * Starts from the tier's configured amount, scales it for a replay and keeps the star bonus in its
 * own field, so neither part affects the other.
 */
#include "game/economy/RewardCalculator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brimwell::Economy {

CompletionReward RewardCalculator::ForCompletion(const EconomyConfig& config, Puzzle::DifficultyTier tier,
                                                 bool firstCompletion, bool firstThreeStars)
{
    std::int32_t base = config.CompletionReward(tier);
    if (!firstCompletion) {
        // The comparison also turns a NaN fraction into 0, since NaN is not greater than 0.
        const float fraction = config.replayRewardFraction > 0.0f ? config.replayRewardFraction : 0.0f;
        const float product = fraction * static_cast<float>(base);
        // A huge or non-finite configured fraction must not reach an undefined float-to-int conversion.
        if (!std::isfinite(product) || product >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
            base = std::numeric_limits<std::int32_t>::max();
        } else {
            // With the default rounding mode, 0.25 of 50 is 12.5 and pays 12, while 0.75 of 50 is
            // 37.5 and pays 38.
            base = static_cast<std::int32_t>(std::nearbyint(product));
        }
    }
    CompletionReward reward;
    reward.BaseCoins = base;
    reward.StarBonus = firstThreeStars ? std::max(0, config.threeStarBonus) : 0;
    return reward;
}

}  // namespace Brimwell::Economy
