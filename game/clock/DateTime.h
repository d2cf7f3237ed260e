#pragma once
// Instants and durations as counts of 100-nanosecond ticks, the convention of the stored time stamps:
// ticks since 0001-01-01 00:00 in the proleptic Gregorian calendar, valid for the years 1 to 9999.
// A DateTime also says whether it is UTC, local wall-clock time or of no stated kind; comparisons and
// arithmetic look at the ticks only.
#include <compare>
#include <cstdint>

namespace Brimwell::Core {

struct TimeSpan {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    std::int64_t Ticks = 0;

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan{ticks}; }
    static constexpr TimeSpan FromDays(std::int64_t days) { return TimeSpan{days * TicksPerDay}; }
    static constexpr TimeSpan FromHours(std::int64_t hours) { return TimeSpan{hours * TicksPerHour}; }
    static constexpr TimeSpan FromMinutes(std::int64_t minutes) { return TimeSpan{minutes * TicksPerMinute}; }
    static constexpr TimeSpan FromSeconds(std::int64_t seconds) { return TimeSpan{seconds * TicksPerSecond}; }

    constexpr double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
    constexpr TimeSpan operator-() const { return TimeSpan{-Ticks}; }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan{Ticks + other.Ticks}; }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan{Ticks - other.Ticks}; }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    // Throws ArgumentOutOfRangeError("ticks") outside MinTicks..MaxTicks.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // A calendar date and time of day; throws ArgumentOutOfRangeError for a date or time that does not
    // exist (month 13, 30 February, hour 24, a year outside 1..9999).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The nearest representable instant: ticks outside the range are clamped to its ends.
    static DateTime FromTicksClamped(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    // Midnight at the start of this date, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan{ticks_ % TimeSpan::TicksPerDay}; }
    int Year() const;
    int Month() const;
    int Day() const;

    // Throws ArgumentOutOfRangeError when the result leaves the valid range. The kind is kept.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(DateTime other) const { return TimeSpan{ticks_ - other.ticks_}; }

    constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    constexpr auto operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

} // namespace Brimwell::Core
