/*
 * Draws skylines as rows of heights and packs the rows into bytes. PixelData asks Draw for one row
 * at a time, Draw seeds a generator and picks a shape with its numbers, and Store turns each
 * height into a byte. A shape first writes the whole row; features laid afterwards can only raise
 * it, so the base has to come before them. Adding, dropping or swapping a random draw changes what
 * follows in that row, while the other rows, with generators of their own, stay as they are.
 */
#include "view/art/BackdropProfiles.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::View {
namespace {

using Profile = BackdropProfiles::Profile;

constexpr float Pi = 3.1415927f;

float U(SubtractiveRandom& rng) { return static_cast<float>(rng.NextUnit()); }
// v - 0.5 of one raw draw, formed in double precision.
float Centred(SubtractiveRandom& rng) { return static_cast<float>(rng.NextUnit() - 0.5); }
// One raw draw compared in double precision.
bool Below(SubtractiveRandom& rng, double limit) { return rng.NextUnit() < limit; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Sin(float v) { return static_cast<float>(std::sin(static_cast<double>(v))); }
float Cos(float v) { return static_cast<float>(std::cos(static_cast<double>(v))); }
float Exp(float v) { return static_cast<float>(std::exp(static_cast<double>(v))); }
float Pow(float v, float p) { return static_cast<float>(std::pow(static_cast<double>(v), static_cast<double>(p))); }
float Sqrt(float v) { return std::sqrt(v); }
// Level at both ends, so joined curves meet softly. Callers clamp t first, because the cubic turns
// back outside 0 to 1: t = 2 gives -4.
float Smooth(float t) { return 3 * t * t - 2 * t * t * t; }

void Fill(Profile& h, float value) { h.fill(value); }

// x of column i for the whole-row curves: 2 x (pi x i/1024), formed as (i/1024) x pi, then doubled.
float Angle(int i) { return BackdropProfiles::X(i) * Pi * 2; }

}  // namespace

std::uint8_t BackdropProfiles::Store(float height) {
    // Tested before the clamp, whose comparisons do not replace NaN; converting NaN to an integer
    // is undefined. As for ordinary heights, 0.5 scales to 127.5 and is stored as 128.
    if (std::isnan(height)) return 0;
    const float scaled = Clamp01(height) * 255.0f;
    return static_cast<std::uint8_t>(std::nearbyint(scaled));  // the default rounding mode: halves to even
}

std::vector<std::uint8_t> BackdropProfiles::PixelData() {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Width) * Rows);
    for (int r = 0; r < Rows; ++r) {
        const Profile h = Draw(static_cast<Skyline>(r));
        for (int i = 0; i < Width; ++i)
            bytes[static_cast<std::size_t>(r) * Width + static_cast<std::size_t>(i)] = Store(h[static_cast<std::size_t>(i)]);
    }
    return bytes;
}

