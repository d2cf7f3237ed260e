#pragma once
// The advertisement service of a build without a network: never has an advertisement and answers
// false at once.
#include "game/ads/IAdService.h"

namespace Brimwell::Ads {

class NullAdService final : public IAdService {
public:
    bool IsRewardedAvailable(std::string_view) override { return false; }
    bool IsInterstitialAvailable() override { return false; }
    void ShowRewarded(std::string_view placement, AdCallback completed) override;
    void ShowInterstitial(AdCallback closed) override;
};

}  // namespace Brimwell::Ads
