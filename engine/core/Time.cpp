/*
 * Turns readings of the installed clock into per-frame values held in one shared state. BeginFrame
 * takes a single reading and the getters answer from it, so they agree with each other within a
 * frame.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace Brimwell::Engine {

namespace {

struct TimeState {
    std::shared_ptr<IFrameClock> clock;
    double start = 0;
    double last = 0;
    double now = 0;
    float delta = 0;
    std::uint64_t frames = 0;
};

TimeState& State() {
    static TimeState state;
    return state;
}

void EnsureClock() {
    TimeState& s = State();
    if (!s.clock) Time::UseClock(std::make_shared<SteadyFrameClock>());
}

}  // namespace

double SteadyFrameClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Time::UseClock(std::shared_ptr<IFrameClock> clock) {
    TimeState& s = State();
    s.clock = clock ? std::move(clock) : std::make_shared<SteadyFrameClock>();
    // One reading serves all three, so the elapsed time and the next delta count from the same
    // instant.
    s.start = s.last = s.now = s.clock->Now();
    s.delta = 0;
    s.frames = 0;
}

IFrameClock& Time::Clock() {
    EnsureClock();
    return *State().clock;
}

void Time::BeginFrame() {
    EnsureClock();
    TimeState& s = State();
    s.now = s.clock->Now();
    // Subtracted in double before narrowing: 100000.016 - 100000 keeps its 0.016, where float
    // readings would give 0.015625.
    s.delta = static_cast<float>(s.now - s.last);
    s.last = s.now;
    ++s.frames;
}

float Time::UnscaledDeltaTime() noexcept { return State().delta; }
float Time::UnscaledTime() noexcept { return static_cast<float>(State().now - State().start); }
double Time::UnscaledTimePrecise() noexcept { return State().now - State().start; }
std::uint64_t Time::FrameCount() noexcept { return State().frames; }

}  // namespace Brimwell::Engine
