/*
 * Drives a scene by hand, with the caller choosing the length of each frame.
 */
#include "engine/core/FrameStepper.h"

namespace Brimwell::Engine {

FrameStepper::FrameStepper(Scene& scene, double step)
    : scene_(scene), step_(step), clock_(std::make_shared<ManualFrameClock>()) {
    Time::UseClock(clock_);
}

void FrameStepper::Step(int frames) {
    for (int i = 0; i < frames; ++i) StepBy(step_);
}

void FrameStepper::StepBy(double seconds) {
    // Moved before BeginFrame, so this frame already sees the added time.
    clock_->Advance(seconds);
    Time::BeginFrame();
    scene_.RunFrame();
    scene_.CollectDestroyed();
}

}  // namespace Brimwell::Engine
