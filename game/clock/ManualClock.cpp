#include "game/clock/ManualClock.h"

namespace Brimwell::Core {

ManualClock::ManualClock(DateTime localNow, TimeSpan utcOffset) : utcOffset_(utcOffset) { SetLocalNow(localNow); }

DateTime ManualClock::UtcNow() const
{
    // Clamped, so an extreme hand-set value near the ends of time cannot make reading the clock throw.
    const std::int64_t local = localNow_.Ticks();
    const std::int64_t offset = utcOffset_.Ticks;
    std::int64_t utc;
    if (offset > 0) {
        utc = local < DateTime::MinTicks + offset ? DateTime::MinTicks : local - offset;
    } else {
        utc = local > DateTime::MaxTicks + offset ? DateTime::MaxTicks : local - offset;
    }
    return DateTime::FromTicksClamped(utc, DateTimeKind::Utc);
}

DateTime ManualClock::LocalNow() const { return localNow_; }

void ManualClock::SetLocalNow(DateTime localNow) { localNow_ = DateTime(localNow.Ticks(), DateTimeKind::Local); }

void ManualClock::Advance(TimeSpan by) { SetLocalNow(localNow_ + by); }

} // namespace Brimwell::Core
