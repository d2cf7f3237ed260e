#pragma once
// Decides whether an interstitial is due when the player continues from a result screen, counts stage
// clears and records shown interstitials. It shows nothing itself: the game flow asks it, asks the
// advertisement service, shows and reports back. Its state lives in PlayerData.adPacing, so the pace
// survives restarts of the application; neither record saves (the autosave does). Main thread only.
#include "game/clock/IClock.h"
#include "game/config/InterstitialConfig.h"
#include "game/save/PlayerDataStore.h"

#include <cstdint>
#include <memory>

namespace Brimwell::Ads {

class InterstitialPolicy {
public:
    // A null config gives the defaults. The store must outlive the policy. Throws
    // ArgumentNullError("clock").
    InterstitialPolicy(const InterstitialConfig* config, Save::PlayerDataStore& store,
                       std::shared_ptr<const Core::IClock> clock);

    // True when an interstitial may follow the clear of `completedStageId`: enabled, an eligible stage,
    // enough clears since the last one and enough time (a last time in the future, after the clock
    // was set back, does not hold one off).
    bool ShouldShow(std::int32_t completedStageId) const;
    // One more clear counted, replays included.
    void RecordStageCompleted();
    // An interstitial was shown now: the count starts over.
    void RecordShown();

    const InterstitialConfig& Config() const noexcept { return config_; }

private:
    InterstitialConfig config_;
    Save::PlayerDataStore& store_;
    std::shared_ptr<const Core::IClock> clock_;
};

}  // namespace Brimwell::Ads
