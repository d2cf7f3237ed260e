/*
 * Answers false inside each Show call, so a caller waiting on its callback is not left hanging.
 */
#include "game/ads/NullAdService.h"

namespace Brimwell::Ads {

void NullAdService::ShowRewarded(std::string_view, AdCallback completed)
{
    if (completed) {
        completed(false);
    }
}

void NullAdService::ShowInterstitial(AdCallback closed)
{
    if (closed) {
        closed(false);
    }
}

}  // namespace Brimwell::Ads
