#pragma once
// Today's daily reward as the popup shows it.
#include "game/clock/DateTime.h"

#include <cstdint>

namespace Brimwell::DailyRewards {

struct DailyRewardStatus {
    bool CanClaim = false;
    std::int32_t DayIndex = 0;  // 0-based position in the cycle
    std::int32_t Coins = 0;     // the reward at DayIndex
    bool DoublingOffered = false;
    // The local midnight from which the next claim is possible.
    Core::DateTime NextClaimLocal;
};

}  // namespace Brimwell::DailyRewards
