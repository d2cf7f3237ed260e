#pragma once
// Frame time, read from a frame clock. The app loop calls BeginFrame once at the top of every frame;
// the values then stay constant for the whole frame. All of it is unscaled: the game has no time scale.
// Main thread only.
#include <cstdint>
#include <memory>

namespace Brimwell::Engine {

// A source of monotonic seconds.
class IFrameClock {
public:
    virtual ~IFrameClock() = default;
    virtual double Now() const = 0;
};

// Real time (std::chrono::steady_clock).
class SteadyFrameClock final : public IFrameClock {
public:
    double Now() const override;
};

// Time that moves only when told to: fixed steps for tests and headless runs.
class ManualFrameClock final : public IFrameClock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

class Time {
public:
    // Installs a clock and restarts the time since start-up from its current reading. Without a call
    // the steady clock is used from the first BeginFrame.
    static void UseClock(std::shared_ptr<IFrameClock> clock);
    static IFrameClock& Clock();

    // Reads the clock: the frame delta is the time since the previous frame (since start-up for the first).
    static void BeginFrame();

    // Seconds the last frame took, in single precision.
    static float UnscaledDeltaTime() noexcept;
    // Seconds from start-up to the beginning of this frame.
    static float UnscaledTime() noexcept;
    static double UnscaledTimePrecise() noexcept;
    // Frames begun since the clock was installed.
    static std::uint64_t FrameCount() noexcept;
};

}  // namespace Brimwell::Engine
