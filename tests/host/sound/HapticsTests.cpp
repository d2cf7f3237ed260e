/*
 * Pulses a static haptics front end and checks what reaches the device. A recording bridge logs
 * every service call as text, a plain vibrator counts fallback buzzes, and a subscriber notes the
 * strengths that were announced. The first pulse looks up the vibrator service and the API level,
 * and later pulses reuse the result, so the order of pulses within a test matters. Settings on the
 * bridge such as the level or a forced failure must be made before the pulse that should meet
 * them.
 */
#include "host/Haptics.h"

#include "engine/device/RecordingVibratorBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Brimwell::Runtime {
namespace {

using ::testing::ElementsAre;

// Stands in for the fallback used when the service is absent or has failed. It has no strength or
// duration, so a count is all there is to check.
struct CountingVibrator final : Engine::IPlainVibrator {
    int buzzes = 0;
    void Vibrate() override { ++buzzes; }
};

// Haptics is reached through static calls, so the fixture installs its doubles before each test
// and takes them out afterwards. Tests that expect the set-up calls rely on a newly installed
// bridge starting that set-up afresh.
class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() {
        Haptics::UseBridge(bridge);
        Haptics::UsePlainVibrator(plain);
        // The handler captures this, so it must be removed before the fixture's members go away.
        // The destructor does that first.
        handle = Haptics::Requested().Add([this](HapticStrength s) { requested.push_back(s); });
    }
    ~HapticsTest() override {
        Haptics::Requested().Remove(handle);
        Haptics::UseBridge(nullptr);
        Haptics::UsePlainVibrator(nullptr);
    }
    // The calls of the pulse after the one-time set-up.
    std::vector<std::string> Pulse(HapticStrength strength) {
        Haptics::Pulse(strength);
        // Plain auto makes a copy, so the returned list is unaffected by the clearing on the next
        // line.
        auto calls = bridge->Calls();
        bridge->ClearCalls();
        return calls;
    }
    // Spends the one-time set-up on a Light pulse, then forgets its calls and its event, so that a
    // test's own counts start at zero. Light never reaches the plain vibrator, hence buzzes needs
    // no reset.
    void SetUpBridge() {
        Haptics::Pulse(HapticStrength::Light);
        bridge->ClearCalls();
        requested.clear();
    }

    // Shared with Haptics, so a test can still change sdkLevel, hasVibrator or failOn after the
    // constructor has handed the bridge over.
    std::shared_ptr<Engine::RecordingVibratorBridge> bridge = std::make_shared<Engine::RecordingVibratorBridge>();
    std::shared_ptr<CountingVibrator> plain = std::make_shared<CountingVibrator>();
    std::vector<HapticStrength> requested;
    Brimwell::Event<HapticStrength>::Handle handle = 0;
};

TEST_F(HapticsTest, SetsUpOnceAndReleasesTheActivity) {
    // The activity is needed just for the look-ups and is released before the first effect is
    // made. No release of the vibrator appears, because it is kept for later pulses.
    EXPECT_THAT(Pulse(HapticStrength::Medium),
                ElementsAre("currentActivity()", "getSystemService(activity, vibrator)",
                            "getStaticIntField(android.os.Build$VERSION, SDK_INT)",
                            "findClass(android.os.VibrationEffect)", "release(activity)", "createOneShot(22, 140)",
                            "vibrate(effect)", "release(effect)"));
    // The second pulse goes straight to the effect: the three calls left are the ones made per
    // pulse.
    EXPECT_THAT(Pulse(HapticStrength::Medium), ElementsAre("createOneShot(22, 140)", "vibrate(effect)", "release(effect)"));
}

TEST_F(HapticsTest, OneShotsAndTheSuccessWaveformWithAmplitudes) {
    SetUpBridge();
    EXPECT_THAT(Pulse(HapticStrength::Light), ElementsAre("createOneShot(12, 60)", "vibrate(effect)", "release(effect)"));
    EXPECT_THAT(Pulse(HapticStrength::Strong), ElementsAre("createOneShot(40, 255)", "vibrate(effect)", "release(effect)"));
    // A value outside the enum is played like Strong.
    EXPECT_THAT(Pulse(static_cast<HapticStrength>(9)),
                ElementsAre("createOneShot(40, 255)", "vibrate(effect)", "release(effect)"));
    // The waveform pairs times with amplitudes: no wait, 26 ms at 170, a 70 ms pause at 0, then 44
    // ms at 255. The final -1 means that it does not repeat.
    EXPECT_THAT(Pulse(HapticStrength::Success), ElementsAre("createWaveform([0, 26, 70, 44], [0, 170, 0, 255], -1)",
                                                            "vibrate(effect)", "release(effect)"));
    EXPECT_EQ(plain->buzzes, 0);
}

