/*
 * Draws catalog sprites sliced at several sizes and compares blocks of the result with the source
 * picture. Load turns a catalog slot into the decoded image and a sprite, Draw renders that sprite
 * into a target of its own and reads it back, and Mismatches counts the pixels that differ. The
 * comparison works because one texel covers exactly one pixel, so camera size, object position and
 * filter mode all have to agree on that scale.
 */
#include "GlContext.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

namespace Brimwell::Testing {
namespace {

using Engine::Image;

// A catalog sprite drawn sliced by the engine must keep its corners (and, for the bottle, its whole
// base and neck) pixel for pixel at any size the screens use.
class SlicedArtTest : public GlTest {
protected:
    // Keeps the decoded picture beside the sprite made from it, so drawn pixels can be compared
    // with the source on the CPU. The rect is in picture pixels, and the borders run left, bottom,
    // right, top.
    struct Art {
        Image image;
        std::shared_ptr<Engine::Sprite> sprite;
        int x = 0, y = 0, w = 0, h = 0;
        int border[4] = {0, 0, 0, 0};
    };

    static Art Load(const std::string& slot) {
        std::ifstream in(AssetsFolder() + "/art/catalog.json");
        const nlohmann::json manifest = nlohmann::json::parse(in);
        const nlohmann::json& s = manifest["sprites"][slot];
        // The lookup takes two steps: the slot names a texture, and the texture's entry names the
        // file, so several sprites can lie in one picture.
        const std::string file = manifest["textures"][s["texture"].get<std::string>()]["file"];
        Art art;
        art.image = Image::LoadPng(AssetsFolder() + "/" + file);
        auto texture = Engine::Texture::FromImage(art.image);
        // Texel for pixel: the comparison is exact only without filtering.
        texture->SetFilter(Engine::FilterMode::Point);
        art.x = s["rect"][0], art.y = s["rect"][1], art.w = s["rect"][2], art.h = s["rect"][3];
        for (int i = 0; i < 4; ++i) art.border[i] = s["border"][i];
        art.sprite = Engine::Sprite::Create(texture, {static_cast<float>(art.x), static_cast<float>(art.y), static_cast<float>(art.w), static_cast<float>(art.h)},
                                            {s["pivot"][0], s["pivot"][1]}, s["pixelsPerUnit"],
                                            {static_cast<float>(art.border[0]), static_cast<float>(art.border[1]), static_cast<float>(art.border[2]),
                                             static_cast<float>(art.border[3])},
                                            slot);
        return art;
    }

    // Draws the sprite sliced at w x h texels, one texel a pixel, over opaque black, with its
    // drawing's lower-left corner at target pixel (left, bottom).
    static Image Draw(const Art& art, int w, int h, int targetWidth, int targetHeight, int left, int bottom) {
        Engine::Scene scene;
        auto& cameraObject = scene.CreateObject("Camera");
        auto& camera = cameraObject.Add<Engine::Camera>();
        const float ppu = art.sprite->PixelsPerUnit();
        // Makes the view exactly targetHeight texels high. With 100 pixels per unit and a target
        // 256 high, halfHeight is 1.28, so 2.56 units or 256 texels fill the 256 rows.
        camera.halfHeight = static_cast<float>(targetHeight) / (2.0f * ppu);
        camera.clearColor = Engine::Color::Black();
        camera.target = Engine::RenderTarget::Create(targetWidth, targetHeight, "art");
        auto& object = scene.CreateObject("Art");
        const Engine::Vec2 pivot = art.sprite->PivotFraction();
        // The camera stays at the origin, which is the target's centre, so the pivot's pixel is
        // measured from there. For w 240 in a target 256 wide with left 8 and a pivot at 0.5, 8 +
        // 120 - 128 gives 0.
        object.Transform().SetLocalPosition({(static_cast<float>(left) + pivot.x * w - targetWidth * 0.5f) / ppu,
                                             (static_cast<float>(bottom) + pivot.y * h - targetHeight * 0.5f) / ppu, 0.0f});
        auto& drawer = object.Add<Engine::SpriteDrawer>();
        drawer.sprite = art.sprite;
        drawer.mode = Engine::SpriteDrawMode::Sliced;
        // The drawer's size is in world units, hence the division that turns texels into units.
        drawer.size = {static_cast<float>(w) / ppu, static_cast<float>(h) / ppu};
        Engine::SceneRenderer::Render(scene, camera);
        // The pixels are read while the scene, and with it the camera and its target, still
        // exists.
        return Engine::Graphics::ReadPixels();
    }