BackdropProfiles::Profile BackdropProfiles::Draw(Skyline skyline) {
    Profile h{};
    const int row = static_cast<int>(skyline);
    // Row 3 gets the seed 3 x 37 + 1000 = 1111. Renumbering a skyline therefore moves its row and
    // also changes its random shapes.
    SubtractiveRandom rng(row * 37 + 1000);
    switch (skyline) {
        case Skyline::Hills: Sines(h, 0.55f, 0.22f, 2, 3, 5, 0.3f); break;
        case Skyline::RollingHills: Sines(h, 0.5f, 0.3f, 3, 5, 7, 1.1f); break;
        case Skyline::Mountains: Ridge(h, rng, 0.62f, 0.34f, 0.55f); break;
        case Skyline::Peaks: Peaks(h, rng, 7, 0.35f, 1.0f, 0.09f); break;
        case Skyline::Dunes: Dunes(h, rng); break;
        case Skyline::Pines: Pines(h, rng, 120, 22, 70, 120, 300, 560); break;
        case Skyline::RoundTrees: Canopy(h, rng, 300, 34, 42, 78, 380, 560); break;
        case Skyline::City: City(h, rng, 0.18f, 0.3f, 1.0f, 18, 46); break;
        case Skyline::Domes: Domes(h, rng, 2); break;
        case Skyline::Pagoda: Pagoda(h, rng); break;
        case Skyline::Castle: Castle(h, rng); break;
        case Skyline::Houses: Houses(h, rng); break;
        case Skyline::Icebergs: Shards(h, rng, 5, 0.15f, 0.9f, 0.12f, 0.3f); break;
        case Skyline::Crystals: Shards(h, rng, 14, 0.2f, 1.0f, 0.02f, 0.06f); break;
        case Skyline::Mesas: Mesas(h, rng); break;
        case Skyline::Coral: Coral(h, rng); break;
        case Skyline::Kelp: Strands(h, rng, 16, 0.5f, 1.0f, 0.012f); break;
        case Skyline::Islands: Islands(h, rng); break;
        case Skyline::Flowers: Canopy(h, rng, 160, 60, 16, 30, 190, 260); break;
        case Skyline::Rocks: Ridge(h, rng, 0.35f, 0.4f, 0.75f); break;
        case Skyline::Stalactites: Shards(h, rng, 18, 0.25f, 1.0f, 0.018f, 0.045f); break;
        case Skyline::Waves: Sines(h, 0.5f, 0.3f, 5, 9, 13, 0.7f); break;
        case Skyline::Terraces: Terraces(h, rng); break;
        case Skyline::Palms: Canopy(h, rng, 150, 26, 34, 60, 230, 330); break;
        case Skyline::CloudBank: CloudBank(h, rng); break;
        case Skyline::Minarets: Domes(h, rng, 6); break;
        case Skyline::Towers: City(h, rng, 0.1f, 0.45f, 1.0f, 14, 30); break;
        case Skyline::FarHills: Sines(h, 0.6f, 0.16f, 4, 6, 9, 2.3f); break;
        case Skyline::Bushes: Canopy(h, rng, 200, 40, 30, 60, 240, 360); break;
        case Skyline::Ridge: Ridge(h, rng, 0.7f, 0.2f, 0.45f); break;
        case Skyline::Spires: Shards(h, rng, 22, 0.3f, 1.0f, 0.012f, 0.03f); break;
        case Skyline::Reeds: Strands(h, rng, 40, 0.35f, 0.9f, 0.005f); break;
    }
    return h;
}

// The shapes never put two draws into one expression, because the language leaves open which would
// come first.
float BackdropProfiles::Next(SubtractiveRandom& rng, float a, float b) { return (b - a) * Clamp01(U(rng)) + a; }

// Works in column numbers that may run below 0 or past 1023. For left = -0.01 and right = 0.01 the
// loop covers columns -11 to 10, and column -11 lands in 1013. The curve still gets x = -11/1024,
// so distances to a centre near the seam stay small and the feature continues across it.
void BackdropProfiles::Span(Profile& h, float left, float right, const Curve& height) {
    // Rounding outwards can reach almost a column beyond either edge, so a curve must give a
    // usable value slightly outside its own range; many do so with a max against 0.
    const int from = static_cast<int>(std::floor(static_cast<float>(Width) * left));
    const int to = static_cast<int>(std::ceil(static_cast<float>(Width) * right));
    for (int i = from; i < to; ++i) {
        const float v = height(X(i));
        if (std::isnan(v)) continue;
        const int k = ((i % Width) + Width) % Width;
        float& column = h[static_cast<std::size_t>(k)];
        if (v > column) column = v;
    }
}

void BackdropProfiles::Lobe(Profile& h, float cx, float top, float r, float ground) {
    const float knee = top - r + 0.5267827f * r;
    Span(h, cx - 2 * r / DesignWidth, cx + 2 * r / DesignWidth, [=](float x) {
        const float d = std::fabs(x - cx) * DesignWidth;
        if (d < 0.85f * r) return (Sqrt(std::max(r * r - d * d, 0.0f)) + top - r) / Nominal;
        const float t = Clamp01((d - 0.85f * r) / (1.15f * r));
        const float s = Smooth(t);
        return (knee + (ground - knee) * Clamp01(s)) / Nominal;
    });
}

