/*
 * Checks three components that adapt the view to the screen: one sets a camera's half height, one
 * scales a canvas to a 1080 x 1920 reference and one anchors a node to the safe area. Where a
 * component has a static formula, a table checks that first. Then a change goes in through the
 * global Engine::Screen, ui.Frame() lets the component react, and the result is read from the
 * camera, canvas or node.
 */
#include "view/kit/CameraFitter.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"

#include "KitScene.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"
#include "view/kit/Ui.h"

#include <gtest/gtest.h>

using namespace Brimwell;
using namespace Brimwell::View;

TEST(CameraFitter, KeepsTheReferenceViewInSight) {
    // The half height is 6 down to aspect 0.5625, where the half width is 3.375. Below that the
    // width is kept instead: 3.375 / 0.45 = 7.5. Zero and negative aspects count as 0.01, giving
    // 337.5 rather than a division by zero.
    const struct {
        float aspect;
        float halfHeight;
    } table[] = {{0.45f, 7.5f}, {0.75f, 6.0f}, {0.5625f, 6.0f}, {1.0f, 6.0f}, {0.0f, 337.5f}, {-2.0f, 337.5f}};
    for (const auto& row : table) EXPECT_FLOAT_EQ(CameraFitter::HalfHeightFor(row.aspect), row.halfHeight) << row.aspect;

    Testing::KitScene ui(1080, 2400);
    // Cleared so that the check after the frame proves the fitter itself makes the camera
    // orthographic.
    ui.camera->orthographic = false;
    CameraFitter& fitter = ui.camera->Object().Add<CameraFitter>();
    EXPECT_EQ(fitter.ExecutionOrder(), -100);
    ui.Frame();
    EXPECT_TRUE(ui.camera->orthographic);
    EXPECT_FLOAT_EQ(ui.camera->halfHeight, 7.5f);
    EXPECT_FLOAT_EQ(fitter.AppliedAspect(), 0.45f);

    // Nothing happens in a frame where the aspect is unchanged.
    ui.camera->halfHeight = 3;
    ui.Frame();
    EXPECT_FLOAT_EQ(ui.camera->halfHeight, 3.0f);
    // A rotation is applied in the same frame's late pass.
    Engine::Screen::SetSize(1600, 1200);
    ui.Frame();
    EXPECT_FLOAT_EQ(ui.camera->halfHeight, 6.0f);
    // A screen of no width reads as the floor aspect.
    Engine::Screen::SetSize(0, 1200);
    ui.Frame();
    EXPECT_FLOAT_EQ(ui.camera->halfHeight, 337.5f);
}

TEST(ReferenceScaler, FitsTheReferenceLayout) {
    // The smaller of w / 1080 and h / 1920 wins, so 2160 x 1920 gives min(2, 1) = 1. The floor of
    // 0.01 keeps the scale above zero on tiny or empty screens.
    const struct {
        float w, h, scale;
    } table[] = {{1080, 2400, 1.0f}, {1440, 2560, 1.3333334f}, {1080, 1920, 1.0f}, {2160, 1920, 1.0f}, {540, 960, 0.5f}, {5, 5, 0.01f}, {0, 0, 0.01f}};
    for (const auto& row : table) EXPECT_FLOAT_EQ(ReferenceScaler::ScaleFor(row.w, row.h), row.scale) << row.w << " x " << row.h;

    Testing::KitScene ui(1440, 2560);
    EXPECT_EQ(ui.canvas->Object().Get<ReferenceScaler>()->ExecutionOrder(), -90);
    ui.Frame();
    EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 1.3333334f);
    EXPECT_NEAR(ui.canvas->Size().x, 1080.0f, 0.01f);
    EXPECT_NEAR(ui.canvas->Size().y, 1920.0f, 0.01f);
    Engine::Screen::SetSize(1080, 2400);
    ui.Frame();
    EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 1.0f);
    EXPECT_NEAR(ui.canvas->Size().y, 2400.0f, 0.01f);
    Engine::Screen::SetSize(4, 4);
    ui.Frame();
    EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 0.01f);

    // Without a camera of its own the canvas scales to the screen.
    Engine::SceneObject& loose = ui.scene.CreateObject("Loose");
    ReferenceScaler& scaler = loose.Add<ReferenceScaler>();
    // Adding the scaler alone must bring a Canvas along, since nothing else here adds one.
    ASSERT_TRUE(loose.Get<Engine::Canvas>());
    Engine::Screen::SetSize(540, 960);
    scaler.Apply();
    EXPECT_FLOAT_EQ(loose.Get<Engine::Canvas>()->ScaleFactor(), 0.5f);
}

TEST(SafeArea, AnchorsTheNodeToTheSafePartOfTheScreen) {
    Testing::KitScene ui(1080, 2400);
    Engine::Screen::SetSafeArea({0, 80, 1080, 2240});
    Engine::RectNode& node = Ui::Node("SafeArea", &ui.Root());
    // A non-zero delta, so the zero offsets checked below can only come from SafeArea resetting
    // them.
    node.SetSizeDelta({10, 10});
    SafeArea& safe = node.Object().Add<SafeArea>();
    EXPECT_EQ(safe.ExecutionOrder(), -80);
    ui.Frame();
    EXPECT_FLOAT_EQ(node.AnchorMin().x, 0.0f);
    // The bottom inset is 80 / 2400 = 0.0333 and the top edge (80 + 2240) / 2400 = 0.9667.
    EXPECT_NEAR(node.AnchorMin().y, 0.0333f, 1e-4f);
    EXPECT_FLOAT_EQ(node.AnchorMax().x, 1.0f);
    EXPECT_NEAR(node.AnchorMax().y, 0.9667f, 1e-4f);
    EXPECT_EQ(node.OffsetMin(), (Engine::Vec2{0, 0}));
    EXPECT_EQ(node.OffsetMax(), (Engine::Vec2{0, 0}));
    EXPECT_NEAR(node.Size().y, 2240.0f, 0.01f);

    // A changed safe area is applied in the late pass.
    Engine::Screen::SetSafeArea({40, 0, 1000, 2300});
    ui.Frame();
    EXPECT_NEAR(node.AnchorMin().x, 40.0f / 1080.0f, 1e-6f);
    EXPECT_NEAR(node.AnchorMax().y, 2300.0f / 2400.0f, 1e-6f);

    // A minimised window is recorded, and changes nothing.
    Engine::Screen::SetSize(0, 0);
    Engine::Screen::SetSafeArea({0, 0, 0, 0});
    ui.Frame();
    EXPECT_EQ(safe.AppliedWidth(), 0);
    EXPECT_EQ(safe.Applied(), (Engine::Rect{0, 0, 0, 0}));
    EXPECT_NEAR(node.AnchorMin().x, 40.0f / 1080.0f, 1e-6f);
    EXPECT_NEAR(node.AnchorMax().y, 2300.0f / 2400.0f, 1e-6f);
}
