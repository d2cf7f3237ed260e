#pragma once
// The two basic frame routines every animation is made of: a timed sweep of a value from 0 to 1 through
// an easing curve, and a timed wait. Start them on the component that owns the animation
// (Component::StartRoutine) or await them inside another routine. Time is the engine's unscaled frame
// time, accumulated in single precision.
//
// A stopped routine stays where it was: no final step is made, so the owner puts the animated value
// into its end state itself when it needs one.
#include <functional>

#include "engine/core/Routine.h"

namespace Brimwell::View {

struct Tween {
    using EaseFunction = std::function<float(float)>;
    using StepFunction = std::function<void(float)>;

    // First advance: step(ease(0)), or just step(1) and finish when duration <= 0 (the curve is not
    // called then). Each later advance adds the frame time; while below duration it makes
    // step(ease(time / duration)), otherwise step(1) exactly and finishes. A missing step, or a missing
    // ease when one is needed, raises ArgumentNullError from the first advance.
    static Engine::Routine Run(float duration, EaseFunction ease, StepFunction step);

    // Finishes on its first advance when seconds <= 0; otherwise once the accumulated frame time
    // reaches seconds.
    static Engine::Routine Wait(float seconds);
};

}  // namespace Brimwell::View
