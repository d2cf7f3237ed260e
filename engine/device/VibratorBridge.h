#pragma once
// The ten calls through which the game reaches the phone's vibration service, each as the system's own
// method would be called from native code. Objects of the system are opaque handles (0 is null) that
// the caller releases when done. Any call may throw BridgeError, as the system's would; callers decide
// what an error means. A phone build supplies a bridge over the native interface; the desktop has the
// logging stand-in and tests the recording fake. Main thread only.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Brimwell::Engine {

using SystemHandle = std::uint64_t;

class BridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IVibratorBridge {
public:
    virtual ~IVibratorBridge() = default;

    // 1. The activity the game runs in.
    virtual SystemHandle CurrentActivity() = 0;
    // 2. activity.getSystemService(name): the service, or 0 when the system has none of that name.
    virtual SystemHandle GetSystemService(SystemHandle activity, std::string_view name) = 0;
    // 3. A static int field of a class ("SDK_INT" of "android.os.Build$VERSION").
    virtual std::int32_t GetStaticIntField(std::string_view className, std::string_view field) = 0;
    // 4. A class by its name ("android.os.VibrationEffect").
    virtual SystemHandle FindClass(std::string_view className) = 0;
    // 5. effectClass.createOneShot(milliseconds, amplitude 1..255): a new effect.
    virtual SystemHandle CreateOneShot(SystemHandle effectClass, std::int64_t milliseconds, std::int32_t amplitude) = 0;
    // 6. effectClass.createWaveform(timings, amplitudes, repeat): a new effect; repeat -1 plays it once.
    virtual SystemHandle CreateWaveform(SystemHandle effectClass, std::span<const std::int64_t> timings,
                                        std::span<const std::int32_t> amplitudes, std::int32_t repeat) = 0;
    // 7. vibrator.vibrate(effect).
    virtual void VibrateEffect(SystemHandle vibrator, SystemHandle effect) = 0;
    // 8. vibrator.vibrate(milliseconds), at the device's own strength.
    virtual void VibrateFor(SystemHandle vibrator, std::int64_t milliseconds) = 0;
    // 9. vibrator.vibrate(pattern, repeat): off, on, off, on ... in milliseconds; repeat -1 plays it once.
    virtual void VibratePattern(SystemHandle vibrator, std::span<const std::int64_t> pattern, std::int32_t repeat) = 0;
    // 10. Releases a handle one of the calls above returned; 0 is ignored.
    virtual void Release(SystemHandle handle) = 0;
};

}  // namespace Brimwell::Engine