    // Counts the pixels of a w x h block whose drawn colour differs from the source texel over black.
    static int Mismatches(const Image& drawn, int dx, int dy, const Art& art, int sx, int sy, int w, int h) {
        int bad = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto source = art.image.At(art.x + sx + x, art.y + sy + y);
                const auto got = drawn.At(dx + x, dy + y);
                for (int c = 0; c < 3; ++c) {
                    // The source colour is weighted by its alpha, as over black nothing else adds
                    // to it; the 127 rounds to nearest. A channel of 200 at alpha 128 gives (25600
                    // + 127) / 255 = 100.
                    const int expected = (source[c] * source[3] + 127) / 255;
                    // Two levels of tolerance absorb rounding differences between this integer sum
                    // and the blending on the device.
                    if (std::abs(expected - got[c]) > 2) {
                        ++bad;
                        // Leaves the channel loop, so a pixel counts once however many of its
                        // channels differ.
                        break;
                    }
                }
            }
        return bad;
    }

    static void ExpectCornersKept(const Art& art, int w, int h) {
        SCOPED_TRACE(testing::Message() << art.sprite->name << " at " << w << " x " << h);
        // The target is 8 pixels larger on each side, which leaves cleared pixels around the
        // drawing to look at.
        const int tw = w + 16, th = h + 16, left = 8, bottom = 8;
        const Image drawn = Draw(art, w, h, tw, th, left, bottom);
        const int l = art.border[0], b = art.border[1], r = art.border[2], t = art.border[3];
        // Corners larger than the drawing could not keep their texels. A failed ASSERT leaves just
        // this helper, so the caller still goes on to its next size.
        ASSERT_LE(l + r, w);
        ASSERT_LE(b + t, h);
        EXPECT_EQ(Mismatches(drawn, left, bottom, art, 0, 0, l, b), 0) << "bottom-left corner";
        // Right and top blocks are measured back from the far edge on both sides. At w 240 with a
        // right border of 60, drawn column 8 + 240 - 60 = 188 must match source column art.w - 60.
        EXPECT_EQ(Mismatches(drawn, left + w - r, bottom, art, art.w - r, 0, r, b), 0) << "bottom-right corner";
        EXPECT_EQ(Mismatches(drawn, left, bottom + h - t, art, 0, art.h - t, l, t), 0) << "top-left corner";
        EXPECT_EQ(Mismatches(drawn, left + w - r, bottom + h - t, art, art.w - r, art.h - t, r, t), 0) << "top-right corner";
        // Nothing is drawn outside the asked size.
        EXPECT_EQ(drawn.At(left - 1, bottom + h / 2)[3] == 255 ? drawn.At(left - 1, bottom + h / 2)[0] : 0, 0);
    }
};

TEST_F(SlicedArtTest, PopupPanelKeepsItsCornersAtThreeSizes) {
    const Art panel = Load("popupPanel");
    for (const auto& [w, h] : {std::pair{240, 240}, std::pair{760, 620}, std::pair{860, 880}}) ExpectCornersKept(panel, w, h);
}

TEST_F(SlicedArtTest, PillKeepsItsEndsAtThreeSizes) {
    const Art pill = Load("hudPill");
    for (const auto& [w, h] : {std::pair{160, 100}, std::pair{330, 110}, std::pair{430, 128}}) ExpectCornersKept(pill, w, h);
}

TEST_F(SlicedArtTest, BottleFrameKeepsBaseAndNeckAtCapacitiesTwoFourAndEight) {
    for (const char* slot : {"bottleBack", "bottleFront"}) {
        const Art frame = Load(slot);
        // The sizes below are written for a 172 x 492 frame, so another picture size has to stop
        // the test here.
        ASSERT_EQ(frame.w, 172);
        ASSERT_EQ(frame.h, 492);
        for (const int capacity : {2, 4, 8}) {
            SCOPED_TRACE(testing::Message() << slot << " at capacity " << capacity);
            // Each unit of capacity adds 100 texels to the height: 292 for capacity 2, the
            // picture's own 492 for 4, and 892 for 8.
            const int h = 492 + 100 * (capacity - 4);
            const Image drawn = Draw(frame, 172, h, 188, h + 16, 8, 8);
            const int base = frame.border[1], neck = frame.border[3];
            EXPECT_EQ(Mismatches(drawn, 8, 8, frame, 0, 0, 172, base), 0) << "the base";
            EXPECT_EQ(Mismatches(drawn, 8, 8 + h - neck, frame, 0, 492 - neck, 172, neck), 0) << "the neck and rim";
            // The stretched middle repeats the rows between them: every drawn row there matches the
            // source row just above the base.
            const int middle = h - base - neck;
            // Samples rows spread over the middle instead of all of them. The lower limit of 1
            // keeps the loop moving when the middle has fewer than 7 rows.
            for (int row = 0; row < middle; row += std::max(1, middle / 7))
                EXPECT_EQ(Mismatches(drawn, 8, 8 + base + row, frame, 0, base + 1, 172, 1), 0) << "middle row " << row;
        }
    }
}

}  // namespace
}  // namespace Brimwell::Testing
