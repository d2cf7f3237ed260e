/*
 * Answers vibration requests by logging them as text. Creating an effect stores its description in
 * pending_, VibrateEffect logs that text, and releasing the effect handle clears it. Effects share
 * one handle and one text, so a new effect replaces the previous one, and an effect has to be
 * played before it is released.
 */
#include "engine/device/DesktopVibratorBridge.h"

#include "engine/core/Log.h"

namespace Brimwell::Engine {

namespace {

constexpr SystemHandle VibratorHandle = 2;
constexpr SystemHandle EffectClassHandle = 3;
constexpr SystemHandle EffectHandle = 4;

// With amplitudes, {10, 20} and {50, 0} give "10 ms at 50, 20 ms at 0"; a timing without a
// matching amplitude shows only its duration. With no amplitudes the entries alternate, starting
// with off: {0, 30} gives "0 ms off, 30 ms on".
std::string Segments(std::span<const std::int64_t> timings, std::span<const std::int32_t> amplitudes) {
    std::string text;
    for (std::size_t i = 0; i < timings.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(timings[i]) + " ms";
        if (!amplitudes.empty()) text += i < amplitudes.size() ? " at " + std::to_string(amplitudes[i]) : "";
        else text += i % 2 == 0 ? " off" : " on";
    }
    return text;
}

}  // namespace

SystemHandle DesktopVibratorBridge::GetSystemService(SystemHandle, std::string_view name) {
    return name == "vibrator" ? VibratorHandle : 0;
}

std::int32_t DesktopVibratorBridge::GetStaticIntField(std::string_view, std::string_view) { return sdkLevel_; }

SystemHandle DesktopVibratorBridge::FindClass(std::string_view) { return EffectClassHandle; }

SystemHandle DesktopVibratorBridge::CreateOneShot(SystemHandle, std::int64_t milliseconds, std::int32_t amplitude) {
    pending_ = "one-shot " + std::to_string(milliseconds) + " ms at " + std::to_string(amplitude);
    return EffectHandle;
}

SystemHandle DesktopVibratorBridge::CreateWaveform(SystemHandle, std::span<const std::int64_t> timings,
                                                   std::span<const std::int32_t> amplitudes, std::int32_t) {
    pending_ = "waveform " + Segments(timings, amplitudes);
    return EffectHandle;
}

void DesktopVibratorBridge::VibrateEffect(SystemHandle, SystemHandle) { Log::Info("[Vibration] " + pending_); }

void DesktopVibratorBridge::VibrateFor(SystemHandle, std::int64_t milliseconds) {
    Log::Info("[Vibration] " + std::to_string(milliseconds) + " ms");
}

void DesktopVibratorBridge::VibratePattern(SystemHandle, std::span<const std::int64_t> pattern, std::int32_t) {
    Log::Info("[Vibration] pattern " + Segments(pattern, {}));
}

void DesktopVibratorBridge::Release(SystemHandle handle) {
    // The other handles have no state behind them, so releasing one changes nothing.
    if (handle == EffectHandle) pending_.clear();
}

}  // namespace Brimwell::Engine
