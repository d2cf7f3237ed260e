#pragma once
// The game's vibration output. Pulse tells any listener, then asks the phone's vibration service
// through the vibrator bridge: a short one-shot for Light, Medium and Strong, a two-beat waveform for
// Success, with amplitudes from system level 26 on. When the service cannot be reached, only Strong and
// Success fall back to the device's plain buzz; Light and Medium are dropped.
//
// The bridge is set up on the first pulse and never again: after any bridge error the service is
// given up for the life of the process (or until another bridge is installed), and no error ever
// leaves Pulse or reaches the log. Without a bridge (the desktop outside development builds) the
// service counts as absent. Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "core/Event.h"
#include "engine/device/PlainVibrator.h"
#include "engine/device/VibratorBridge.h"
#include "host/HapticStrength.h"

namespace Brimwell::Runtime {

class Haptics {
public:
    // The Success waveform: off, on, off, on (milliseconds) and the amplitude of each segment (0 = off).
    static constexpr std::array<std::int64_t, 4> SuccessTimings{0, 26, 70, 44};
    static constexpr std::array<std::int32_t, 4> SuccessAmplitudes{0, 170, 0, 255};

    // The one-shot of a strength: Light 12 ms at 60, Medium 22 ms at 140, anything else but Success
    // 40 ms at 255.
    struct OneShot {
        std::int64_t milliseconds;
        std::int32_t amplitude;
    };
    static OneShot OneShotFor(HapticStrength strength) noexcept;

    static void Pulse(HapticStrength strength);

    // Raised for every pulse other than None, before the device is asked (a hook for development tools).
    static Brimwell::Event<HapticStrength>& Requested();

    // Installs the bridge to the vibration service (null: none) and forgets the set-up, which runs
    // again on the next pulse.
    static void UseBridge(std::shared_ptr<Engine::IVibratorBridge> bridge);
    // Installs the plain buzz of the fallback (null: the SDL rumble).
    static void UsePlainVibrator(std::shared_ptr<Engine::IPlainVibrator> vibrator);

private:
    // True when the vibration service accepted the request.
    static bool TryAndroidVibrate(HapticStrength strength);
};

}  // namespace Brimwell::Runtime
