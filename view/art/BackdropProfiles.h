#pragma once
// The skyline profiles: one row of 1024 heights per Skyline value, which the backdrop shader repeats
// across the screen to draw a silhouette layer, and the shape library that draws them.
//
// A profile is 1024 single-precision heights; column i stands for x = i/1024 of one repeat, and the row
// wraps round (column 1024 is column 0 again). A height is a fraction of the nominal silhouette height
// of 800 design pixels, meant to lie in [0, 1] and clamped to it only when stored. Each row is drawn by
// its own generator, seeded from the row number, and every shape takes its draws in one fixed order:
// that is what makes the texture the same on every run and every device. All arithmetic is single
// precision except where a comment says otherwise; the transcendental functions are taken in double
// precision and rounded to single, so the bytes do not depend on a platform's float maths library.
//
// Texture() builds the texture once, on first use, and keeps it for the whole process; the rest is
// plain computation on arrays the caller owns. Main thread only.
#include "view/art/Skyline.h"
#include "view/art/SubtractiveRandom.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Brimwell::Engine {
class Texture;
}

namespace Brimwell::View {

class BackdropProfiles {
public:
    static constexpr int Width = 1024;
    static constexpr int Rows = 32;
    static constexpr float Nominal = 800;       // design pixels of height 1
    static constexpr float DesignWidth = 1080;  // design pixels of one repeat's width

    using Profile = std::array<float, Width>;
    using Curve = std::function<float(float x)>;

    // The profile texture: Width x Rows, one 8-bit channel, repeated across and clamped down, bilinear,
    // no mip maps, named "BackdropProfiles". Row r is Skyline r at the v = 0 end; byte b is the height
    // b/255. Built on the first call from PixelData(); the same texture on every later call.
    static const std::shared_ptr<Engine::Texture>& Texture();

    // The texture's 32768 bytes, row after row: byte r * 1024 + i is Store(Draw(r)[i]).
    static std::vector<std::uint8_t> PixelData();
    // round-half-even(clamp01(h) x 255), the product in single precision.
    static std::uint8_t Store(float height);
    // The unclamped profile of one Skyline value, from a generator seeded with value x 37 + 1000; all
    // zeros for a value outside the enumeration.
    static Profile Draw(Skyline skyline);

    // Unit conversions: column to x, design pixels to heights and to widths.
    static float X(int column) { return static_cast<float>(column) / static_cast<float>(Width); }
    static float Px(float pixels) { return pixels / Nominal; }
    static float Wx(float pixels) { return pixels / DesignWidth; }

    // (b - a) x clamp01(u) + a, one draw.
    static float Next(SubtractiveRandom& rng, float a, float b);
    // Lays `height` over the columns floor(1024 left) up to ceil(1024 right), exclusive, evaluated at the
    // unwrapped x and written to the column that x wraps to, where it is higher; NaN is skipped.
    static void Span(Profile& h, float left, float right, const Curve& height);
    // A circular crown of radius r (px) with its top at `top` (px) on a smooth skirt down to `ground` (px).
    static void Lobe(Profile& h, float cx, float top, float r, float ground);

    // Whole-row curves.
    static void Sines(Profile& h, float middle, float amplitude, float a, float b, float c, float phase);
    static void Terraces(Profile& h, SubtractiveRandom& rng);
    static void Ridge(Profile& h, SubtractiveRandom& rng, float middle, float amplitude, float roughness);

    // Feature shapes: a base line, then features laid with Span. Sizes marked px are design pixels.
    static void Peaks(Profile& h, SubtractiveRandom& rng, int count, float low, float high, float halfWidth);
    static void Dunes(Profile& h, SubtractiveRandom& rng);
    static void Pines(Profile& h, SubtractiveRandom& rng, float ground, int count, float minWidth, float maxWidth,
                      float minHeight, float maxHeight);  // px
    static void Canopy(Profile& h, SubtractiveRandom& rng, float ground, int count, float minRadius, float maxRadius,
                       float minHeight, float maxHeight);  // px
    static void Coral(Profile& h, SubtractiveRandom& rng);
    // ground, low and high are heights; the building widths are columns.
    static void City(Profile& h, SubtractiveRandom& rng, float ground, float low, float high, int minWidth, int maxWidth);
    static void Domes(Profile& h, SubtractiveRandom& rng, int minarets);
    static void Pagoda(Profile& h, SubtractiveRandom& rng);
    static void Castle(Profile& h, SubtractiveRandom& rng);
    static void Houses(Profile& h, SubtractiveRandom& rng);
    static void Shards(Profile& h, SubtractiveRandom& rng, int count, float low, float high, float minWidth, float maxWidth);
    static void Mesas(Profile& h, SubtractiveRandom& rng);
    static void Strands(Profile& h, SubtractiveRandom& rng, int count, float low, float high, float halfWidth);
    static void Islands(Profile& h, SubtractiveRandom& rng);
    static void CloudBank(Profile& h, SubtractiveRandom& rng);
};

}  // namespace Brimwell::View
