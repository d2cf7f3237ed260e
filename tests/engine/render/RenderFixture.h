#pragma once
// One offscreen GL device per test program; each test draws into render targets and reads them back.
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace Brimwell::Engine::Testing {

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static std::unique_ptr<GraphicsDevice> device;

public:
    static void DestroyDevice();
};

using Rgba = std::array<std::uint8_t, 4>;

// Pixels equal within `tolerance` per channel (llvmpipe rounds like any GPU: allow one step).
::testing::AssertionResult PixelNear(const Image& image, int x, int y, Rgba expected, int tolerance = 1);

}  // namespace Brimwell::Engine::Testing
