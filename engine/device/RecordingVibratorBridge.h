#pragma once
// A vibrator bridge for tests: plays a phone of a chosen system level, with or without the vibration
// service, writes every call it receives as one text line ("createOneShot(22, 140)", "vibrate(effect)",
// "release(effect)") and throws BridgeError from the call a test names.
#include <string>
#include <vector>

#include "engine/device/VibratorBridge.h"

namespace Brimwell::Engine {

class RecordingVibratorBridge final : public IVibratorBridge {
public:
    // Handles this bridge gives out, so a test can tell them apart in the lines.
    static constexpr SystemHandle Activity = 1;
    static constexpr SystemHandle Vibrator = 2;
    static constexpr SystemHandle EffectClass = 3;
    static constexpr SystemHandle Effect = 4;

    std::int32_t sdkLevel = 26;
    bool hasVibrator = true;
    // The call (by the name its line starts with, e.g. "createOneShot") that throws; empty for none.
    std::string failOn;
    // Throw only on this many matching calls (then behave again); negative throws every time.
    int failures = 1;

    const std::vector<std::string>& Calls() const noexcept { return calls_; }
    void ClearCalls() { calls_.clear(); }

    SystemHandle CurrentActivity() override;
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
    void Record(std::string line);

    std::vector<std::string> calls_;
};

}  // namespace Brimwell::Engine