TEST_F(HapticsTest, BelowLevelTwentySixTheOldCallsAtTheDevicesStrength) {
    // Set before the first pulse, since the level is read once during set-up. VibrationEffect
    // exists from level 26 on, so below that the class is not looked up and the vibrate calls
    // carry times without amplitudes.
    bridge->sdkLevel = 25;
    EXPECT_THAT(Pulse(HapticStrength::Light),
                ElementsAre("currentActivity()", "getSystemService(activity, vibrator)",
                            "getStaticIntField(android.os.Build$VERSION, SDK_INT)", "release(activity)", "vibrate(12)"));
    EXPECT_THAT(Pulse(HapticStrength::Success), ElementsAre("vibrate([0, 26, 70, 44], -1)"));
}

TEST_F(HapticsTest, NoneRaisesAndCallsNothing) {
    Haptics::Pulse(HapticStrength::None);
    EXPECT_TRUE(requested.empty());
    EXPECT_TRUE(bridge->Calls().empty());
    EXPECT_EQ(plain->buzzes, 0);
    // The Strong pulse proves that the subscriber was connected all along, so the empty list above
    // really comes from None.
    Haptics::Pulse(HapticStrength::Strong);
    EXPECT_EQ(requested, std::vector<HapticStrength>{HapticStrength::Strong});
}

TEST_F(HapticsTest, WithoutTheServiceOnlyStrongAndSuccessBuzzEveryTime) {
    bridge->hasVibrator = false;
    for (int round = 0; round < 3; ++round) {
        for (const auto s : {HapticStrength::Light, HapticStrength::Medium, HapticStrength::Strong, HapticStrength::Success})
            Haptics::Pulse(s);
    }
    // Three rounds with one buzz each for Strong and Success make 6. Light and Medium are dropped,
    // as a plain buzz cannot be made weaker.
    EXPECT_EQ(plain->buzzes, 6);
    // The event is raised for all four strengths in each of the three rounds, whether or not the
    // device buzzes.
    EXPECT_EQ(requested.size(), 12u);
}

TEST_F(HapticsTest, OneBridgeErrorGivesTheServiceUpForGood) {
    SetUpBridge();
    bridge->failOn = "vibrate";
    Haptics::Pulse(HapticStrength::Medium);
    EXPECT_EQ(plain->buzzes, 0) << "Medium is dropped";
    // The bridge works again from here on, so the silence checked below can come just from Haptics
    // having given the service up.
    bridge->failOn.clear();
    bridge->ClearCalls();

    for (int i = 0; i < 3; ++i) {
        Haptics::Pulse(HapticStrength::Light);
        Haptics::Pulse(HapticStrength::Strong);
    }
    EXPECT_TRUE(bridge->Calls().empty()) << "never set up again";
    EXPECT_EQ(plain->buzzes, 3);
    // One Medium plus three rounds of Light and Strong give 7. The Light pulse of SetUpBridge was
    // cleared.
    EXPECT_EQ(requested.size(), 7u);
}

TEST_F(HapticsTest, AnErrorDuringSetUpIsNeverRetried) {
    bridge->failOn = "getStaticIntField";
    Haptics::Pulse(HapticStrength::Light);
    // The error strikes after both the activity and the vibrator were obtained, so both must be
    // released on the way out.
    EXPECT_THAT(bridge->Calls(), ElementsAre("currentActivity()", "getSystemService(activity, vibrator)",
                                             "getStaticIntField(android.os.Build$VERSION, SDK_INT)",
                                             "release(activity)", "release(vibrator)"));
    bridge->ClearCalls();
    Haptics::Pulse(HapticStrength::Success);
    EXPECT_TRUE(bridge->Calls().empty());
    EXPECT_EQ(plain->buzzes, 1);
}

TEST_F(HapticsTest, WithoutABridgeTheServiceCountsAsAbsent) {
    Haptics::UseBridge(nullptr);
    Haptics::Pulse(HapticStrength::Medium);
    Haptics::Pulse(HapticStrength::Success);
    // Medium is dropped and Success buzzes, the same split as with a bridge that has no vibrator.
    EXPECT_EQ(plain->buzzes, 1);
}

}  // namespace
}  // namespace Brimwell::Runtime
