#pragma once
// One offscreen GL device for the whole test program, made by the first test that needs it and
// released before static destructors run.
#include "engine/render/GraphicsDevice.h"

#include <gtest/gtest.h>

namespace Brimwell::Testing {

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
};

// The repository's assets folder.
std::string AssetsFolder();

}  // namespace Brimwell::Testing
