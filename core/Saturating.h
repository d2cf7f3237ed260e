#pragma once
// Integer arithmetic that stops at the ends of the type instead of overflowing. Counters and day
// numbers come from the save file, where an edited or damaged record may hold any value, and signed
// overflow is undefined behaviour in C++.
#include <concepts>
#include <cstdint>
#include <limits>

namespace Brimwell {

template <std::signed_integral T>
constexpr T SaturatingAdd(T a, T b) noexcept {
    if (b > 0 && a > std::numeric_limits<T>::max() - b) return std::numeric_limits<T>::max();
    if (b < 0 && a < std::numeric_limits<T>::min() - b) return std::numeric_limits<T>::min();
    return static_cast<T>(a + b);
}

template <std::signed_integral T>
constexpr T SaturatingSubtract(T a, T b) noexcept {
    if (b < 0 && a > std::numeric_limits<T>::max() + b) return std::numeric_limits<T>::max();
    if (b > 0 && a < std::numeric_limits<T>::min() + b) return std::numeric_limits<T>::min();
    return static_cast<T>(a - b);
}

// The value nearest to `value` that a T can hold.
template <std::signed_integral T>
constexpr T ClampTo(std::int64_t value) noexcept {
    if (value > static_cast<std::int64_t>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

// `value` modulo `n` in 0 .. n - 1, negative values included; 0 when n is not positive.
constexpr std::int64_t PositiveModulo(std::int64_t value, std::int64_t n) noexcept {
    if (n <= 0) return 0;
    const std::int64_t r = value % n;
    return r < 0 ? r + n : r;
}

}  // namespace Brimwell
