#pragma once
// The easing curves of every animation: t normally runs from 0 to 1; values outside are computed by
// the same formulas. All give 0 at t = 0; all but OutBack stay within [0, 1] on [0, 1].
namespace Brimwell::View {

struct Ease {
    static float Linear(float t) noexcept;
    // 1 - (1 - t)^3
    static float OutCubic(float t) noexcept;
    // 4t^3 below one half, else 1 - (2 - 2t)^3 / 2
    static float InOutCubic(float t) noexcept;
    // 1 + 2.70158 u^3 + 1.70158 u^2 with u = t - 1: overshoots to about 1.1 near t = 0.58, then settles on 1.
    static float OutBack(float t) noexcept;
};

}  // namespace Brimwell::View