void BackdropProfiles::Sines(Profile& h, float middle, float amplitude, float a, float b, float c, float phase) {
    const float phase2 = 2.1f * phase;
    const float phase3 = 3.7f * phase;
    for (int i = 0; i < Width; ++i) {
        const float x = Angle(i);
        const float wave = 0.55f * Sin(a * x + phase) + 0.3f * Sin(b * x + phase2) + 0.15f * Sin(c * x + phase3);
        h[static_cast<std::size_t>(i)] = wave * amplitude + middle;
    }
}

void BackdropProfiles::Terraces(Profile& h, SubtractiveRandom& /*rng*/) {
    for (int i = 0; i < Width; ++i) {
        const float x = Angle(i);
        h[static_cast<std::size_t>(i)] =
            0.5f + 0.3f * Sin(2 * x + 0.5f) + 0.1f * Sin(3 * x + 1.9f) + 0.04f * Sin(7 * x + 0.3f);
    }
}

void BackdropProfiles::Ridge(Profile& h, SubtractiveRandom& rng, float middle, float amplitude, float roughness) {
    // Midpoint displacement over 1025 points whose two ends are equal, so the row tiles.
    std::array<float, Width + 1> p{};
    p[0] = middle;
    p[Width] = middle;
    int step = Width;
    float a = amplitude;
    // Steps run 1024, 512 and so on down to 2, taking 1 + 2 + ... + 512 = 1023 draws. Each pass
    // averages points set by the coarser ones, so the order is fixed. With middle 0.62 and
    // amplitude 0.34, an offset of 0.5 puts the first midpoint at 0.79.
    for (;;) {
        for (int i = 0; i < Width; i += step) {
            const auto offset = static_cast<float>(2 * rng.NextUnit() - 1);
            const auto at = static_cast<std::size_t>(i);
            const auto half = static_cast<std::size_t>(step / 2);
            p[at + half] = (p[at] + p[at + static_cast<std::size_t>(step)]) * 0.5f + a * offset;
        }
        a *= roughness;
        // Step 2 has just filled the odd columns; another halving would give a half step of 0 and
        // overwrite points already set.
        if (step < 4) break;
        step /= 2;
    }
    std::copy(p.begin(), p.begin() + Width, h.begin());
}

void BackdropProfiles::Peaks(Profile& h, SubtractiveRandom& rng, int count, float low, float high, float halfWidth) {
    const float base = 0.6f * low;
    Fill(h, base);
    for (int j = 0; j < count; ++j) {
        const float cx = (static_cast<float>(j) + 0.5f) / static_cast<float>(count) + 0.08f * Centred(rng);
        const float top = Next(rng, low + 0.3f, high);
        const float w = (0.6f * U(rng) + 0.8f) * halfWidth;
        const float reach = 2.2f * w;
        Span(h, cx - reach, cx + reach, [=](float x) {
            // The power hollows the flanks: half way out, the height is only 0.33 of the rise. The
            // max also matters past the foot, where a negative number to a fractional power would
            // be NaN.
            return base + (top - base) * Pow(std::max(0.0f, 1 - std::fabs(x - cx) / reach), 1.6f);
        });
    }
}

void BackdropProfiles::Dunes(Profile& h, SubtractiveRandom& rng) {
    Fill(h, 0.22f);
    for (int j = 0; j < 4; ++j) {
        const float cx = (Next(rng, 0.3f, 0.7f) + static_cast<float>(j)) * 0.25f;
        const float top = Next(rng, 0.55f, 0.9f);
        const float rise = Next(rng, 0.16f, 0.22f);
        const float fall = rise * Next(rng, 0.6f, 0.75f);
        // At 2.2 widths the curve is down to about 0.0004 of the rise, less than one byte step, so
        // cutting it there leaves no visible edge.
        Span(h, cx - 2.2f * rise, cx + 2.2f * fall, [=](float x) {
            const float s = x < cx ? rise : fall;
            const float q = (x - cx) / s;
            return 0.22f + (top - 0.22f) * Exp(-1.6f * (q * q));
        });
    }
}

