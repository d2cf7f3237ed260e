#pragma once
// Showing an advertisement the way every caller must: the answer is acted on once, whether it comes
// before the Show call returns, later, or more than once, and a Show call that raises an error counts
// as an advertisement that was not shown. Main thread only.
#include "game/ads/IAdService.h"

#include <string_view>

namespace Brimwell::Ads {

// A callback that passes on only the first answer it receives and ignores the rest. Copies share the
// guard, so a network that keeps several copies still gets one answer through. Null stays a callback
// that does nothing.
AdCallback FirstAnswerOnly(AdCallback answer);

class AdRequests {
public:
    AdRequests() = delete;

    // ads.ShowRewarded with `completed` guarded by FirstAnswerOnly; an error raised by the call
    // answers false (unless an answer already came). An error raised by `completed` while it runs
    // inside the call is caught with the call's own errors and goes no further.
    static void ShowRewarded(IAdService& ads, std::string_view placement, AdCallback completed);
    // The same for ads.ShowInterstitial.
    static void ShowInterstitial(IAdService& ads, AdCallback closed);
};

}  // namespace Brimwell::Ads
