/*
 * Checks the conversion between float colours and byte colours in both directions, first on single
 * channels with rounding, clamping and non-finite input, then on whole colours.
 */
#include "engine/core/Color32.h"

#include <gtest/gtest.h>

#include <limits>

namespace Brimwell::Engine {
namespace {

TEST(Color32, ChannelsRoundToTheNearestByteWithHalvesToEven) {
    struct Case {
        float value;
        std::uint8_t byte;
    };
    const Case cases[] = {
        {0.5f, 128},          // 127.5 -> the even 128
        {0.7f, 178},          // 178.5 in single precision -> the even 178
        {2.5f / 255, 2},      // 2.5 -> 2
        {3.5f / 255, 4},      // 3.5 -> 4
        {0.2f, 51},
        {1.0f / 255, 1},
        {0.0f, 0},
        {1.0f, 255},
        {-0.3f, 0},
        {7.0f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 255},
    };
    for (const Case& c : cases) EXPECT_EQ(Color32::Channel(c.value), c.byte) << c.value;
    EXPECT_EQ(Color32::From({0.5f, 0.25f, 1, 0.7f}), (Color32{128, 64, 255, 178}));
    EXPECT_EQ(Color32(128, 64, 255, 178).ToColor(), (Color{128 / 255.0f, 64 / 255.0f, 1, 178 / 255.0f}));
    // Going from bytes to floats and back must lose nothing: 3 becomes 3/255, which scales back to
    // 3 and not to a neighbour.
    EXPECT_EQ(Color32::From(Color32(1, 2, 3, 4).ToColor()), (Color32{1, 2, 3, 4}));
}

}  // namespace
}  // namespace Brimwell::Engine