void BackdropProfiles::Pines(Profile& h, SubtractiveRandom& rng, float ground, int count, float minWidth, float maxWidth,
                             float minHeight, float maxHeight) {
    for (int i = 0; i < Width; ++i)
        h[static_cast<std::size_t>(i)] = 0.02f * Sin(X(i) * Pi * 4) + ground / Nominal;
    // The cones start below ground: with ground = 120 their foot is at 0.09, while the rippled
    // ground stays at 0.13 or above and hides it.
    const float base = 0.6f * ground / Nominal;
    for (int j = 0; j < count; ++j) {
        const float cx = (Next(rng, 0.2f, 0.8f) + static_cast<float>(j)) / static_cast<float>(count);
        const float half = Next(rng, minWidth, maxWidth) / DesignWidth * 0.5f;
        const float top = Next(rng, minHeight, maxHeight) / Nominal;
        Span(h, cx - half, cx + half, [=](float x) {
            // t is 1 at the trunk and 0 at the edge. Going inwards, the notch takes nothing just
            // before a third and 0.06 at it, so 0.333 drops to 0.273 at t = 1/3.
            const float t = 1 - std::fabs(x - cx) / half;
            // The sawtooth notches the cone into three tiers.
            const float tiered = t - 0.06f * (std::floor(3 * t) - 3 * t + 1);
            return base + (top - base) * std::max(tiered, 0.0f);
        });
    }
}

void BackdropProfiles::Canopy(Profile& h, SubtractiveRandom& rng, float ground, int count, float minRadius,
                              float maxRadius, float minHeight, float maxHeight) {
    Fill(h, ground / Nominal);
    for (int j = 0; j < count; ++j) {
        const float cx = (Next(rng, 0.1f, 0.9f) + static_cast<float>(j)) / static_cast<float>(count);
        const float r = Next(rng, minRadius, maxRadius);
        const float top = Next(rng, minHeight, maxHeight);
        // The side lobes differ so that the crown is not mirrored. With r = 60 and top = 470, the
        // left one peaks at 443 with radius 43.2 and the right one at 446 with radius 42, each 42
        // px from the middle.
        const float d = 0.7f * r / DesignWidth;
        Lobe(h, cx, top, r, ground);
        Lobe(h, cx - d, top - 0.45f * r, 0.72f * r, ground);
        Lobe(h, cx + d, top - 0.4f * r, 0.7f * r, ground);
    }
}

void BackdropProfiles::Coral(Profile& h, SubtractiveRandom& rng) {
    Sines(h, 0.15f, 0.025f, 3, 7, 11, 0.2f);
    for (int j = 0; j < 30; ++j) {
        const float cx = (Next(rng, 0.1f, 0.9f) + static_cast<float>(j)) / 30;
        const float r = Next(rng, 24, 60);
        const float top = Next(rng, 170, 330);
        const float rx = r / DesignWidth;
        const bool fan = Below(rng, 0.35);
        // Both outlines peak at top and end in an upright side: for r = 50 and top = 300 the round
        // one stops at 250 and the fan at 220. The cosine scallops the fan between 0.7 and 1.
        Span(h, cx - rx, cx + rx, [=](float x) {
            const float t = (x - cx) / rx;
            const float b = Sqrt(std::max(1 - t * t, 0.0f));
            if (!fan) return (top - r + r * b) / Nominal;
            return (top - 1.6f * r + (0.85f + 0.15f * Cos(18 * t)) * 1.6f * r * Pow(b, 0.6f)) / Nominal;
        });
    }
}

