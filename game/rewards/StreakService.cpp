/*
 * Counts consecutive active days from a stored last active day, current streak and best streak.
 * RecordActivity alone changes them; the getters only read, so a broken streak shows as 0 while
 * the stored count stays until the next activity.
 */
#include "game/rewards/StreakService.h"

#include "core/Errors.h"
#include "core/Saturating.h"
#include "game/clock/CalendarDays.h"

#include <algorithm>

namespace Brimwell::DailyRewards {

StreakService::StreakService(Save::PlayerDataStore& store, std::shared_ptr<const Core::IClock> clock)
    : store_(store), clock_(std::move(clock))
{
    if (!clock_) {
        throw ArgumentNullError("clock");
    }
}

std::int32_t StreakService::CurrentStreak() const
{
    const auto& streak = store_.Data().streak;
    const std::int64_t today = Core::CalendarDays::DayNumber(clock_->LocalNow());
    // Last active on day 99, the streak still shows on day 100 and reads 0 from day 101.
    return static_cast<std::int64_t>(streak.lastActiveDay) < today - 1 ? 0 : streak.current;
}

std::int32_t StreakService::BestStreak() const { return store_.Data().streak.best; }

bool StreakService::RecordActivity()
{
    auto& streak = store_.Data().streak;
    const std::int32_t today = Core::CalendarDays::DayNumber(clock_->LocalNow());
    if (streak.lastActiveDay >= today) {
        return false;
    }
    const bool consecutive = static_cast<std::int64_t>(streak.lastActiveDay) + 1 == today;
    streak.current = consecutive ? SaturatingAdd(streak.current, 1) : 1;
    streak.best = std::max(streak.best, streak.current);
    streak.lastActiveDay = today;
    store_.MarkDirty();
    return true;
}

}  // namespace Brimwell::DailyRewards
