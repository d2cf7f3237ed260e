#pragma once
// The game's only way to an advertisement network: rewarded advertisements (watched by choice for an
// assist, doubled stage coins or a doubled daily reward) and interstitials between stages.
//
// Contract for implementations and callers:
// - Calls and callbacks happen on the main thread; callers change game state inside the callbacks.
// - A callback may run before the Show call returns, later, or (from a faulty network) more than once.
//   Callers act on the first answer only: wrap the callback with FirstAnswerOnly, or show through
//   AdRequests, which also does the next point.
// - A Show call may raise an error instead of answering; callers treat it as an advertisement that
//   was not shown.
// - A null callback is allowed and simply not called.
// One service lives for the whole process; the host owns it and the services share it.
#include <functional>
#include <string_view>

namespace Brimwell::Ads {

// Receives true when the player earned the reward (rewarded) or an advertisement was shown
// (interstitial), false otherwise.
using AdCallback = std::function<void(bool)>;

class IAdService {
public:
    virtual ~IAdService() = default;

    // Whether a rewarded advertisement could be shown now for this placement (AdPlacements).
    virtual bool IsRewardedAvailable(std::string_view placement) = 0;
    // Whether an interstitial could be shown now.
    virtual bool IsInterstitialAvailable() = 0;
    // Shows a rewarded advertisement, then answers `completed`.
    virtual void ShowRewarded(std::string_view placement, AdCallback completed) = 0;
    // Shows an interstitial, then answers `closed`.
    virtual void ShowInterstitial(AdCallback closed) = 0;
};

}  // namespace Brimwell::Ads
