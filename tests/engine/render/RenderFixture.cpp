/*
 * Keeps one hidden 64 x 64 graphics device for the whole test program and compares pixels read
 * back from it. The first suite to start creates the device, later suites find it and return
 * early, and a global gtest environment destroys it after the last test.
 */
#include "RenderFixture.h"

#include "engine/render/Shader.h"

#include <cstdlib>
#include <sstream>

namespace Brimwell::Engine::Testing {

std::unique_ptr<GraphicsDevice> RenderTest::device;

void RenderTest::SetUpTestSuite() {
    if (device) return;
    // ctest runs with no display; the offscreen driver gives an EGL context on Mesa.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ShaderLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/shaders");
    GraphicsOptions options;
    options.title = "render tests";
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.vsync = false;
    device = GraphicsDevice::Create(options);
}

// Stays empty because gtest runs it after each suite, and the next suite still needs the device.
void RenderTest::TearDownTestSuite() {}

namespace {
// The device goes before static destructors run, while the GL state it frees still exists.
class DeviceEnvironment : public ::testing::Environment {
public:
    void TearDown() override { RenderTest::DestroyDevice(); }
};
// gtest takes ownership of the environment and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new DeviceEnvironment);
}  // namespace

void RenderTest::DestroyDevice() { device.reset(); }

::testing::AssertionResult PixelNear(const Image& image, int x, int y, Rgba expected, int tolerance) {
    const Rgba got = image.At(x, y);
    for (int c = 0; c < 4; ++c) {
        // With tolerance 1 and 128 expected, 127 passes and 126 fails.
        if (std::abs(int(got[c]) - int(expected[c])) > tolerance) {
            std::ostringstream out;
            out << "pixel (" << x << ", " << y << ") is (" << int(got[0]) << ", " << int(got[1]) << ", " << int(got[2])
                << ", " << int(got[3]) << "), expected (" << int(expected[0]) << ", " << int(expected[1]) << ", "
                << int(expected[2]) << ", " << int(expected[3]) << ")";
            return ::testing::AssertionFailure() << out.str();
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Brimwell::Engine::Testing
