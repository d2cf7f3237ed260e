#include "engine/core/Log.h"
#include "engine/device/DesktopVibratorBridge.h"
#include "engine/device/PlainVibrator.h"
#include "engine/device/RecordingVibratorBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

namespace Brimwell::Engine {
namespace {

using ::testing::ElementsAre;

TEST(DesktopVibratorBridge, AnswersLikeAPhoneAndLogsEachVibration) {
    LogCapture log;
    DesktopVibratorBridge bridge(26);
    const SystemHandle activity = bridge.CurrentActivity();
    EXPECT_NE(bridge.GetSystemService(activity, "vibrator"), 0u);
    // A zero handle means that the service does not exist. The constructor argument 26 comes back
    // as SDK_INT.
    EXPECT_EQ(bridge.GetSystemService(activity, "camera"), 0u);
    EXPECT_EQ(bridge.GetStaticIntField("android.os.Build$VERSION", "SDK_INT"), 26);
    const SystemHandle vibrator = bridge.GetSystemService(activity, "vibrator");
    const SystemHandle effectClass = bridge.FindClass("android.os.VibrationEffect");

    const SystemHandle shot = bridge.CreateOneShot(effectClass, 22, 140);
    bridge.VibrateEffect(vibrator, shot);
    bridge.Release(shot);
    const std::array<std::int64_t, 4> timings{0, 26, 70, 44};
    // Amplitudes pair with timings by index, so the second step is 26 ms at 170.
    const std::array<std::int32_t, 4> amplitudes{0, 170, 0, 255};
    const SystemHandle wave = bridge.CreateWaveform(effectClass, timings, amplitudes, -1);
    bridge.VibrateEffect(vibrator, wave);
    bridge.VibrateFor(vibrator, 12);
    bridge.VibratePattern(vibrator, timings, -1);

    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) lines.push_back(entry.text);
    // Lookups, effect creation and Release add no lines; just the four vibrate calls do. A pattern
    // has no amplitudes, so its steps alternate between off and on, starting with off.
    EXPECT_THAT(lines, ElementsAre("[Vibration] one-shot 22 ms at 140",
                                   "[Vibration] waveform 0 ms at 0, 26 ms at 170, 70 ms at 0, 44 ms at 255",
                                   "[Vibration] 12 ms", "[Vibration] pattern 0 ms off, 26 ms on, 70 ms off, 44 ms on"));
    EXPECT_EQ(log.Count(LogLevel::Info), 4u);
}

TEST(RecordingVibratorBridge, FailsTheNamedCallAsOftenAsTold) {
    RecordingVibratorBridge bridge;
    bridge.failOn = "vibrate";
    // Both kinds of vibrate call draw on this one budget, so the first two throw and the third
    // succeeds.
    bridge.failures = 2;
    EXPECT_THROW(bridge.VibrateFor(RecordingVibratorBridge::Vibrator, 12), BridgeError);
    EXPECT_THROW(bridge.VibrateEffect(RecordingVibratorBridge::Vibrator, RecordingVibratorBridge::Effect), BridgeError);
    EXPECT_NO_THROW(bridge.VibrateFor(RecordingVibratorBridge::Vibrator, 12));
    EXPECT_NO_THROW(bridge.Release(RecordingVibratorBridge::Effect));
    // The calls that threw are recorded as well, so a test can count attempts and not just
    // successes.
    EXPECT_THAT(bridge.Calls(), ElementsAre("vibrate(12)", "vibrate(effect)", "vibrate(12)", "release(effect)"));
}

TEST(SdlRumbleVibrator, WithoutAHapticDeviceDoesNothing) {
    SdlRumbleVibrator rumble;
    // There is nothing to read back: the test passes when neither call throws or crashes,
    // including the second one after the first found no device.
    rumble.Vibrate();
    rumble.Vibrate();
}

}  // namespace
}  // namespace Brimwell::Engine
