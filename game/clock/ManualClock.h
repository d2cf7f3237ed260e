#pragma once
// A clock that shows whatever it is set to, for running the daily features on a hand-set time.
#include "game/clock/IClock.h"

namespace Brimwell::Core {

class ManualClock final : public IClock {
public:
    // `utcOffset` is how far local time runs ahead of UTC (+03:30 for Tehran).
    explicit ManualClock(DateTime localNow, TimeSpan utcOffset = {});

    DateTime UtcNow() const override;
    DateTime LocalNow() const override;

    void SetLocalNow(DateTime localNow);
    TimeSpan UtcOffset() const { return utcOffset_; }
    void SetUtcOffset(TimeSpan offset) { utcOffset_ = offset; }

    // Moves local time (and so UTC) by `by`; throws ArgumentOutOfRangeError past the ends of time.
    void Advance(TimeSpan by);

private:
    DateTime localNow_;
    TimeSpan utcOffset_;
};

} // namespace Brimwell::Core
