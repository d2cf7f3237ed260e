#pragma once
// The daily reward cycle, held by the game configuration under "dailyRewards"; the field names are the
// configuration's keys.
#include <cstdint>
#include <vector>

namespace Brimwell::DailyRewards {

struct DailyRewardConfig {
    // Coins of each day of the cycle, first day first; the cycle is as long as the list.
    std::vector<std::int32_t> rewards{100, 150, 200, 250, 300, 400, 1000};
    // A claim may be doubled after a rewarded advertisement.
    bool allowAdDoubling = true;
    // A missed day sends the cycle back to its first day; otherwise missed days only delay it.
    bool resetCycleOnMissedDay = false;
};

}  // namespace Brimwell::DailyRewards
