/*
 * Represents a date and time as one count of ticks from 0001-01-01, checked against MinTicks and
 * MaxTicks when built from ticks or calendar fields. The calendar constructor turns its date into
 * days with DaysFromCivil; Year, Month and Day go back through CivilFromDays, its inverse, so the
 * two must change together. Arithmetic checks the range before adding and keeps the kind.
 */
#include "game/clock/DateTime.h"

#include "core/Errors.h"

namespace Brimwell::Core {

namespace {

constexpr const char* UnrepresentableMessage =
    "The added or subtracted value results in an un-representable DateTime.";

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Expects a month from 1 to 12, since it indexes the table unchecked.
int DaysInMonth(int year, int month)
{
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

// Days from 0001-01-01 to the given date (Howard Hinnant's days-from-civil, shifted to year 1).
std::int64_t DaysFromCivil(int year, int month, int day)
{
    // Years run from March here, so the leap day falls last, and January and February belong to
    // the year before.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    // The fraction gives the days before each month, counted from March: March (0) gives 0, April
    // (1) gives 31, May (2) gives 61.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr std::int64_t DaysFrom0000To0001 = 306; // the count starts at 0000-03-01
    // For 2000-01-01, y is 1999, era 4, yoe 399, doy 306 and doe 146037, so the result is 584388 +
    // 146037 - 306 = 730119.
    return era * 146097 + doe - DaysFrom0000To0001;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil CivilFromDays(std::int64_t daysSince0001)
{
    const std::int64_t z = daysSince0001 + 306;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on the final day of an
    // era: doe 146096 gives 145999 / 365 = 399, where 146000 would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return Civil{year, month, day};
}

} // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind)
{
    if (ticks < MinTicks || ticks > MaxTicks) {
        throw ArgumentOutOfRangeError("ticks");
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind_(kind)
{
    // The month is tested before DaysInMonth runs, which keeps its table index in range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        throw ArgumentOutOfRangeError("day", "Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeError("second", "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    ticks_ = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

DateTime DateTime::FromTicksClamped(std::int64_t ticks, DateTimeKind kind)
{
    // Clamping first means the constructor's range check cannot throw.
    if (ticks < MinTicks) {
        ticks = MinTicks;
    } else if (ticks > MaxTicks) {
        ticks = MaxTicks;
    }
    return DateTime(ticks, kind);
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

int DateTime::Year() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).day; }

DateTime DateTime::operator+(TimeSpan span) const
{
    // Both operands are checked before adding, so the sum itself can never overflow.
    if ((span.Ticks > 0 && span.Ticks > MaxTicks - ticks_) || (span.Ticks < 0 && span.Ticks < MinTicks - ticks_)) {
        throw ArgumentOutOfRangeError("value", UnrepresentableMessage);
    }
    return DateTime(ticks_ + span.Ticks, kind_);
}

DateTime DateTime::operator-(TimeSpan span) const
{
    // The smallest 64-bit value has no positive counterpart, so negating it below would overflow.
    if (span.Ticks == INT64_MIN) {
        throw ArgumentOutOfRangeError("value", UnrepresentableMessage);
    }
    return *this + TimeSpan{-span.Ticks};
}

} // namespace Brimwell::Core
