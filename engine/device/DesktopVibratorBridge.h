#pragma once
// The desktop's stand-in for the phone's vibration service: it answers like a phone with a vibrator at a
// chosen system level (26 unless told otherwise) and writes each vibration asked of it to the log as an
// information line ("[Vibration] one-shot 22 ms at 140"), so a developer sees the haptics without a
// phone. Nothing on the machine vibrates.
#include "engine/device/VibratorBridge.h"

namespace Brimwell::Engine {

class DesktopVibratorBridge final : public IVibratorBridge {
public:
    explicit DesktopVibratorBridge(std::int32_t sdkLevel = 26) : sdkLevel_(sdkLevel) {}

    SystemHandle CurrentActivity() override { return 1; }
    SystemHandle GetSystemService(SystemHandle activity, std::string_view name) override;
    std::int32_t GetStaticIntField(std::string_view className, std::string_view field) override;
    SystemHandle FindClass(std::string_view className) override;
    SystemHandle CreateOneShot(SystemHandle effectClass, std::int64_t milliseconds, std::int32_t amplitude) override;
    SystemHandle CreateWaveform(SystemHandle effectClass, std::span<const std::int64_t> timings,
                                std::span<const std::int32_t> amplitudes, std::int32_t repeat) override;
    void VibrateEffect(SystemHandle vibrator, SystemHandle effect) override;
    void VibrateFor(SystemHandle vibrator, std::int64_t milliseconds) override;
    void VibratePattern(SystemHandle vibrator, std::span<const std::int64_t> pattern, std::int32_t repeat) override;
    void Release(SystemHandle handle) override;

private:
    std::int32_t sdkLevel_;
    std::string pending_;  // the effect made last, logged when it is played
};

}  // namespace Brimwell::Engine
