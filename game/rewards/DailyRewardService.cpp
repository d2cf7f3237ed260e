/*
 * Works out which reward of a repeating coin cycle is due today and pays it. GetStatus derives the
 * answer from the saved claim day and cycle position without changing them; Claim starts from that
 * status, moves both on, pays the wallet, saves and then logs. Days are whole local day numbers,
 * so the time of day plays no part.
 */
#include "game/rewards/DailyRewardService.h"

#include "core/Errors.h"
#include "core/Saturating.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/analytics/AnalyticsExtensions.h"
#include "game/analytics/AnalyticsParameters.h"
#include "game/analytics/NullAnalyticsService.h"
#include "game/clock/CalendarDays.h"

#include <algorithm>
#include <limits>

namespace Brimwell::DailyRewards {

using Analytics::AnalyticsEvents;
using Analytics::AnalyticsParameters;

DailyRewardService::DailyRewardService(const DailyRewardConfig* config, Save::PlayerDataStore& store,
                                       Economy::Wallet& wallet, std::shared_ptr<const Core::IClock> clock,
                                       std::shared_ptr<Analytics::IAnalyticsService> analytics)
    : config_(config ? *config : DailyRewardConfig()),
      store_(store),
      wallet_(wallet),
      clock_(std::move(clock)),
      analytics_(analytics ? std::move(analytics) : std::make_shared<Analytics::NullAnalyticsService>())
{
    // Tests the member, because the parameter has already been moved from.
    if (!clock_) {
        throw ArgumentNullError("clock");
    }
}

std::int32_t DailyRewardService::CycleLength() const
{
    return ClampTo<std::int32_t>(static_cast<std::int64_t>(config_.rewards.size()));
}

std::int32_t DailyRewardService::RewardForDay(std::int64_t dayIndex) const
{
    const std::int64_t n = CycleLength();
    if (n == 0) {
        return 0;
    }
    // The wallet refuses negative amounts; a mistyped reward pays nothing rather than failing a claim.
    return std::max(0, config_.rewards[static_cast<std::size_t>(PositiveModulo(dayIndex, n))]);
}

std::int32_t DailyRewardService::Today() const { return Core::CalendarDays::DayNumber(clock_->LocalNow()); }

std::int32_t DailyRewardService::NextIndex(std::int32_t dayIndex) const
{
    // Wraps after the last reward: with 7 rewards, 6 gives 0. The cycle must not be empty here;
    // Claim ensures that by returning early, since GetStatus leaves CanClaim false without
    // rewards.
    return static_cast<std::int32_t>(PositiveModulo(static_cast<std::int64_t>(dayIndex) + 1, CycleLength()));
}

DailyRewardStatus DailyRewardService::GetStatus() const
{
    const auto& state = store_.Data().dailyReward;
    // Day numbers come from the save file: compared and stepped in 64 bits so no stored value overflows.
    const std::int64_t today = Today();
    const std::int64_t lastClaimDay = state.lastClaimDay;
    const std::int64_t n = CycleLength();

    DailyRewardStatus status;
    if (n > 0) {
        // The modulo keeps a stored position valid when the reward list has become shorter: 6 with
        // 5 rewards gives 1.
        status.DayIndex = static_cast<std::int32_t>(PositiveModulo(state.nextRewardIndex, n));
        // A negative lastClaimDay means no claim yet, so nothing was missed. After a claim on day
        // 100, day 101 is on time and day 102 has missed one.
        const bool missedDay = lastClaimDay >= 0 && lastClaimDay + 1 < today;
        if (missedDay && config_.resetCycleOnMissedDay) {
            status.DayIndex = 0;
        }
        status.CanClaim = lastClaimDay < 0 || lastClaimDay < today;
        status.Coins = RewardForDay(status.DayIndex);
    }
    status.DoublingOffered = config_.allowAdDoubling;
    // The later of the two days counts, so a clock set back does not promise too early a claim:
    // last claim 105 and today 103 give the start of day 106.
    status.NextClaimLocal = Core::CalendarDays::StartOfDay(std::max(lastClaimDay, today) + 1);
    return status;
}

std::int32_t DailyRewardService::Claim(bool doubled)
{
    const DailyRewardStatus status = GetStatus();
    if (!status.CanClaim) {
        return 0;
    }
    // Settled before any state changes, so a claim either completes or leaves everything as it was.
    const std::int64_t multiplier = doubled && config_.allowAdDoubling ? 2 : 1;
    // Multiplied in 64 bits and then clamped, so doubling a very large reward cannot overflow.
    const auto amount = ClampTo<std::int32_t>(static_cast<std::int64_t>(status.Coins) * multiplier);

    auto& data = store_.Data();
    data.dailyReward.lastClaimDay = Today();
    // Steps from the position just paid, not from the stored one, so a reset after a missed day
    // carries on at 1.
    data.dailyReward.nextRewardIndex = NextIndex(status.DayIndex);
    data.dailyReward.totalClaims = SaturatingAdd(data.dailyReward.totalClaims, 1);
    wallet_.Add(amount, "daily_reward");
    store_.MarkDirty();
    store_.SaveNow();

    Analytics::AnalyticsExtensions::Log(analytics_.get(), AnalyticsEvents::DailyRewardClaimed,
                                        {{AnalyticsParameters::Day, SaturatingAdd(status.DayIndex, 1)},
                                         {AnalyticsParameters::Coins, amount},
                                         {AnalyticsParameters::Doubled, doubled},
                                         {AnalyticsParameters::Streak, data.streak.current}});
    return amount;
}

}  // namespace Brimwell::DailyRewards
