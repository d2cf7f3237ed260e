#pragma once
// Runs whole frames of a scene on fixed time steps, without window, input or drawing: for tests and
// tools of the logic above the engine. Installs its own manual clock into Time when constructed.
#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Brimwell::Engine {

class FrameStepper {
public:
    explicit FrameStepper(Scene& scene, double step = 1.0 / 60.0);

    // Advances the clock by the step, then runs one frame and frees what it destroyed; n times.
    void Step(int frames = 1);
    // Same with one frame of a different length.
    void StepBy(double seconds);
    double StepSeconds() const noexcept { return step_; }
    ManualFrameClock& Clock() noexcept { return *clock_; }

private:
    Scene& scene_;
    double step_;
    std::shared_ptr<ManualFrameClock> clock_;
};

}  // namespace Brimwell::Engine
