/*
 * Checks the conversion from sRGB to linear light against known values, on single channels and
 * then on a whole colour.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace Brimwell::Engine;

TEST(Color, LinearFollowsTheSrgbCurveAndKeepsAlpha) {
    const struct {
        float srgb, linear;
    } table[] = {
        {0.0f, 0.0f},
        {0.02f, 0.02f / 12.92f},         // the straight segment near black
        {0.04045f, 0.0031308f},          // the knee: both pieces meet here
        {0.2f, 0.0331048f},
        {0.5f, 0.2140411f},
        {0.8f, 0.6038273f},
        {1.0f, 1.0f},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.srgb);
        EXPECT_NEAR(SrgbToLinear(row.srgb), row.linear, 2e-6f);
    }
    // Red and alpha both start at 0.5, but only red may follow the curve, to 0.2140411; alpha must
    // come back exactly.
    const Color c = Color(0.5f, 0.2f, 1.0f, 0.5f).Linear();
    EXPECT_NEAR(c.r, 0.2140411f, 2e-6f);
    EXPECT_NEAR(c.g, 0.0331048f, 2e-6f);
    EXPECT_NEAR(c.b, 1.0f, 2e-6f);
    EXPECT_EQ(c.a, 0.5f);
}
