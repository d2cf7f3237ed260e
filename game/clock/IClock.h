#pragma once
// The only way game logic reads the time, so daily rewards, the streak, save stamps and advertisement
// pacing run the same on the real clock and on a hand-set one. Called on the main thread; the host owns
// the clock and keeps it for the life of the services that read it.
#include "game/clock/DateTime.h"

namespace Brimwell::Core {

class IClock {
public:
    virtual ~IClock() = default;
    // The current instant, kind Utc.
    virtual DateTime UtcNow() const = 0;
    // The current wall-clock time of the device's time zone, kind Local.
    virtual DateTime LocalNow() const = 0;
};

} // namespace Brimwell::Core
