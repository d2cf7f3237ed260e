#pragma once
// A colour of 8 bits a channel, the form vertex colours of interface meshes take. From a Color each
// channel is clamped to [0, 1], multiplied by 255 in single precision and taken to the nearest byte,
// halves to the even neighbour, so the same colour always lands on the same byte on every device.
#include "engine/core/Math.h"

#include <cmath>
#include <cstdint>

namespace Brimwell::Engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(Color32, Color32) = default;

    static std::uint8_t Channel(float value) {
        // NaN clamps to nothing: treat it as 0 rather than convert an undefined value.
        if (!(value > 0.0f)) return 0;
        const float scaled = std::fmin(value, 1.0f) * 255.0f;
        return static_cast<std::uint8_t>(std::nearbyint(scaled));  // default rounding: halves to even
    }
    static Color32 From(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
    // byte / 255 per channel: what the GPU reads from a normalised 8-bit attribute.
    constexpr Color ToColor() const {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
};

}  // namespace Brimwell::Engine
