// Drawing checks on a real GL device: a 200 x 200 target seen through the canvas at factor 1, so a
// canvas unit is a pixel and canvas (0, 0) is pixel (100, 100).
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>

namespace Brimwell::Engine::Testing {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

class UiDrawing : public ::testing::Test {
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

    UiDrawing() {
        SceneObject& eye = scene.CreateObject("Camera");
        camera = &eye.Add<Camera>();
        camera->halfHeight = 5;
        camera->target = RenderTarget::Create(200, 200, "ui test");
        SceneObject& root = scene.CreateObject("UI");
        canvas = &root.Add<Canvas>();
        canvas->worldCamera = camera;
    }
    ~UiDrawing() override { scene.DestroyAll(); }

    template <typename T = UiImage>
    T& Add(const std::string& name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& object = (parent ? *parent : canvas->Object()).CreateChild(name);
        RectNode& node = object.Add<RectNode>();
        node.SetAnchoredPosition(position);
        node.SetSizeDelta(size);
        return object.Add<T>();
    }

    Image Draw() {
        SceneRenderer::Render(scene, *camera);
        Graphics::SetActiveTarget(camera->target.get());
        return Graphics::ReadPixels();
    }

    // A 16 x 16 sprite: a red border 4 pixels wide around a green middle.
    static std::shared_ptr<Sprite> FramedSprite(float pixelsPerUnit) {
        Image picture(16, 16, Color{0, 1, 0, 1});
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (x < 4 || x >= 12 || y < 4 || y >= 12) picture.Set(x, y, {255, 0, 0, 255});
        auto texture = Texture::FromImage(picture);
        texture->SetFilter(FilterMode::Point);
        return Sprite::Create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, pixelsPerUnit, {4, 4, 4, 4});
    }

