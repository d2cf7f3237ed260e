#pragma once
// The operating system's clock and time zone. Stateless.
#include "game/clock/IClock.h"

namespace Brimwell::Core {

class SystemClock final : public IClock {
public:
    // Unix time at microsecond resolution, as ticks.
    DateTime UtcNow() const override;
    // UTC shifted by the device's time zone offset for that instant (daylight saving included).
    DateTime LocalNow() const override;

    // The seconds and microseconds since 1970-01-01 UTC as a tick count.
    static constexpr std::int64_t TicksFromUnix(std::int64_t seconds, std::int64_t microseconds)
    {
        return seconds * TimeSpan::TicksPerSecond + microseconds * 10 + UnixEpochTicks;
    }
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
};

} // namespace Brimwell::Core