void BackdropProfiles::City(Profile& h, SubtractiveRandom& rng, float ground, float low, float high, int minWidth,
                            int maxWidth) {
    Fill(h, ground);
    int c = 0;
    while (c < Width) {
        // The widths must be positive, or the walk across the row might not move on.
        const int d = rng.NextInRange(minWidth, maxWidth);
        // The power favours low buildings: a draw of 0.5 becomes 0.379, so low = 0.3 and high = 1
        // give a level of 0.565.
        const float e = Clamp01(Pow(U(rng), 1.4f));
        const int roof = rng.NextBelow(4);
        const float level = low + (high - low) * e;
        // Buildings stop at the right edge; they do not wrap.
        for (int k = c; k < std::min(c + d, Width); ++k) {
            const float r = static_cast<float>(k - c) / static_cast<float>(d);
            float value = level;
            switch (roof) {
                case 1: value = level + 0.08f * (1 - 2 * std::fabs(r - 0.5f)); break;  // a low gable
                case 2: value = r > 0.4f && r < 0.6f ? level + 0.12f : level; break;   // a central tower block
                case 3: value = r < 0.5f ? level : level - 0.05f; break;               // a stepped roof
                default: break;                                                          // a flat roof
            }
            float& column = h[static_cast<std::size_t>(k)];
            column = std::max(column, value);
        }
        c = c + d + rng.NextInRange(0, 4);
    }
}

void BackdropProfiles::Domes(Profile& h, SubtractiveRandom& rng, int minarets) {
    Fill(h, 0.1875f);
    const float centres[3] = {0.16f, 0.5f, 0.84f};
    for (int j = 0; j < 3; ++j) {
        const float cx = centres[j] + Next(rng, -0.03f, 0.03f);
        // The middle dome keeps these sizes and draws only its centre. Its drum ends at 270 px,
        // its crown at 270 + 1.28 x 118 = 421 and its needle at 455.
        float r = 118;
        float drumHeight = 120;
        if (j != 1) {
            r = Next(rng, 72, 92);
            drumHeight = Next(rng, 60, 90);
        }
        const float drum = drumHeight + 150;
        const float rx = r / DesignWidth;
        Span(h, cx - 1.25f * rx, cx + 1.25f * rx, [=](float) { return drum / Nominal; });
        Span(h, cx - rx, cx + rx, [=](float x) {
            const float t = std::fabs(x - cx) / rx;
            // An onion dome: a half circle with a pinched tip.
            return (drum + r * (Sqrt(std::max(1 - t * t, 0.0f)) + 0.28f * Pow(std::max(1 - t, 0.0f), 2.5f))) / Nominal;
        });
        Span(h, cx - 3 / DesignWidth, cx + 3 / DesignWidth, [=](float) { return (drum + 1.28f * r + 34) / Nominal; });
    }
    for (int j = 0; j < minarets; ++j) {
        // Two minarets stand at fixed places without a draw; another count gives each an equal
        // slot and one draw, so changing the count also shifts the draws.
        const float cx = minarets == 2 ? (j == 0 ? 0.33f : 0.67f)
                                       : (Next(rng, 0.3f, 0.7f) + static_cast<float>(j)) / static_cast<float>(minarets);
        const float top = Next(rng, 520, 640);
        const float hw = 13 / DesignWidth;
        Span(h, cx - hw, cx + hw, [=](float) { return top / Nominal; });
        // A row holds one height per column, so nothing can overhang: this is a wider lower body,
        // and the cap's eaves also fill down to the ground.
        Span(h, cx - 1.9f * hw, cx + 1.9f * hw, [=](float) { return (top - 120) / Nominal; });
        const float cap = 1.3f * hw;
        Span(h, cx - cap, cx + cap, [=](float x) { return (top + 46 * (1 - std::fabs(x - cx) / cap)) / Nominal; });
    }
}

