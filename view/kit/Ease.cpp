/*
 * Computes each curve directly from t, with no state and no clamping.
 */
#include "view/kit/Ease.h"

#include <cmath>

namespace Brimwell::View {

float Ease::Linear(float t) noexcept { return t; }

float Ease::OutCubic(float t) noexcept {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

float Ease::InOutCubic(float t) noexcept {
    // Both branches meet at one half: 4 * 0.125 is 0.5, and so is 1 - 1 / 2.
    if (t < 0.5f) return 4.0f * t * t * t;
    return 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
}

float Ease::OutBack(float t) noexcept {
    constexpr float overshoot = 1.70158f;
    constexpr float cubic = overshoot + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + cubic * u * u * u + overshoot * u * u;
}

}  // namespace Brimwell::View
