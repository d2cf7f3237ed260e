// Labels drawn on a real GL device at 12, 24, 48 and 200 px and part way through a scale animation.
// The pictures are written next to the test program (label-*.png) to be looked at.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/TextEffects.h"
#include "game/text/PersianText.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brimwell::Engine::Testing {
namespace {

class LabelPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ShaderLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/shaders");
        FontLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/fonts");
        GraphicsOptions options;
        options.width = 64;
        options.height = 64;
        options.hidden = true;
        options.vsync = false;
        device = GraphicsDevice::Create(options);
    }
    static void TearDownTestSuite() { device.reset(); }
    static std::unique_ptr<GraphicsDevice> device;

    struct Drawn {
        Image image;
        int step;
    };

    // One label of `size` at canvas factor 1 (a unit is a pixel), under a node scaled by `scale`, dark
    // on white, written to label-<name>.png.
    Drawn DrawLabel(const std::string& name, int size, float scale, int width, int height) {
        Scene scene;
        SceneObject& eye = scene.CreateObject("Camera");
        Camera& camera = eye.Add<Camera>();
        camera.halfHeight = 5;
        camera.clearColor = Color::White();
        camera.target = RenderTarget::Create(width, height, name);
        SceneObject& root = scene.CreateObject("UI");
        Canvas& canvas = root.Add<Canvas>();
        canvas.worldCamera = &camera;
        SceneObject& holder = root.CreateChild("Popup");
        holder.Add<RectNode>().SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
        holder.Transform().SetLocalScale({scale, scale, 1});
        SceneObject& object = holder.CreateChild("Label");
        RectNode& node = object.Add<RectNode>();
        node.SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
        Label& label = object.Add<Label>();
        label.font = FontLibrary::Interface();
        label.text = Core::PersianText::Shape("سکه‌ی روزانه ۱۲۳");
        label.SetFontSize(size);
        label.alignment = TextAnchor::MiddleCenter;
        label.color = {0.16f, 0.08f, 0.36f, 1};
        SceneRenderer::Render(scene, camera);
        Graphics::SetActiveTarget(camera.target.get());
        Drawn drawn{Graphics::ReadPixels(), label.SizeStep()};
        drawn.image.SavePng("label-" + name + ".png");
        scene.DestroyAll();
        return drawn;
    }

    // Of the pixels the text touches, the share that is fully inked: high for crisp text, low for a
    // smeared picture.
    static double SolidShare(const Image& image) {
        int touched = 0;
        int solid = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const int red = image.At(x, y)[0];  // white 255 down to the text's 41
                if (red < 250) ++touched;
                if (red < 60) ++solid;
            }
        return touched == 0 ? 0 : static_cast<double>(solid) / touched;
    }
};

std::unique_ptr<GraphicsDevice> LabelPictures::device;

TEST_F(LabelPictures, AtEverySizeTheGlyphsAreRasterisedWithinAStepOfTheDrawnSizeAndStaySharp) {
    const struct {
        int size;
        int width;
        int height;
        double solid;  // smallest solid share accepted
    } cases[] = {{12, 160, 40, 0.04}, {24, 300, 60, 0.3}, {48, 560, 110, 0.45}, {200, 2200, 400, 0.6}};
    for (const auto& c : cases) {
        const Drawn drawn = DrawLabel(std::to_string(c.size), c.size, 1.0f, c.width, c.height);
        EXPECT_GE(drawn.step, c.size);
        EXPECT_LE(drawn.step, c.size * 1.1 + 0.5);
        EXPECT_GE(SolidShare(drawn.image), c.solid) << c.size << " px";
    }
}

TEST_F(LabelPictures, MidAnimationTheRestingPicturesAreReusedAndTheTextStaysSharp) {
    DrawLabel("48", 48, 1.0f, 560, 110);
    const auto before = Font::Rasterisations();
    // Each frame is a new label here, so the step it picks is the one a label scaling in would keep.
    const Drawn half = DrawLabel("48-at-0.5", 48, 0.5f, 560, 110);
    const Drawn mid = DrawLabel("48-at-0.75", 48, 0.75f, 560, 110);
    EXPECT_EQ(Font::Rasterisations(), before);
    EXPECT_EQ(half.step, mid.step);
    EXPECT_GE(SolidShare(mid.image), 0.3);
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
