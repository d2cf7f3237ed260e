// A mesh graphic with 8-bit vertex colours drawn on a real GL device: a 200 x 200 target seen through
// the canvas at factor 1, so a canvas unit is a pixel and canvas (0, 0) is pixel (100, 100).
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brimwell::Engine::Testing {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// One quad over the whole rectangle in a colour kept at 8 bits a channel.
class Patch : public MeshGraphic {
public:
    // Half of 255 is 127.5 and a quarter is 63.75, which become the bytes 128 and 64 that the test
    // expects.
    Color tint{0.5f, 0.25f, 1, 1};

protected:
    void FillMesh(UiGeometry& out, const Rect& rect) const override {
        const Color32 c = Color32::From(tint);
        AddVertex(out, {rect.x, rect.y}, c, {0, 0});
        AddVertex(out, {rect.x, rect.YMax()}, c, {0, 1});
        AddVertex(out, {rect.XMax(), rect.YMax()}, c, {1, 1});
        AddVertex(out, {rect.XMax(), rect.y}, c, {1, 0});
        // Two triangles share the diagonal from corner 0 to corner 2 and run the same way round.
        out.indices.insert(out.indices.end(), {0, 1, 2, 2, 3, 0});
    }
};

// The device is created once for the suite, while each test gets its own scene: a 180 x 180 patch
// inside a 100 x 100 masked viewport, so the patch overhangs the mask by 40 on every side.
class MeshGraphicDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a driver already set in the environment. It has to be set
        // before the device is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ShaderLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/shaders");
        GraphicsOptions options;
        options.width = 64;
        options.height = 64;
        options.hidden = true;
        options.vsync = false;
        device = GraphicsDevice::Create(options);
    }
    static void TearDownTestSuite() { device.reset(); }
    static std::unique_ptr<GraphicsDevice> device;

    MeshGraphicDrawing() {
        SceneObject& eye = scene.CreateObject("Camera");
        camera = &eye.Add<Camera>();
        camera->halfHeight = 5;
        camera->clearColor = Color::Black();
        // Drawing goes to this target, so the picture is 200 x 200 whatever the size of the hidden
        // 64 x 64 window.
        camera->target = RenderTarget::Create(200, 200, "mesh graphic test");
        SceneObject& root = scene.CreateObject("UI");
        canvas = &root.Add<Canvas>();
        canvas->worldCamera = camera;
        // The hit test below needs this on the canvas object; drawing does not.
        root.Add<GraphicRaycaster>();
        SceneObject& viewport = root.CreateChild("Viewport");
        RectNode& node = viewport.Add<RectNode>();
        node.SetSizeDelta({100, 100});
        viewport.Add<RectMask>();
        SceneObject& object = viewport.CreateChild("Patch");
        object.Add<RectNode>().SetSizeDelta({180, 180});
        patch = &object.Add<Patch>();
    }
    // Runs before the suite's teardown resets the device, so the scene's objects go while the
    // device still exists.
    ~MeshGraphicDrawing() override { scene.DestroyAll(); }

    Image Draw() {
        SceneRenderer::Render(scene, *camera);
        // The pixels are read from the active target, so the camera's target is selected first.
        Graphics::SetActiveTarget(camera->target.get());
        return Graphics::ReadPixels();
    }

    Scene scene;
    // These three point at components owned by the scene and are not to be deleted here.
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    Patch* patch = nullptr;
};

std::unique_ptr<GraphicsDevice> MeshGraphicDrawing::device;

TEST_F(MeshGraphicDrawing, ByteColoursAreClippedByMasks) {
    UiGeometry geometry;
    patch->BuildGeometry(geometry);
    ASSERT_EQ(geometry.vertices.size(), 4u);
    // The vertex holds the rounded byte as a fraction, 128 / 255, and not the tint's exact 0.5.
    EXPECT_EQ(geometry.vertices[0].color, (Color{128 / 255.0f, 64 / 255.0f, 1, 1}));

    const Image frame = Draw();
    EXPECT_EQ(frame.At(100, 100), (Rgba{128, 64, 255, 255}));
    // The quad is 180 wide, the mask 100: it shows from pixel 50 to 149 only.
    EXPECT_EQ(frame.At(52, 100), (Rgba{128, 64, 255, 255}));
    // The quad alone would span pixels 10 to 190, so 45 lies inside it but left of the mask and
    // shows the black clear colour. The next check does the same vertically.
    EXPECT_EQ(frame.At(45, 100), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(frame.At(100, 155), (Rgba{0, 0, 0, 255}));
}

TEST_F(MeshGraphicDrawing, CatchesNoHitsWhenItIsNoRaycastTarget) {
    // Corners 0 and 2 are opposite, so the mean of their screen points is the centre of the patch.
    const Vec2 centre = canvas->WorldToScreen(patch->Node().WorldCorners()[0]) / 2 +
                        canvas->WorldToScreen(patch->Node().WorldCorners()[2]) / 2;
    // The viewport lies under the same point, but only one hit is expected. No frame is drawn in
    // this test, so hit testing cannot depend on one.
    EXPECT_EQ(EventSystem::RaycastAll(centre).size(), 1u);
    patch->raycastTarget = false;
    EXPECT_TRUE(EventSystem::RaycastAll(centre).empty());
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
