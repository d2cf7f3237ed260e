/*
 * Turns a pulse into device vibration through one process-wide state. Pulse raises the event, then
 * TryAndroidVibrate sets up the bridge on first use, keeps the handles of the service and the
 * effect class, and sends a one-shot or a waveform. An exception on that path ends in GiveUp,
 * after which later pulses find no vibrator and Pulse turns to the plain vibrator for Strong and
 * Success.
 */
#include "host/Haptics.h"

#include "engine/core/Application.h"
#include "engine/device/DesktopVibratorBridge.h"

namespace Brimwell::Runtime {

namespace {

using Engine::SystemHandle;

struct HapticsState {
    std::shared_ptr<Engine::IVibratorBridge> bridge;
    bool bridgeChosen = false;
    std::shared_ptr<Engine::IPlainVibrator> plain;
    SystemHandle vibrator = 0;
    SystemHandle vibrationEffect = 0;
    bool initialized = false;
    bool supportsAmplitude = false;
    Brimwell::Event<HapticStrength> requested;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

Engine::IVibratorBridge* Bridge() {
    HapticsState& s = State();
    if (!s.bridgeChosen) {
        // Set for a null result too, so the choice is made once; outside a development build the
        // bridge stays null until UseBridge supplies one.
        s.bridgeChosen = true;
        if (Engine::Application::IsDevelopmentBuild()) s.bridge = std::make_shared<Engine::DesktopVibratorBridge>();
    }
    return s.bridge.get();
}

// Releases a handle while giving the service up; the bridge is already failing, so its errors are moot.
void ReleaseQuietly(Engine::IVibratorBridge& bridge, SystemHandle handle) noexcept {
    try {
        bridge.Release(handle);
    } catch (...) {
    }
}

// Runs inside catch blocks, so it must not throw. It leaves initialized true: with the vibrator
// handle at 0, later pulses stop at the check in TryAndroidVibrate instead of repeating the
// set-up.
void GiveUp(Engine::IVibratorBridge* bridge, SystemHandle pending) noexcept {
    HapticsState& s = State();
    if (bridge != nullptr) {
        if (pending != 0) ReleaseQuietly(*bridge, pending);
        if (s.vibrationEffect != 0) ReleaseQuietly(*bridge, s.vibrationEffect);
        if (s.vibrator != 0) ReleaseQuietly(*bridge, s.vibrator);
    }
    s.vibrator = 0;
    s.vibrationEffect = 0;
}

}  // namespace

Haptics::OneShot Haptics::OneShotFor(HapticStrength strength) noexcept {
    switch (strength) {
        case HapticStrength::Light: return {12, 60};
        case HapticStrength::Medium: return {22, 140};
        default: return {40, 255};
    }
}

Brimwell::Event<HapticStrength>& Haptics::Requested() { return State().requested; }

void Haptics::UseBridge(std::shared_ptr<Engine::IVibratorBridge> bridge) {
    HapticsState& s = State();
    s.bridge = std::move(bridge);
    // Marks even a null bridge as chosen, otherwise Bridge() would install the desktop one in a
    // development build.
    s.bridgeChosen = true;
    s.vibrator = 0;
    s.vibrationEffect = 0;
    s.initialized = false;
    s.supportsAmplitude = false;
}

void Haptics::UsePlainVibrator(std::shared_ptr<Engine::IPlainVibrator> vibrator) { State().plain = std::move(vibrator); }

void Haptics::Pulse(HapticStrength strength) {
    if (strength == HapticStrength::None) return;
    Requested().Raise(strength);
    const bool ok = TryAndroidVibrate(strength);
    if (!ok && (strength == HapticStrength::Strong || strength == HapticStrength::Success)) {
        HapticsState& s = State();
        if (!s.plain) s.plain = std::make_shared<Engine::SdlRumbleVibrator>();
        s.plain->Vibrate();
    }
}

bool Haptics::TryAndroidVibrate(HapticStrength strength) {
    HapticsState& s = State();
    Engine::IVibratorBridge* bridge = Bridge();
    // The handle this call still has to release, so the catch blocks can pass it to GiveUp; 0
    // means none.
    SystemHandle pending = 0;
    if (!s.initialized) {
        // Set before the attempt, so a set-up that fails or finds no bridge is not tried again.
        s.initialized = true;
        if (bridge == nullptr) return false;
        try {
            pending = bridge->CurrentActivity();
            s.vibrator = bridge->GetSystemService(pending, "vibrator");
            s.supportsAmplitude = bridge->GetStaticIntField("android.os.Build$VERSION", "SDK_INT") > 25;
            if (s.supportsAmplitude) s.vibrationEffect = bridge->FindClass("android.os.VibrationEffect");
            const SystemHandle activity = pending;
            // Cleared before Release: if Release throws, GiveUp would otherwise release the same
            // handle a second time.
            pending = 0;
            bridge->Release(activity);
        } catch (...) {
            GiveUp(bridge, pending);
            return false;
        }
    }
    if (s.vibrator == 0 || bridge == nullptr) return false;
    try {
        if (strength == HapticStrength::Success) {
            if (s.supportsAmplitude) {
                // The timings alternate off and on: no wait, 26 ms at 170, a 70 ms pause, 44 ms at
                // 255, 140 ms in all; -1 plays them once.
                pending = bridge->CreateWaveform(s.vibrationEffect, SuccessTimings, SuccessAmplitudes, -1);
                bridge->VibrateEffect(s.vibrator, pending);
                const SystemHandle effect = pending;
                pending = 0;
                bridge->Release(effect);
            } else {
                bridge->VibratePattern(s.vibrator, SuccessTimings, -1);
            }
        } else {
            const OneShot shot = OneShotFor(strength);
            if (s.supportsAmplitude) {
                pending = bridge->CreateOneShot(s.vibrationEffect, shot.milliseconds, shot.amplitude);
                bridge->VibrateEffect(s.vibrator, pending);
                const SystemHandle effect = pending;
                pending = 0;
                bridge->Release(effect);
            } else {
                // Without amplitude control only the length counts: Light is 12 ms here and its 60
                // is unused.
                bridge->VibrateFor(s.vibrator, shot.milliseconds);
            }
        }
        return true;
    } catch (...) {
        GiveUp(bridge, pending);
        return false;
    }
}

}  // namespace Brimwell::Runtime