void BackdropProfiles::Pagoda(Profile& h, SubtractiveRandom& /*rng*/) {
    Sines(h, 0.2125f, 0.0375f, 2, 3, 5, 0.9f);
    for (const float cx : {0.28f, 0.72f}) {
        // Floors start at 170 and 254 px, and y stands at 550 after the fifth storey, so the spire
        // ends at 620. The eaves shrink from 190 to 78 px on each side.
        float y = 170;
        for (int k = 0; k < 5; ++k) {
            const float storey = static_cast<float>(60 - 4 * k);
            const float eavePx = static_cast<float>(190 - 28 * k);
            const float eave = eavePx / DesignWidth;
            const float walls = 0.55f * eavePx / DesignWidth;
            const float floor = y;
            Span(h, cx - walls, cx + walls, [=](float) { return (floor + storey) / Nominal; });
            Span(h, cx - eave, cx + eave, [=](float x) {
                // The roof, with upturned tips.
                const float t = std::fabs(x - cx) / eave;
                // Above the walls the roof stands 30 px in the middle, about 12.6 at t = 0.8 and
                // 32 at the tip, since the eighth power acts mainly near the edge.
                return (30 * Pow(t, 8) + floor + storey + 30 - 28 * t) / Nominal;
            });
            y = y + storey + 24;
        }
        const float spire = y;
        Span(h, cx - 4 / DesignWidth, cx + 4 / DesignWidth, [=](float) { return (spire + 70) / Nominal; });
    }
}

void BackdropProfiles::Castle(Profile& h, SubtractiveRandom& rng) {
    Sines(h, 0.175f, 0.03f, 2, 3, 4, 0.4f);
    // The curtain wall with 26 px merlons and gaps.
    Span(h, 0.16f, 0.84f, [](float x) {
        // At x = 0.5, 540 / 26 = 20.77 leaves 0.77, below 1, so the wall is 322 px high there. The
        // test relies on x being positive, as it is over this span.
        const float m = std::fmod(x * DesignWidth / 26, 2.0f) < 1 ? 22.0f : 0.0f;
        return (300 + m) / Nominal;
    });
    const float centres[5] = {0.16f, 0.34f, 0.5f, 0.66f, 0.84f};
    for (int j = 0; j < 5; ++j) {
        const float cx = centres[j];
        // The middle tower is fixed and takes no draw. Its roof adds 2.2 x 58 = 127.6 px and the
        // pole 40 more, ending at 727.6.
        float half = 58;
        float top = 560;
        if (j != 2) {
            half = 40;
            top = 440 + 60 * U(rng);
        }
        Span(h, cx - half / DesignWidth, cx + half / DesignWidth, [=](float) { return top / Nominal; });
        const float roof = 2.2f * half;
        const float spread = 1.18f * half / DesignWidth;
        Span(h, cx - spread, cx + spread, [=](float x) {
            return (top + roof * std::max(0.0f, 1 - std::fabs(x - cx) / spread)) / Nominal;
        });
        Span(h, cx - 2.5f / DesignWidth, cx + 2.5f / DesignWidth, [=](float) { return (top + roof + 40) / Nominal; });
    }
}

void BackdropProfiles::Houses(Profile& h, SubtractiveRandom& rng) {
    Sines(h, 0.15f, 0.025f, 2, 5, 7, 1.7f);
    float left = 0;
    // The last house may run past the right edge: Span wraps it round to the left.
    while (left < 1) {
        const float w = 90 + 60 * U(rng);
        const float wallTop = 190 + 60 * U(rng);
        const float roof = 0.55f * w;
        const float halfWidth = 0.5f * w / DesignWidth;
        const float cx = left + halfWidth;
        Span(h, left, left + w / DesignWidth, [=](float x) {
            return (wallTop + roof * std::max(0.0f, 1 - std::fabs(x - cx) / halfWidth)) / Nominal;
        });
        if (Below(rng, 0.6)) {
            // Here the roof has fallen to 0.56 of its height, so a chimney ending at 0.8 stands
            // out, by 15.8 px on a house 120 px wide.
            const float a = left + 0.72f * w / DesignWidth;
            Span(h, a, a + 14 / DesignWidth, [=](float) { return (wallTop + 0.8f * roof) / Nominal; });
        }
        const float gap = 16 + 34 * U(rng);
        left = left + (w + gap) / DesignWidth;
    }
}

