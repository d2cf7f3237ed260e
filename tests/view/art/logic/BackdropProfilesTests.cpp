/*
 * Pins down the skyline height profiles: 32 rows of 1024 samples, stored as one byte per sample.
 * Shapes are either called directly with a generator of known seed or reached through Draw, which
 * picks shape and seed from the row, and PixelData has to match the stored form of those rows.
 * Several tests replay the same generator beside the shape, so the number and order of draws is
 * fixed here as firmly as the heights.
 */
#include "view/art/BackdropProfiles.h"

#include "core/Sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brimwell::View {
namespace {

using Profile = BackdropProfiles::Profile;

Profile Filled(float value) {
    Profile h;
    h.fill(value);
    return h;
}

// How many samples a shape took: the twin draws until it meets the shape's next sample.
int DrawsTaken(SubtractiveRandom& used, std::int32_t seed) {
    // This takes one draw from the caller's generator, so a second count on the same one would
    // come out one higher. The seed must be the one that generator started from, or the twin finds
    // no match and the result is -1.
    const double next = used.NextUnit();
    SubtractiveRandom twin(seed);
    for (int n = 0; n < 100000; ++n)
        if (twin.NextUnit() == next) return n;
    return -1;
}

TEST(BackdropProfiles, StoresHeightsAsRoundedBytes) {
    EXPECT_EQ(BackdropProfiles::Store(0.5f), 128);  // 127.5 goes to the even neighbour
    EXPECT_EQ(BackdropProfiles::Store(0.7f), 178);  // 178.5 in single precision, likewise
    // Heights outside 0 to 1 are clamped to the ends of the byte range, and NaN is stored as 0.
    EXPECT_EQ(BackdropProfiles::Store(-0.2f), 0);
    EXPECT_EQ(BackdropProfiles::Store(1.7f), 255);
    EXPECT_EQ(BackdropProfiles::Store(1.0f / 255), 1);
    EXPECT_EQ(BackdropProfiles::Store(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(BackdropProfiles, TheTextureBytesAreFixed) {
    const std::vector<std::uint8_t> bytes = BackdropProfiles::PixelData();
    ASSERT_EQ(bytes.size(), 32768u);
    EXPECT_EQ(bytes, BackdropProfiles::PixelData());
    // Regression value: any change to a shape, a seed or a draw order changes it.
    EXPECT_EQ(Sha256Hex(bytes), "405f91394f2e24a92d7d18d4707d6f8177389d919b395673c87cb8101ad5f16b");
    // Ridge starts at its middle 0.7.
    EXPECT_EQ(bytes[29 * 1024 + 0], 178);
    // Hills stay within 0.55 +- 0.22.
    const auto hills = std::minmax_element(bytes.begin(), bytes.begin() + 1024);
    // 0.33 x 255 = 84.15 and 0.77 x 255 = 196.35 give the byte limits 84 and 196.
    EXPECT_GE(*hills.first, 84);
    EXPECT_LE(*hills.second, 196);
    // Every row of the byte block is the stored form of its own profile.
    for (int r = 0; r < 32; ++r) {
        const Profile h = BackdropProfiles::Draw(static_cast<Skyline>(r));
        // Steps of 97 test 11 columns per row, from 0 to 970.
        for (int i = 0; i < 1024; i += 97)
            ASSERT_EQ(bytes[static_cast<std::size_t>(r * 1024 + i)], BackdropProfiles::Store(h[static_cast<std::size_t>(i)]))
                << "row " << r << " column " << i;
    }
}

TEST(BackdropProfiles, EachRowHasItsOwnSeededShape) {
    Profile expected{};
    // The seed is the row number times 37 plus 1000, here 2 x 37 + 1000 = 1074.
    SubtractiveRandom rng(2 * 37 + 1000);
    BackdropProfiles::Ridge(expected, rng, 0.62f, 0.34f, 0.55f);
    EXPECT_EQ(BackdropProfiles::Draw(Skyline::Mountains), expected);
    // Rows outside 0 to 31 give a profile of zeros.
    EXPECT_EQ(BackdropProfiles::Draw(static_cast<Skyline>(32)), Profile{});
    EXPECT_EQ(BackdropProfiles::Draw(static_cast<Skyline>(-1)), Profile{});
}

TEST(BackdropProfiles, IslandsAreZeroOutsideTheirThreeIslands) {
    const Profile h = BackdropProfiles::Draw(Skyline::Islands);
    SubtractiveRandom rng(17 * 37 + 1000);
    std::vector<bool> covered(1024, false);
    for (const float cx : {0.14f, 0.47f, 0.8f}) {
        // Each island draws its half width, between 0.09 and 0.15, before its top. The replay must
        // keep that order or the later islands get wrong widths.
        const float w = 0.06f * static_cast<float>(rng.NextUnit()) + 0.09f;
        rng.NextUnit();  // the island's top
        const int from = static_cast<int>(std::floor(1024 * (cx - w)));
        const int to = static_cast<int>(std::ceil(1024 * (cx + w)));
        // The first island can begin left of column 0, and the remainder of a negative number is
        // negative in C++. Adding 1024 before the second remainder turns -11 into 1013.
        for (int i = from; i < to; ++i) covered[static_cast<std::size_t>((i % 1024 + 1024) % 1024)] = true;
    }
    int runs = 0;
    for (int i = 0; i < 1024; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!covered[k]) { EXPECT_EQ(h[k], 0.0f) << "column " << i; }
        EXPECT_GE(h[k], 0.0f);
        // A run begins where a sample above zero follows a zero. Column 0 looks back to column
        // 1023, so an island lying across the seam counts once.
        if (h[k] > 0 && h[static_cast<std::size_t>((i + 1023) % 1024)] == 0) ++runs;
    }
    EXPECT_EQ(runs, 3);
}

TEST(BackdropProfiles, SpanWrapsRoundAndOnlyRaises) {
    Profile h = Filled(0.3f);
    std::vector<float> xs;
    BackdropProfiles::Span(h, -0.01f, 0.01f, [&](float x) {
        xs.push_back(x);
        return x < 0 ? 0.6f : (x > 0.005f ? 0.1f : 0.8f);
    });
    // floor(1024 x -0.01) = -11 and ceil(1024 x 0.01) = 11: x from -11/1024 up to 10/1024, unwrapped.
    ASSERT_EQ(xs.size(), 22u);
    EXPECT_EQ(xs.front(), -11.0f / 1024);
    EXPECT_EQ(xs.back(), 10.0f / 1024);
    for (int k = 0; k < 1024; ++k) {
        // x = -11/1024 lands in column 1013, and 0.005 x 1024 = 5.12 makes column 5 the last one
        // raised to 0.8.
        const float expected = k >= 1013 ? 0.6f : (k <= 5 ? 0.8f : 0.3f);  // 6..10 stay: 0.1 lies below 0.3
        ASSERT_EQ(h[static_cast<std::size_t>(k)], expected) << "column " << k;
    }
    // Column 450 lies inside this span, which starts at 409, and a NaN height leaves it as it was.
    BackdropProfiles::Span(h, 0.4f, 0.5f, [](float) { return std::numeric_limits<float>::quiet_NaN(); });
    EXPECT_EQ(h[450], 0.3f);
}

TEST(BackdropProfiles, WholeRowCurvesTile) {
    Profile h{};
    BackdropProfiles::Sines(h, 0.5f, 0.2f, 3, 3, 3, 0);
    for (int i = 0; i < 1024; ++i) {
        const double x = 2 * (3.14159265358979 * i / 1024);
        EXPECT_NEAR(h[static_cast<std::size_t>(i)], 0.5 + 0.2 * std::sin(3 * x), 1e-5) << i;
    }
    // The steepest slope of 0.2 sin(3x) is 0.6, and one column is 2 pi / 1024 wide, so neighbours
    // differ by at most about 0.0037.
    EXPECT_NEAR(h[1023], h[0], 0.2 * 3 * 2 * 3.1416 / 1024 + 1e-5);  // one column's step, no seam

    SubtractiveRandom rng(99);
    Profile ridge{};
    BackdropProfiles::Ridge(ridge, rng, 0.7f, 0.2f, 0.45f);
    EXPECT_EQ(ridge[0], 0.7f);
    // That is one draw fewer than the row has samples; sample 0 keeps the middle height exactly.
    EXPECT_EQ(DrawsTaken(rng, 99), 1023);
}

TEST(BackdropProfiles, FixedShapesIgnoreTheirGenerator) {
    Profile a{}, b{};
    SubtractiveRandom one(1), other(123456);
    BackdropProfiles::Pagoda(a, one);
    BackdropProfiles::Pagoda(b, other);
    EXPECT_EQ(a, b);
    BackdropProfiles::Terraces(a, one);
    BackdropProfiles::Terraces(b, other);
    EXPECT_EQ(a, b);
    // Generator one went through both Pagoda and Terraces, so a single count of 0 covers the two
    // shapes.
    EXPECT_EQ(DrawsTaken(one, 1), 0);
}

TEST(BackdropProfiles, TwoMinaretsStandAtFixedPlaces) {
    Profile h{};
    SubtractiveRandom rng(5);
    BackdropProfiles::Domes(h, rng, 2);
    // Three dome centres, two side-dome sizes of two draws each, two minaret heights.
    EXPECT_EQ(DrawsTaken(rng, 5), 3 + 4 + 2);
    for (const float cx : {0.33f, 0.67f}) {
        const auto column = static_cast<std::size_t>(std::lround(cx * 1024));
        EXPECT_GE(h[column], 520.0f / 800) << cx;  // the shaft
        EXPECT_LE(h[column], (640.0f + 46) / 800) << cx;
    }
}

TEST(BackdropProfiles, CityBuildingsStayWithinTheRow) {
    Profile h{};
    SubtractiveRandom rng(8);
    BackdropProfiles::City(h, rng, 0.18f, 0.3f, 1.0f, 18, 46);
    for (const float v : h) {
        EXPECT_GE(v, 0.18f);
        // Up to 0.12 is allowed above the tallest height of 1.0, so a profile may exceed 1 until
        // Store clamps it.
        EXPECT_LE(v, 1.0f + 0.12f);
    }
    // Narrow buildings with wide gaps leave the ground showing between them.
    Profile sparse{};
    SubtractiveRandom other(8);
    BackdropProfiles::City(sparse, other, 0.1f, 0.5f, 0.6f, 1, 2);
    EXPECT_NE(std::count(sparse.begin(), sparse.end(), 0.1f), 0);
}

}  // namespace
}  // namespace Brimwell::View
