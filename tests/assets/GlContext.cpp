/*
 * Holds one hidden graphics device in a function-local static, so it first exists when the first
 * GlTest suite sets up, and hands its release to a gtest environment that is torn down after the
 * last test.
 */
#include "GlContext.h"

#include "engine/render/Shader.h"

#include <cstdlib>
#include <memory>

namespace Brimwell::Testing {

namespace {

std::unique_ptr<Engine::GraphicsDevice>& Device() {
    static std::unique_ptr<Engine::GraphicsDevice> device;
    return device;
}

class DeviceEnvironment : public ::testing::Environment {
public:
    void TearDown() override { Device().reset(); }
};
// gtest takes ownership of the environment, so nothing here deletes it; the pointer exists to run
// the registration during static initialisation.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new DeviceEnvironment);

}  // namespace

std::string AssetsFolder() { return std::string(BRIMWELL_SOURCE_DIR) + "/assets"; }

void GlTest::SetUpTestSuite() {
    // gtest calls this for each suite built on GlTest, and later suites reuse the device.
    if (Device()) return;
    // ctest runs with no display; the offscreen driver gives an EGL context on Mesa.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::ShaderLibrary::SetRoot(AssetsFolder() + "/shaders");
    Engine::GraphicsOptions options;
    options.title = "asset tests";
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.vsync = false;
    Device() = Engine::GraphicsDevice::Create(options);
}

}  // namespace Brimwell::Testing
