/*
 * Answers each Show call from the public switches before returning, and counts what it pretends to
 * show. The counters change before the callback runs, so a callback that reads them finds the
 * current advertisement included.
 */
#include "game/ads/SimulatedAdService.h"

namespace Brimwell::Ads {

void SimulatedAdService::ShowRewarded(std::string_view, AdCallback completed)
{
    if (!RewardedAvailable) {
        if (completed) {
            completed(false);
        }
        return;
    }
    ++RewardedShown;
    if (completed) {
        completed(RewardSucceeds);
    }
}

void SimulatedAdService::ShowInterstitial(AdCallback closed)
{
    const bool shown = InterstitialAvailable && InterstitialShowSucceeds;
    if (shown) {
        ++InterstitialsShown;
    }
    if (closed) {
        closed(shown);
    }
}

}  // namespace Brimwell::Ads
