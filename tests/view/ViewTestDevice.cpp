#include "ViewTestDevice.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brimwell::View::Testing {

namespace {

std::unique_ptr<Engine::GraphicsDevice>& Device() {
    static std::unique_ptr<Engine::GraphicsDevice> device;
    return device;
}

// The device goes before static destructors run, while the GL state it frees still exists.
class DeviceEnvironment : public ::testing::Environment {
public:
    void TearDown() override { Device().reset(); }
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new DeviceEnvironment);

}  // namespace

void EnsureDevice() {
    // A suite that made a device of its own is using it; textures made now belong to that one.
    if (Device() || Engine::GraphicsDevice::Current()) return;
    // ctest runs with no display; the offscreen driver gives an EGL context on Mesa.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::ShaderLibrary::SetRoot(ProjectAssets() + "/shaders");
    Engine::FontLibrary::SetRoot(ProjectAssets() + "/fonts");
    Engine::GraphicsOptions options;
    options.title = "view tests";
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.vsync = false;
    Device() = Engine::GraphicsDevice::Create(options);
}

std::string FixtureAssets() { return std::string(BRIMWELL_SOURCE_DIR) + "/tests/view/fixtures"; }
std::string ProjectAssets() { return std::string(BRIMWELL_SOURCE_DIR) + "/assets"; }

std::shared_ptr<Engine::Sprite> BlankSprite(int width, int height, float pixelsPerUnit, const std::string& name) {
    EnsureDevice();
    auto texture = Engine::Texture::Create(width, height);
    return Engine::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f},
                                  pixelsPerUnit, {}, name);
}

}  // namespace Brimwell::View::Testing
