#include "RenderFixture.h"

#include "engine/app/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace Brimwell::Engine::Testing {
namespace {

// The app loop drives the display: frames drawn through the main camera, a screenshot of the last one.
TEST(GlDisplayTest, HeadlessAppDrawsFramesAndWritesScreenshots) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RenderTest::DestroyDevice();  // one GL context per process: the display makes its own
    GlDisplay display;
    AppOptions options;
    options.display.width = 64;
    options.display.height = 32;
    HeadlessDriver driver(options, &display);
    ASSERT_TRUE(driver.IsOpen());
    ASSERT_NE(display.Device(), nullptr);
    ShaderLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/shaders");

    Camera* side = nullptr;
    driver.GetApp().Load([&](Scene& scene) {
        auto& cameraObject = scene.CreateObject("Camera");
        auto& camera = cameraObject.Add<Camera>();
        camera.halfHeight = 2.0f;  // 8 pixels per unit on a 32-pixel-high frame
        camera.clearColor = {0, 0, 1, 1};
        auto& thumbnail = scene.CreateObject("Thumbnail").Add<Camera>();
        thumbnail.clearColor = {0, 1, 0, 1};
        thumbnail.target = RenderTarget::Create(8, 8);
        side = &thumbnail;
        auto& square = scene.CreateObject("Square").Add<SpriteDrawer>();
        square.sprite = Sprite::Create(Texture::White(), 1.0f);
        square.color = {1, 0, 0, 1};
    });
    ASSERT_TRUE(driver.Step(2));

    const std::string path = (std::filesystem::temp_directory_path() / ("brimwell-display-test-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(driver.Screenshot(path));
    const Image shot = Image::LoadPng(path);
    std::filesystem::remove(path);
    ASSERT_EQ(shot.Width(), 64);
    ASSERT_EQ(shot.Height(), 32);
    EXPECT_TRUE(PixelNear(shot, 32, 16, {255, 0, 0, 255}, 0));  // the unit square around the centre
    EXPECT_TRUE(PixelNear(shot, 27, 16, {0, 0, 255, 255}, 0));
    EXPECT_TRUE(PixelNear(shot, 0, 0, {0, 0, 255, 255}, 0));

    // A camera with a target of its own drew there, not into the frame.
    Graphics::SetActiveTarget(side->target.get());
    EXPECT_TRUE(PixelNear(Graphics::ReadPixels(), 0, 0, {0, 255, 0, 255}, 0));
    driver.Close();
    EXPECT_EQ(display.Device(), nullptr);
}

// In a window the frame goes straight into the back buffer (no frame target, no copy); a screenshot is
// read back at the next Present, before the swap.
TEST(GlDisplayTest, AWindowedDisplayDrawsIntoTheBackBufferAndReadsScreenshotsBeforeTheSwap) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RenderTest::DestroyDevice();
    GlDisplay display;
    DisplayOptions options;
    options.width = 48;
    options.height = 24;
    options.headless = false;
    options.vsync = false;
    ASSERT_TRUE(display.Open(options));
    EXPECT_FALSE(display.PacesBySwap());
    ShaderLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/shaders");
    Scene scene;
    Camera& camera = scene.CreateObject("Camera").Add<Camera>();
    camera.clearColor = {1, 0.5f, 0, 1};
    display.Render(scene);
    EXPECT_EQ(display.Frame(), nullptr);
    const std::string path = (std::filesystem::temp_directory_path() / ("brimwell-window-test-" + std::to_string(::getpid()) + ".png")).string();
    std::filesystem::remove(path);
    ASSERT_TRUE(display.SaveScreenshot(path));
    EXPECT_EQ(display.PendingScreenshot(), path);
    EXPECT_FALSE(std::filesystem::exists(path));
    display.Present();
    EXPECT_TRUE(display.PendingScreenshot().empty());
    const Image shot = Image::LoadPng(path);
    std::filesystem::remove(path);
    EXPECT_EQ(shot.Width(), display.Device()->PixelWidth());
    EXPECT_TRUE(PixelNear(shot, 2, 2, {255, 128, 0, 255}, 1));
    scene.DestroyAll();
    display.Close();
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
