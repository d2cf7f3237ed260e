#pragma once
// The fitting components' test for "no change worth applying": equal within a millionth of the larger
// magnitude, or closer than the smallest positive float when both are near zero.
#include <algorithm>
#include <cmath>
#include <limits>

namespace Brimwell::View {

inline bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

}  // namespace Brimwell::View