void BackdropProfiles::Shards(Profile& h, SubtractiveRandom& rng, int count, float low, float high, float minWidth,
                              float maxWidth) {
    const float base = 0.5f * low;
    Fill(h, base);
    for (int j = 0; j < count; ++j) {
        const float cx = (static_cast<float>(j) + U(rng)) / static_cast<float>(count);
        const float top = Next(rng, low, high);
        const float w = Next(rng, minWidth, maxWidth);
        const float lean = w * Centred(rng) * 0.8f;
        Span(h, cx - w, cx + w, [=](float x) {
            const float d = x - cx;
            const float t = 1 - std::fabs((d - lean * d / w) / w);
            return base + (top - base) * std::max(t, 0.0f);
        });
    }
}

void BackdropProfiles::Mesas(Profile& h, SubtractiveRandom& rng) {
    Fill(h, 0.12f);
    for (int j = 0; j < 4; ++j) {
        const float cx = (static_cast<float>(j) + 0.5f) * 0.25f + Next(rng, -0.05f, 0.05f);
        const float half = Next(rng, 0.05f, 0.1f);
        const float top = Next(rng, 0.6f, 0.95f);
        // With half = 0.1 and top = 0.8, the table ends 0.1 from the centre, the cliff drops to
        // 0.44 at 0.13 and the scree reaches the base of 0.12 at 0.22. Cliff and scree both give
        // 0.55 top at t = 0.25; changing one alone would open a step.
        Span(h, cx - 2.2f * half, cx + 2.2f * half, [=](float x) {
            const float a = std::fabs(x - cx);
            if (a < half) return top + 0.012f * Sin(-23 * x) + 0.008f * Sin(-61 * x);  // a slightly rough table
            const float t = (a - half) / (1.2f * half);
            if (t < 0.25f) return top + (0.55f * top - top) * Clamp01(4 * t);  // the cliff
            const float q = Clamp01((t - 0.25f) / 0.75f);
            return 0.55f * top + (0.12f - 0.55f * top) * Smooth(q);  // the scree slope
        });
    }
}

void BackdropProfiles::Strands(Profile& h, SubtractiveRandom& rng, int count, float low, float high, float halfWidth) {
    Fill(h, 0.05f);
    for (int j = 0; j < count; ++j) {
        const float cx = (static_cast<float>(j) + U(rng)) / static_cast<float>(count);
        const float top = Next(rng, low, high);
        // The half width varies from 0.6 to 1.4 times halfWidth: for 0.005, about 3 to 7 columns
        // on each side.
        const float w = (0.8f * U(rng) + 0.6f) * halfWidth;
        Span(h, cx - w, cx + w, [=](float x) { return top * (1 - 0.3f * std::fabs(x - cx) / w); });
    }
}

void BackdropProfiles::Islands(Profile& h, SubtractiveRandom& rng) {
    // A base of 0 leaves open gaps: w is at most 0.15 and the centres are at least 0.33 apart,
    // even round the seam, so islands do not touch.
    Fill(h, 0);
    for (const float cx : {0.14f, 0.47f, 0.8f}) {
        const float w = 0.06f * U(rng) + 0.09f;
        const float top = 0.35f * U(rng) + 0.45f;
        Span(h, cx - w, cx + w, [=](float x) {
            const float t = (x - cx) / w;
            return (1 + 0.08f * Sin(90 * x)) * top * Pow(std::max(1 - t * t, 0.0f), 0.7f);
        });
    }
}

void BackdropProfiles::CloudBank(Profile& h, SubtractiveRandom& rng) {
    Fill(h, 0.3f);
    for (int j = 0; j < 16; ++j) {
        // Neighbouring centres can be almost 0.125 apart, so with radii as small as 0.04 the flat
        // bank at 0.3 can show between two puffs.
        const float cx = (static_cast<float>(j) + U(rng)) * 0.0625f;
        const float r = 0.05f * U(rng) + 0.04f;
        const float top = 0.45f * U(rng) + 0.45f;
        Span(h, cx - r, cx + r, [=](float x) {
            const float t = (x - cx) / r;
            return 0.3f + (top - 0.3f) * Sqrt(std::max(1 - t * t, 0.0f));
        });
    }
}

}  // namespace Brimwell::View
