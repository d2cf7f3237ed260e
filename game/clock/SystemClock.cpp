#include "game/clock/SystemClock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace Brimwell::Core {

namespace {

struct UnixNow {
    std::int64_t seconds;
    std::int64_t microseconds;
};

UnixNow ReadUnixNow()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    std::int64_t seconds = sinceEpoch / 1'000'000;
    std::int64_t micros = sinceEpoch % 1'000'000;
    if (micros < 0) {
        micros += 1'000'000;
        --seconds;
    }
    return UnixNow{seconds, micros};
}

// The device's offset from UTC at `seconds`, from the C library's local time. The C++20 time-zone
// database is not available on every phone's standard library, so it is not used.
std::int64_t LocalOffsetSeconds(std::int64_t seconds)
{
    // std::localtime shares one buffer per process; the lock keeps two clocks from tearing it.
    static std::mutex lock;
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    {
        const std::lock_guard<std::mutex> guard(lock);
        const std::tm* converted = std::localtime(&when);
        if (converted == nullptr) {
            return 0;
        }
        local = *converted;
    }
    // Local calendar fields read back as if they were UTC give the offset, without timegm().
    const std::int64_t y = static_cast<std::int64_t>(local.tm_year) + 1900 - (local.tm_mon < 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (local.tm_mon + 10) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + local.tm_mday - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = era * 146097 + doe - 719468;
    const std::int64_t localAsUtc =
        days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return localAsUtc - seconds;
}

} // namespace

DateTime SystemClock::UtcNow() const
{
    const UnixNow now = ReadUnixNow();
    return DateTime::FromTicksClamped(TicksFromUnix(now.seconds, now.microseconds), DateTimeKind::Utc);
}

DateTime SystemClock::LocalNow() const
{
    const UnixNow now = ReadUnixNow();
    const std::int64_t offset = LocalOffsetSeconds(now.seconds);
    return DateTime::FromTicksClamped(TicksFromUnix(now.seconds + offset, now.microseconds), DateTimeKind::Local);
}

} // namespace Brimwell::Core
