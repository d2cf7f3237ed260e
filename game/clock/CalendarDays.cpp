#include "game/clock/CalendarDays.h"

namespace Brimwell::Core {

std::int32_t CalendarDays::DayNumber(DateTime local)
{
    // Truncate first, on the non-negative tick count: dividing after subtracting the epoch would
    // round dates before 2000 toward zero.
    const std::int64_t midnight = local.Ticks() - local.Ticks() % TimeSpan::TicksPerDay;
    return static_cast<std::int32_t>((midnight - EpochTicks) / TimeSpan::TicksPerDay);
}

DateTime CalendarDays::StartOfDay(std::int64_t dayNumber)
{
    constexpr std::int64_t FirstDay = (DateTime::MinTicks - EpochTicks) / TimeSpan::TicksPerDay;
    constexpr std::int64_t LastDay = (DateTime::MaxTicks - EpochTicks) / TimeSpan::TicksPerDay;
    if (dayNumber < FirstDay) {
        dayNumber = FirstDay;
    } else if (dayNumber > LastDay) {
        dayNumber = LastDay;
    }
    return DateTime(EpochTicks + dayNumber * TimeSpan::TicksPerDay);
}

} // namespace Brimwell::Core