    Scene scene;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

std::unique_ptr<GraphicsDevice> UiDrawing::device;

Rgba Red() { return {255, 0, 0, 255}; }
Rgba Green() { return {0, 255, 0, 255}; }
Rgba Black() { return {0, 0, 0, 255}; }

TEST_F(UiDrawing, SlicedBordersKeepTheirSizeWhileSimpleStretches) {
    // Left edge of a 120 x 60 image at pixel x 40. Sliced at 100 ppu the border is 4 px wide; at 50 ppu
    // it is 8; drawn simple the 16 px sprite stretches its border to 30 px.
    struct Case {
        const char* what;
        ImageType type;
        float ppu;
        int borderPixels;
    };
    const Case cases[] = {{"sliced at 100 ppu", ImageType::Sliced, 100, 4},
                          {"sliced at 50 ppu", ImageType::Sliced, 50, 8},
                          {"simple", ImageType::Simple, 100, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiImage& image = Add("Panel", {0, 0}, {120, 60});
        image.sprite = FramedSprite(c.ppu);
        image.type = c.type;
        const Image frame = Draw();
        EXPECT_EQ(frame.At(40 + c.borderPixels - 1, 100), Red());
        EXPECT_EQ(frame.At(40 + c.borderPixels + 1, 100), Green());
        EXPECT_EQ(frame.At(39, 100), Black());
        image.Object().Destroy();
        scene.CollectDestroyed();
    }
}

TEST_F(UiDrawing, FillFromTheRightCropsInsteadOfSquashing) {
    UiImage& bar = Add("Fill", {0, 0}, {120, 40});
    bar.sprite = FramedSprite(100);
    bar.type = ImageType::Filled;
    bar.fillOrigin = FillOrigin::Right;
    bar.fillAmount = 0.5f;
    Image frame = Draw();
    // Only x 100..160 is drawn, showing the right half of the sprite at full scale: green from its
    // middle, then its 4 px border stretched to 30 px.
    EXPECT_EQ(frame.At(98, 100), Black());
    EXPECT_EQ(frame.At(105, 100), Green());
    EXPECT_EQ(frame.At(125, 100), Green());
    EXPECT_EQ(frame.At(135, 100), Red());
    bar.fillAmount = 0;
    frame = Draw();
    EXPECT_EQ(frame.At(155, 100), Black());
}

TEST_F(UiDrawing, MasksClipAndGroupsFade) {
    UiImage& viewport = Add("Viewport", {0, 0}, {100, 100});
    viewport.color = Color::Clear();
    viewport.Object().Add<RectMask>();
    UiImage& inner = Add("Inner", {0, 0}, {60, 180}, &viewport.Object());
    inner.Object().Add<RectMask>();
    UiImage& wide = Add("Wide", {0, 0}, {180, 180}, &inner.Object());
    wide.color = Color::White();
    SceneObject& faded = canvas->Object().CreateChild("Faded");
    faded.Add<RectNode>().SetAnchoredPosition({-80, -80});
    faded.Add<CanvasGroup>().alpha = 0.5f;
    UiImage& half = Add("Half", {0, 0}, {20, 20}, &faded);
    half.Object().Add<CanvasGroup>().alpha = 0.5f;

    const Image frame = Draw();
    EXPECT_EQ(frame.At(100, 100), (Rgba{255, 255, 255, 255}));
    // The inner mask is 60 wide, the outer 100 tall: the intersection is what shows.
    EXPECT_EQ(frame.At(65, 100), Black());
    EXPECT_EQ(frame.At(100, 40), Black());
    EXPECT_EQ(frame.At(100, 145), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(frame.At(100, 155), Black());
    // Nested groups multiply: a quarter of white over black.
    const Rgba quarter = frame.At(20, 20);
    EXPECT_NEAR(quarter[0], 64, 2);
}

TEST_F(UiDrawing, LabelInkSpansItsMeasuredWidth) {
    Label& label = Add<Label>("Label", {0, 0}, {160, 60});
    label.font = FontLibrary::Interface();
    ASSERT_NE(label.font, nullptr);
    label.text = "HHHH";
    label.SetFontSize(30);
    label.alignment = TextAnchor::MiddleLeft;
    const Image frame = Draw();
    int left = 200, right = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (frame.At(x, y)[0] > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const float measured = label.PreferredWidth();
    // The box starts at pixel 20; the ink lies within the advances, short only by the side bearings.
    EXPECT_GE(left, 20);
    EXPECT_LE(left, 24);
    EXPECT_LE(static_cast<float>(right), 20 + measured);
    EXPECT_GE(static_cast<float>(right), 20 + measured - 6);
}

// The w x h texels of `page` at the slot, as a draw reads them (lower-left first).
Image AtlasTexels(const std::shared_ptr<Texture>& page, GlyphAtlas::Slot slot, int w, int h) {
    static const auto shader = Shader::FromSource(
        "Tests/AtlasTexels",
        "uniform sampler2D _MainTex;\nuniform vec4 _At;\n#pass 0\n#blend off\n#vertex\nin vec3 a_Position;\n"
        "void main() { gl_Position = vec4(a_Position, 1.0); }\n#fragment\nout vec4 fragColor;\n"
        "void main() { fragColor = texelFetch(_MainTex, ivec2(gl_FragCoord.xy) + ivec2(_At.xy), 0); }\n");
    Material material(shader);
    material.SetTexture("_MainTex", page);
    material.SetVector("_At", {static_cast<float>(slot.x), static_cast<float>(slot.y), 0, 0});
    auto target = RenderTarget::Create(w, h);
    EXPECT_TRUE(Graphics::Blit(target.get(), &material, 0));
    return Graphics::ReadPixels();
}

TEST_F(UiDrawing, AGlyphPageKeepsOnlyTheRowsItsShelvesReachAndShowsThemAgainAfterALostDevice) {
    GlyphAtlas atlas;  // its own, so the shared one keeps its pages
    struct Picture {
        int w, h;
        std::vector<std::uint8_t> rows;  // top-down, as FreeType gives them
        GlyphAtlas::Slot slot;
    };
    const auto picture = [](int w, int h, int seed) {
        Picture p{w, h, {}, {}};
        for (int i = 0; i < w * h; ++i) p.rows.push_back(static_cast<std::uint8_t>(1 + (i * 37 + seed) % 254));
        return p;
    };
    std::vector<Picture> pictures{picture(6, 4, 0), picture(10, 20, 90)};
    for (Picture& p : pictures) p.slot = atlas.Place(p.w, p.h, p.rows.data(), p.w);
    constexpr std::size_t Row = GlyphAtlas::PageSize;
    // One shelf as tall as its tallest picture with its padding: 22 of the page's 1024 rows.
    EXPECT_EQ(atlas.BytesHeld(), 22 * Row);
    atlas.Upload();
    EXPECT_EQ(atlas.Stats().bytesUploaded, 22 * Row);

    // Too wide for what is left of the shelf: a second shelf, kept and sent as its own rows only.
    pictures.push_back(picture(1010, 3, 7));
    pictures.back().slot = atlas.Place(1010, 3, pictures.back().rows.data(), 1010);
    EXPECT_EQ(pictures.back().slot.y, 23);
    EXPECT_EQ(atlas.BytesHeld(), 27 * Row);
    atlas.Upload();
    EXPECT_EQ(atlas.Stats().bytesUploaded, (22 + 3) * Row);

    const auto shown = [&] {
        for (const Picture& p : pictures) {
            const Image texels = AtlasTexels(atlas.Page(p.slot.page), p.slot, p.w, p.h);
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x) {
                    const std::uint8_t c = p.rows[static_cast<std::size_t>(p.h - 1 - y) * p.w + x];
                    if (texels.At(x, y) != Rgba{c, c, c, c})
                        return ::testing::AssertionFailure() << p.w << " x " << p.h << " at " << x << ", " << y;
                }
        }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(shown());
    device->SimulateContextLossForTests();
    EXPECT_TRUE(shown()) << "made again from the kept rows";
    EXPECT_EQ(atlas.BytesHeld(), 27 * Row);
    EXPECT_EQ(atlas.PageCount(), 1);
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
