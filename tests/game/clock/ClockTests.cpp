/*
 * Checks the time types on which saves and daily features can rest: DateTime as a tick count,
 * CalendarDays as whole local days from 1 January 2000, and the two clocks. One tick is 100 ns,
 * counted from the start of year 1. Ordinary DateTime arithmetic throws when it leaves the range,
 * while the clamped conversions and the manual clock's UTC reading stop at the nearest limit. The
 * system clock test changes the process-wide time zone and puts it back before it compares
 * results.
 */
#include "game/clock/CalendarDays.h"
#include "game/clock/DateTime.h"
#include "game/clock/ManualClock.h"
#include "game/clock/SystemClock.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace Brimwell::Core {
namespace {

TEST(DateTime, CalendarFieldsMatchTheTickCount)
{
    struct Case {
        int year, month, day, hour, minute, second;
        std::int64_t ticks;
    };
    // 29 February 2000 has 59 whole days before it in its year (31 + 28). The last row is the
    // start of the final second, and MaxTicks is that second's last tick, hence 9,999,999 less.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000},
        {2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000},
        {2000, 2, 29, 12, 30, 15, 630'822'816'000'000'000 + (59LL * 86400 + 12 * 3600 + 30 * 60 + 15) * 10'000'000},
        {9999, 12, 31, 23, 59, 59, DateTime::MaxTicks - 9'999'999},
    };
    for (const auto& c : cases) {
        const DateTime t(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(t.Ticks(), c.ticks) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(t.Year(), c.year);
        EXPECT_EQ(t.Month(), c.month);
        EXPECT_EQ(t.Day(), c.day);
    }
}

TEST(DateTime, RefusesWhatCannotBeRepresented)
{
    EXPECT_THROW(DateTime(1999, 2, 29), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 13, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(0, 1, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 1, 1, 24), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(DateTime::MaxTicks) + TimeSpan::FromTicks(1), ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(0) - TimeSpan::FromTicks(1), ArgumentOutOfRangeError);
    // INT64_MIN has no positive counterpart in 64 bits, so subtraction cannot simply negate the
    // span and add it.
    EXPECT_THROW(DateTime(5) - TimeSpan::FromTicks(INT64_MIN), ArgumentOutOfRangeError);
    EXPECT_EQ(DateTime::FromTicksClamped(INT64_MAX).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime::FromTicksClamped(INT64_MIN).Ticks(), 0);
}

TEST(CalendarDays, CountsLocalDatesFromTheEpoch)
{
    struct Case {
        DateTime local;
        std::int32_t day;
    };
    // Day numbers round down, not towards zero: noon on 31 December 1999 is half a day before the
    // epoch and belongs to day -1. For 1 March 2024, 24 years give 8766 days, and January and
    // February add 60, which makes 8826.
    const Case cases[] = {
        {DateTime(2000, 1, 1, 0, 0, 0), 0},
        {DateTime(2000, 1, 1, 23, 59, 59), 0},
        {DateTime(2000, 1, 2, 0, 0, 0), 1},
        {DateTime(1999, 12, 31, 12, 0, 0), -1},
        {DateTime(2024, 3, 1, 8, 0, 0, DateTimeKind::Local), 8826},
        {DateTime(1, 1, 1), -730119},
        {DateTime(DateTime::MaxTicks), 2921939},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalendarDays::DayNumber(c.local), c.day) << c.local.Ticks();
        const DateTime start = CalendarDays::StartOfDay(c.day);
        EXPECT_EQ(start, c.local.Date()) << "the midnight that begins the day";
        EXPECT_EQ(start.Kind(), DateTimeKind::Unspecified);
    }
}

TEST(CalendarDays, StartOfDayClampsDayNumbersFromADamagedSave)
{
    // Taking off the remainder of a day turns the last tick into the last midnight, so even a
    // clamped result is the start of a day, number 2921939.
    EXPECT_EQ(CalendarDays::StartOfDay(2147483647LL + 1).Ticks(), DateTime::MaxTicks - DateTime::MaxTicks % TimeSpan::TicksPerDay);
    EXPECT_EQ(CalendarDays::StartOfDay(INT64_MAX).Ticks(), CalendarDays::StartOfDay(2921939).Ticks());
    EXPECT_EQ(CalendarDays::StartOfDay(INT64_MIN).Ticks(), 0);
    EXPECT_EQ(CalendarDays::StartOfDay(-2147483648LL).Ticks(), 0);
}

TEST(ManualClock, UtcRunsBehindLocalByTheOffset)
{
    const DateTime local(2024, 3, 20, 10, 0, 0);
    // 210 minutes is 3 h 30 min, so 10:00 local is 06:30 UTC. After 20 more hours both readings
    // fall on the next date.
    ManualClock clock(local, TimeSpan::FromMinutes(210));
    EXPECT_EQ(clock.LocalNow(), local);
    EXPECT_EQ(clock.LocalNow().Kind(), DateTimeKind::Local);
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 3, 20, 6, 30, 0));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);

    clock.Advance(TimeSpan::FromHours(20));
    EXPECT_EQ(clock.LocalNow(), DateTime(2024, 3, 21, 6, 0, 0));
    EXPECT_EQ(clock.UtcNow(), DateTime(2024, 3, 21, 2, 30, 0));

    const ManualClock plain(local);
    EXPECT_EQ(plain.UtcNow(), local);

    // 01:00 on the very first day less 14 hours would lie before tick 0. Reading UTC clamps this,
    // but moving the clock itself out of range throws.
    ManualClock edge(DateTime(1, 1, 1, 1, 0, 0), TimeSpan::FromHours(14));
    EXPECT_EQ(edge.UtcNow().Ticks(), 0) << "clamped rather than throwing while reading the clock";
    EXPECT_THROW(edge.Advance(TimeSpan::FromDays(-1)), ArgumentOutOfRangeError);
}

