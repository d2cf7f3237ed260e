#pragma once
// One coin reward per local calendar day, running through the configured cycle; a claim may be
// doubled after a rewarded advertisement (the popup shows it and passes the outcome to Claim). State
// lives in PlayerData.dailyReward as calendar day numbers of IClock::LocalNow. Claiming pays into the
// wallet, saves at once and logs "daily_reward_claimed". Main thread only; the store and the wallet
// must outlive the service.
#include "game/analytics/IAnalyticsService.h"
#include "game/clock/IClock.h"
#include "game/config/DailyRewardConfig.h"
#include "game/economy/Wallet.h"
#include "game/rewards/DailyRewardStatus.h"
#include "game/save/PlayerDataStore.h"

#include <cstdint>
#include <memory>

namespace Brimwell::DailyRewards {

class DailyRewardService {
public:
    // A null config gives the defaults, null analytics a sink that drops events. Throws
    // ArgumentNullError("clock").
    DailyRewardService(const DailyRewardConfig* config, Save::PlayerDataStore& store, Economy::Wallet& wallet,
                       std::shared_ptr<const Core::IClock> clock,
                       std::shared_ptr<Analytics::IAnalyticsService> analytics);

    // Length of the reward list.
    std::int32_t CycleLength() const;
    // The reward of a cycle position, taken modulo the cycle (negative positions count from the end);
    // 0 without rewards. A negative configured reward counts as 0.
    std::int32_t RewardForDay(std::int64_t dayIndex) const;

    // Today's claim: claimable when nothing was claimed on or after today; the cycle position goes on
    // from the last claim, or back to the first day after a missed day when so configured.
    DailyRewardStatus GetStatus() const;

    // Claims today's reward, twice the coins when `doubled` and doubling is allowed; answers the coins
    // paid, 0 (changing nothing) when nothing can be claimed. Saves at once.
    std::int32_t Claim(bool doubled);

    const DailyRewardConfig& Config() const noexcept { return config_; }

private:
    std::int32_t Today() const;
    std::int32_t NextIndex(std::int32_t dayIndex) const;

    DailyRewardConfig config_;
    Save::PlayerDataStore& store_;
    Economy::Wallet& wallet_;
    std::shared_ptr<const Core::IClock> clock_;
    std::shared_ptr<Analytics::IAnalyticsService> analytics_;
};

}  // namespace Brimwell::DailyRewards
