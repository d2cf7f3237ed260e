#pragma once
// Pretends to show advertisements, instantly, for development builds. The switches may be flipped at
// any time (by a development tool or a test) and apply from the next call. Answers synchronously,
// inside the Show call.
#include "game/ads/IAdService.h"

namespace Brimwell::Ads {

class SimulatedAdService final : public IAdService {
public:
    // Answer of IsRewardedAvailable for every placement, and whether ShowRewarded shows anything.
    bool RewardedAvailable = true;
    // Answer of IsInterstitialAvailable, and whether ShowInterstitial can show.
    bool InterstitialAvailable = true;
    // What the rewarded callback receives when an advertisement is shown.
    bool RewardSucceeds = true;
    // Whether an available interstitial is really shown.
    bool InterstitialShowSucceeds = true;
    int RewardedShown = 0;
    int InterstitialsShown = 0;

    bool IsRewardedAvailable(std::string_view) override { return RewardedAvailable; }
    bool IsInterstitialAvailable() override { return InterstitialAvailable; }
    // When available: counts one (even without a callback) and answers RewardSucceeds; otherwise
    // answers false and counts nothing.
    void ShowRewarded(std::string_view placement, AdCallback completed) override;
    // Shown when available and InterstitialShowSucceeds; counts a shown one and answers whether it was.
    void ShowInterstitial(AdCallback closed) override;
};

}  // namespace Brimwell::Ads
