#pragma once
// Day numbers of local calendar dates, counted from 2000-01-01 (day 0); earlier dates are negative.
// Daily rewards and the streak compare these, so a day starts at local midnight.
#include "game/clock/DateTime.h"

#include <cstdint>

namespace Brimwell::Core {

class CalendarDays {
public:
    CalendarDays() = delete;

    static constexpr std::int64_t EpochTicks = 630'822'816'000'000'000;
    static DateTime Epoch() { return DateTime(EpochTicks); }

    // Whole days from the epoch to the date of `local`; the time of day and the kind are ignored.
    static std::int32_t DayNumber(DateTime local);

    // Midnight starting day `dayNumber`, kind Unspecified. Day numbers come from the save file, so a
    // value beyond year 1 or 9999 gives the first or last representable day instead of failing.
    static DateTime StartOfDay(std::int64_t dayNumber);
};

} // namespace Brimwell::Core
