#pragma once
// The pace of interstitial advertisements between stages, held by the game configuration under
// "interstitials"; the field names are the configuration's keys.
#include <cstdint>

namespace Brimwell::Ads {

struct InterstitialConfig {
    // Interstitials are shown at all.
    bool enabled = true;
    // Stage clears needed since the last interstitial; values below 1 count as 1.
    std::int32_t completionsBetween = 4;
    // No interstitial after clearing a stage with a lower id.
    std::int32_t firstEligibleStage = 8;
    // Least time between two interstitials.
    std::int32_t minSecondsBetween = 90;
};

}  // namespace Brimwell::Ads