TEST(SystemClock, ReadsTheSystemTimeAndZone)
{
    EXPECT_EQ(SystemClock::TicksFromUnix(0, 0), DateTime(1970, 1, 1).Ticks());
    // The second argument is in microseconds, at 10 ticks each, so 5 becomes 50 ticks.
    EXPECT_EQ(SystemClock::TicksFromUnix(1, 5), DateTime(1970, 1, 1, 0, 0, 1).Ticks() + 50);

    // The value is copied because setenv may invalidate the pointer from getenv. The flag below
    // tells an unset variable from an empty one, which must be restored differently.
    const std::string previous = std::getenv("TZ") != nullptr ? std::getenv("TZ") : "";
    const bool hadZone = std::getenv("TZ") != nullptr;
    // A POSIX zone string needs no zone database: local time is UTC + 03:30, without daylight saving.
    ::setenv("TZ", "<+0330>-03:30", 1);
    ::tzset();
    const SystemClock clock;
    // The two outer readings enclose both clock readings and give the limits for the checks below.
    const auto before = std::chrono::system_clock::now();
    const DateTime utc = clock.UtcNow();
    const DateTime local = clock.LocalNow();
    const auto after = std::chrono::system_clock::now();
    if (hadZone) {
        ::setenv("TZ", previous.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();

    using std::chrono::duration_cast;
    using std::chrono::microseconds;
    const auto ticksOf = [](std::chrono::system_clock::time_point t) {
        return SystemClock::TicksFromUnix(0, duration_cast<microseconds>(t.time_since_epoch()).count());
    };
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_GE(utc.Ticks(), ticksOf(before));
    EXPECT_LE(utc.Ticks(), ticksOf(after));
    const std::int64_t offset = local.Ticks() - utc.Ticks();
    // Local time is read after UTC, so the difference is 3 h 30 min plus the time between the two
    // calls, which cannot exceed the enclosing interval.
    EXPECT_GE(offset, TimeSpan::FromMinutes(210).Ticks);
    EXPECT_LE(offset, TimeSpan::FromMinutes(210).Ticks + (ticksOf(after) - ticksOf(before)));
}

} // namespace
} // namespace Brimwell::Core
