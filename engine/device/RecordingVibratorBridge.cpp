/*
 * Turns each bridge call into a line of text and answers with fixed handles, so a caller's whole
 * conversation with the vibration service can be compared as strings. Every call goes through
 * Record before it returns a value. That makes Record the one place where a chosen call can fail,
 * and a call that fails still leaves its line behind.
 */
#include "engine/device/RecordingVibratorBridge.h"

namespace Brimwell::Engine {

namespace {

// Gives the fixed handles readable names in the lines; a handle this bridge never gave out appears
// as its number.
std::string Name(SystemHandle handle) {
    switch (handle) {
        case 0: return "null";
        case RecordingVibratorBridge::Activity: return "activity";
        case RecordingVibratorBridge::Vibrator: return "vibrator";
        case RecordingVibratorBridge::EffectClass: return "effectClass";
        case RecordingVibratorBridge::Effect: return "effect";
        default: return std::to_string(handle);
    }
}

// Writes the values in brackets, so 0, 22, 40 becomes "[0, 22, 40]" and an empty span "[]".
template <typename T>
std::string List(std::span<const T> values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(values[i]);
    }
    return text + "]";
}

}  // namespace

// The opening bracket is part of the match, so failOn must be the whole call name: "vibrate"
// matches all three vibrate forms, while "create" matches nothing. The match is worked out before
// the line is moved into calls_, since line is not usable afterwards.
void RecordingVibratorBridge::Record(std::string line) {
    const bool matches = !failOn.empty() && line.rfind(failOn + "(", 0) == 0;
    calls_.push_back(std::move(line));
    // With failures at 2, two matching calls throw and the third succeeds at 0; a negative count
    // is never lowered, so it never runs out.
    if (matches && failures != 0) {
        if (failures > 0) --failures;
        throw BridgeError("the bridge refused " + calls_.back());
    }
}

SystemHandle RecordingVibratorBridge::CurrentActivity() {
    Record("currentActivity()");
    return Activity;
}

// Only the name "vibrator" finds a service; another name, or hasVibrator being false, gives the
// null handle.
SystemHandle RecordingVibratorBridge::GetSystemService(SystemHandle activity, std::string_view name) {
    Record("getSystemService(" + Name(activity) + ", " + std::string(name) + ")");
    return hasVibrator && name == "vibrator" ? Vibrator : 0;
}

// Answers sdkLevel whichever class and field are asked for; the line shows what was requested.
std::int32_t RecordingVibratorBridge::GetStaticIntField(std::string_view className, std::string_view field) {
    Record("getStaticIntField(" + std::string(className) + ", " + std::string(field) + ")");
    return sdkLevel;
}

SystemHandle RecordingVibratorBridge::FindClass(std::string_view className) {
    Record("findClass(" + std::string(className) + ")");
    return EffectClass;
}

SystemHandle RecordingVibratorBridge::CreateOneShot(SystemHandle effectClass, std::int64_t milliseconds,
                                                    std::int32_t amplitude) {
    Record("createOneShot(" + std::to_string(milliseconds) + ", " + std::to_string(amplitude) + ")");
    (void)effectClass;
    return Effect;
}

SystemHandle RecordingVibratorBridge::CreateWaveform(SystemHandle effectClass, std::span<const std::int64_t> timings,
                                                     std::span<const std::int32_t> amplitudes, std::int32_t repeat) {
    Record("createWaveform(" + List(timings) + ", " + List(amplitudes) + ", " + std::to_string(repeat) + ")");
    (void)effectClass;
    return Effect;
}

void RecordingVibratorBridge::VibrateEffect(SystemHandle vibrator, SystemHandle effect) {
    (void)vibrator;
    Record("vibrate(" + Name(effect) + ")");
}

void RecordingVibratorBridge::VibrateFor(SystemHandle vibrator, std::int64_t milliseconds) {
    (void)vibrator;
    Record("vibrate(" + std::to_string(milliseconds) + ")");
}

void RecordingVibratorBridge::VibratePattern(SystemHandle vibrator, std::span<const std::int64_t> pattern,
                                             std::int32_t repeat) {
    (void)vibrator;
    Record("vibrate(" + List(pattern) + ", " + std::to_string(repeat) + ")");
}

void RecordingVibratorBridge::Release(SystemHandle handle) { Record("release(" + Name(handle) + ")"); }

}  // namespace Brimwell::Engine
