#pragma once
// The device's plain vibration: one fixed short buzz, no strength, no pattern; the fallback when the
// vibration service cannot be reached. On the desktop it is a rumble of the first haptic device SDL
// finds (a game pad), and nothing at all when there is none. Main thread only.
#include <memory>

namespace Brimwell::Engine {

class IPlainVibrator {
public:
    virtual ~IPlainVibrator() = default;
    virtual void Vibrate() = 0;
};

class SdlRumbleVibrator final : public IPlainVibrator {
public:
    static constexpr float Strength = 0.75f;
    static constexpr unsigned Milliseconds = 60;

    SdlRumbleVibrator() = default;
    ~SdlRumbleVibrator() override;
    SdlRumbleVibrator(const SdlRumbleVibrator&) = delete;
    SdlRumbleVibrator& operator=(const SdlRumbleVibrator&) = delete;

    // Looks for the haptic device on the first call only; later calls reuse what it found.
    void Vibrate() override;

private:
    bool looked_ = false;
    bool subsystem_ = false;
    void* haptic_ = nullptr;  // SDL_Haptic, kept opaque so this header needs no SDL
};

}  // namespace Brimwell::Engine
