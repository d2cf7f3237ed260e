/*
 * Paces interstitials by two figures in the saved player data: the clears since the last one and
 * the time it was shown. RecordStageCompleted raises the count, ShouldShow tests both figures
 * without changing them, and RecordShown zeroes the count and stamps the time. A clear therefore
 * counts toward ShouldShow only when RecordStageCompleted has run before it.
 */
#include "game/ads/InterstitialPolicy.h"

#include "core/Errors.h"
#include "core/Saturating.h"

#include <algorithm>

namespace Brimwell::Ads {

InterstitialPolicy::InterstitialPolicy(const InterstitialConfig* config, Save::PlayerDataStore& store,
                                       std::shared_ptr<const Core::IClock> clock)
    : config_(config ? *config : InterstitialConfig()), store_(store), clock_(std::move(clock))
{
    if (!clock_) {
        throw ArgumentNullError("clock");
    }
}

bool InterstitialPolicy::ShouldShow(std::int32_t completedStageId) const
{
    if (!config_.enabled) {
        return false;
    }
    if (completedStageId < config_.firstEligibleStage) {
        return false;
    }
    const auto& pacing = store_.Data().adPacing;
    // A setting of zero or less acts as 1, so one recorded clear is still needed; with 3, counts 0
    // to 2 refuse and 3 passes.
    if (pacing.completionsSinceInterstitial < std::max(config_.completionsBetween, 1)) {
        return false;
    }
    // Without a stored time, the clear count alone decides.
    if (pacing.lastInterstitialUtcTicks <= 0) {
        return true;
    }
    // Both tick counts are non-negative here, so the difference cannot overflow. Dividing (rather than
    // multiplying by 1e-7) keeps whole seconds exact, so the limit itself already allows one.
    const double seconds = static_cast<double>(clock_->UtcNow().Ticks() - pacing.lastInterstitialUtcTicks) /
                           static_cast<double>(Core::TimeSpan::TicksPerSecond);
    // With a limit of 90, 89.9 seconds refuse, while 90 or -5 allow.
    if (seconds >= 0.0 && seconds < static_cast<double>(config_.minSecondsBetween)) {
        return false;
    }
    return true;
}

void InterstitialPolicy::RecordStageCompleted()
{
    auto& pacing = store_.Data().adPacing;
    pacing.completionsSinceInterstitial = SaturatingAdd(pacing.completionsSinceInterstitial, 1);
    store_.MarkDirty();
}

void InterstitialPolicy::RecordShown()
{
    auto& data = store_.Data();
    data.adPacing.completionsSinceInterstitial = 0;
    data.adPacing.lastInterstitialUtcTicks = clock_->UtcNow().Ticks();
    data.statistics.interstitialsShown = SaturatingAdd(data.statistics.interstitialsShown, 1);
    store_.MarkDirty();
}

}  // namespace Brimwell::Ads
