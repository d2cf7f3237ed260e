/*
 * Both routines give up control once per frame and add up unscaled frame time, so a slowed or
 * paused time scale does not hold them up.
 */
#include "view/kit/Tween.h"

#include "core/Errors.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace Brimwell::View {

Engine::Routine Tween::Run(float duration, EaseFunction ease, StepFunction step) {
    if (!step) throw ArgumentNullError("step");
    if (duration <= 0.0f) {
        step(1.0f);
        co_return;
    }
    if (!ease) throw ArgumentNullError("ease");
    float time = 0.0f;
    step(ease(0.0f));
    for (;;) {
        co_await Engine::NextFrame{};
        time += Engine::Time::UnscaledDeltaTime();
        // Written as a negation so that a NaN ends the loop instead of keeping it going. With
        // duration 0.2 and frames of 0.08 the steps get ease(0), ease(0.4), ease(0.8) and then 1.
        if (!(time < duration)) break;
        step(ease(Engine::Clamp01(time / duration)));
    }
    // The last value is exactly 1, never passed through the curve.
    step(1.0f);
}

Engine::Routine Tween::Wait(float seconds) {
    if (!(0.0f < seconds)) co_return;
    float time = 0.0f;
    do {
        co_await Engine::NextFrame{};
        time += Engine::Time::UnscaledDeltaTime();
    } while (time < seconds);
}

}  // namespace Brimwell::View
