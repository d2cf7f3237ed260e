/*
 * Checks how bottle skins are drawn off screen, first by the numbers sent to the skin shader and
 * then by the pixels that come out. Apply writes a look into one material shared by the whole
 * renderer, and the bakes draw with it, so tests read that material right after the call they
 * check. Pixel tests copy a baked texture into a target of the same size and read it back to the
 * CPU. A second group draws a small quad with the two sweep shaders at chosen times and counts the
 * pixels they light. Setup must run before the skin renderer is used, and its state carries over
 * from test to test.
 */
#include "view/art/BottleSkinRenderer.h"

#include "../ViewTestDevice.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/TemporaryTargets.h"
#include "engine/render/Texture.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BottleLook.h"
#include "view/art/BottleLooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Brimwell::View {
namespace {

using namespace Brimwell::Engine;

class BottleSkinRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Testing::EnsureDevice();
        ArtCatalog art;
        art.motifs = Sprite::Create(Texture::LoadPng(Testing::ProjectAssets() + "/art/motifs.png"));
        BottleSkinRenderer::Setup(&art);
    }

    // The single material of the renderer. Its values stay until the next Apply or bake replaces
    // them, whichever test made them.
    static Material& M() { return *BottleSkinRenderer::SkinMaterial(); }
    // Reads one entry of a uniform array; at() throws if the array is shorter than expected.
    static Vec4 Slot(const char* name, std::size_t i) { return M().Properties().GetVectors(PropertyId(name)).at(i); }
};

// Draws a texture 1:1 into a target of its size and reads it back.
Image Pixels(const std::shared_ptr<Texture>& texture) {
    // Compiled on the first call and kept. It samples at pixel centres and always at mip level 0,
    // and blending is off, so the texels arrive unfiltered with their alpha intact.
    static auto shader = Shader::FromSource("Tests/ShowTexture", R"(
uniform sampler2D _MainTex;
uniform vec4 _Size;
#pass 0
#blend off
#vertex
in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 fragColor;
void main() { fragColor = textureLod(_MainTex, gl_FragCoord.xy / _Size.xy, 0.0); }
)");
    Material show(shader);
    show.SetTexture("_MainTex", texture);
    show.SetVector("_Size", {static_cast<float>(texture->Width()), static_cast<float>(texture->Height()), 0, 0});
    auto target = RenderTarget::Create(texture->Width(), texture->Height());
    Graphics::Blit(target.get(), &show, 0);
    // Reads from the active target, so it has to come before the target is released below.
    Image image = Graphics::ReadPixels();
    Graphics::SetActiveTarget(nullptr);
    return image;
}

TEST_F(BottleSkinRendererTest, MeasuresTheCanvasOfEveryCapacity) {
    // Each slot adds 100 pixels. The canvas is the sprite plus 46 pixels of margin, 16 of them
    // below: 492 + 46 = 538 at capacity 4.
    const int heights[] = {338, 438, 538, 638, 738, 838, 938};
    for (int c = 2; c <= 8; ++c) {
        EXPECT_EQ(BottleSkinRenderer::CanvasSize(c), (BottleSkinRenderer::Size{204, heights[c - 2]})) << c;
    }
    EXPECT_FLOAT_EQ(BottleSkinRenderer::PivotY(4), 16.0f / 538.0f);
    EXPECT_EQ(BottleSkinRenderer::SpriteHeight(6), 692);
    EXPECT_EQ(BottleSkinRenderer::InteriorTop(2), 261);
    EXPECT_TRUE(BottleSkinRenderer::IsReady());
}

// The shader draws the default bottle frame only: other metrics are taken, and warned about once.
TEST_F(BottleSkinRendererTest, WarnsOnceWhenTheCatalogsBottleDiffersFromTheFrame) {
    ArtCatalog taller;
    taller.bottle.spriteHeight = 520;
    {
        LogCapture log;
        BottleSkinRenderer::Setup(&taller);
        // The same measures a second time must not add another warning.
        BottleSkinRenderer::Setup(&taller);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        // The canvas follows the catalog all the same: 520 + 46 = 566.
        EXPECT_EQ(BottleSkinRenderer::CanvasSize(4).height, 566);
    }
    // The renderer's state is static, so the default measures are put back for the tests that
    // follow.
    const ArtCatalog plain;
    BottleSkinRenderer::Setup(&plain);
    EXPECT_EQ(BottleSkinRenderer::CanvasSize(4).height, 538);
    EXPECT_TRUE(BottleSkinRenderer::IsReady());
}

TEST_F(BottleSkinRendererTest, PacksOrnamentsIntoTheEightSlots) {
    // Degrees to radians: looks give angles in degrees, the shader gets radians.
    const float rad = 0.017453292f;
    BottleLook one("one");
    one.WithOrnament(Motif::Leaf, 42, -26, 30, "#FF0000", -50, true, true);
    BottleSkinRenderer::Apply(one, M(), 4, {204, 538}, 1, 16);
    // A slot holds the motif's number, x, y and size. A negative y counts down from the interior's
    // top, so -26 at capacity 4 becomes 461 - 26 = 435.
    EXPECT_EQ(Slot("_Orn", 0), (Vec4{9, 42, 435, 30}));
    EXPECT_EQ(Slot("_OrnB", 0), (Vec4{-50 * rad, 4, 1, 1}));
    // The mirrored copy takes the next slot with x, size and angle negated; the negative size
    // tells the shader to flip the motif.
    EXPECT_EQ(Slot("_Orn", 1), (Vec4{9, -42, 435, -30}));
    EXPECT_EQ(Slot("_OrnB", 1), (Vec4{50 * rad, 4, 1, 1}));
    EXPECT_EQ(Slot("_OrnColor", 1), (Vec4{1, 0, 0, 0}));
    // Unused slots must be zeroed, or ornaments of the look applied before would remain in the
    // shared material.
    for (std::size_t i = 2; i < 8; ++i) {
        EXPECT_EQ(Slot("_Orn", i), Vec4{});
        EXPECT_EQ(Slot("_OrnB", i), Vec4{});
        EXPECT_EQ(Slot("_OrnColor", i), Vec4{});
    }
    EXPECT_EQ(M().Properties().GetFloat(PropertyId("_OrnCount")), 2);

    // Seven plain ones and a mirrored eighth: the eighth takes the last slot without its copy.
    BottleLook eight("eight");
    for (int i = 0; i < 7; ++i) eight.WithOrnament(Motif::Star, static_cast<float>(i), 30, 20, "#FFFFFF", 0, false, false);
    eight.WithOrnament(Motif::Heart, 40, -20, 24, "#FFFFFF", 0, true);
    BottleSkinRenderer::Apply(eight, M(), 4, {204, 538}, 1, 16);
    // Star is number 4, and this is the seventh one, with x = 6. Its y of 30 is positive and
    // passes through unchanged.
    EXPECT_EQ(Slot("_Orn", 6), (Vec4{4, 6, 30, 20}));
    EXPECT_EQ(Slot("_Orn", 7), (Vec4{5, 40, 441, 24}));
    EXPECT_EQ(M().Properties().GetFloat(PropertyId("_OrnCount")), 8);

    // Five mirrored ones: the first four fill the slots, the fifth is left out.
    BottleLook five("five");
    for (int i = 0; i < 5; ++i) five.WithOrnament(Motif::Gem, static_cast<float>(10 + i), 30, 20, "#FFFFFF", 0, true, false);
    BottleSkinRenderer::Apply(five, M(), 4, {204, 538}, 1, 16);
    // The fourth pair fills the last two slots. The first 13 is the number of Gem, the second is
    // x, 10 + 3.
    EXPECT_EQ(Slot("_Orn", 6), (Vec4{13, 13, 30, 20}));
    EXPECT_EQ(Slot("_Orn", 7), (Vec4{13, -13, 30, -20}));
    EXPECT_EQ(M().Properties().GetFloat(PropertyId("_OrnCount")), 8);
}

TEST_F(BottleSkinRendererTest, SendsTheLookAndItsPreviewLiquids) {
    const auto& champion = *BottleLooks::Get("bottle_champion");
    BottleSkinRenderer::Apply(champion, M(), 5, {204, 638}, 1, 16);
    const PropertySheet& p = M().Properties();
    // Colours serve here as plain groups of four numbers. Capacity 5 adds one slot of 100 to the
    // sprite height, 492 + 100 = 592, and to the interior's top, 461 + 100 = 561.
    EXPECT_EQ(p.GetColor(PropertyId("_Geo")), (Color{592, 561, 14, 0}));
    EXPECT_EQ(p.GetColor(PropertyId("_GlassTop")).a, 2);
    EXPECT_EQ(p.GetColor(PropertyId("_WallA")).a, 2);   // Metal
    EXPECT_EQ(p.GetColor(PropertyId("_Rim")), (Color{3, 1, 0, 18}));
    EXPECT_EQ(p.GetColor(PropertyId("_RimOpt")), (Color{0, 1, 0, 0}));
    EXPECT_EQ(p.GetColor(PropertyId("_Collar")), (Color{2, 24, 20, 1}));
    EXPECT_EQ(p.GetColor(PropertyId("_Base")), (Color{2, 36, 1, 0}));
    EXPECT_EQ(p.GetColor(PropertyId("_Ink")).a, 2.5f);
    const auto liquid = p.GetVectors(PropertyId("_Liquid"));
    ASSERT_EQ(liquid.size(), 4u);
    // A w of 1 marks a liquid as present; the last entry has none and must be all zero.
    EXPECT_EQ(liquid[0].w, 1);
    EXPECT_EQ(liquid[2].w, 1);
    EXPECT_EQ(liquid[3], Vec4{});
}

TEST_F(BottleSkinRendererTest, FitsThePreviewIntoItsTarget) {
    struct Case {
        int w, h;
        float perPixel, coveredX, coveredY, marginBottom;
    };
    // Canvas pixels per target pixel is the larger of 204 / w and 538 / h, so the whole bottle
    // fits. At 200 by 800 the width decides: 204 / 200 = 1.02, covering 816 pixels in height. The
    // spare 278 are split evenly, which lifts the bottom margin to 16 + 139 = 155.
    const Case cases[] = {{300, 300, 538.0f / 300, 538, 538, 16},
                          {600, 400, 538.0f / 400, 807, 538, 16},
                          {200, 800, 1.02f, 204, 816, 155}};
    const auto& look = *BottleLooks::Get("bottle_sky");
    for (const Case& c : cases) {
        auto target = RenderTarget::Create(c.w, c.h);
        ASSERT_TRUE(BottleSkinRenderer::BakePreview(&look, target.get()));
        // The bake leaves its values in the shared material: covered width and height in r and g,
        // pixel ratio in b, bottom margin in a.
        const Color canvas = M().Properties().GetColor(PropertyId("_Canvas"));
        EXPECT_NEAR(canvas.b, c.perPixel, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas.r, c.coveredX, 1e-3f);
        EXPECT_NEAR(canvas.g, c.coveredY, 1e-3f);
        EXPECT_NEAR(canvas.a, c.marginBottom, 1e-3f);
    }
    // Missing input is refused with false, and no target is left active.
    EXPECT_FALSE(BottleSkinRenderer::BakePreview(nullptr, nullptr));
    EXPECT_EQ(Graphics::ActiveTarget(), nullptr);
}

TEST_F(BottleSkinRendererTest, BakesBothSidesWithAFullMipChain) {
    std::shared_ptr<Texture> back, front;
    ASSERT_TRUE(BottleSkinRenderer::Bake(BottleLooks::Get("bottle_sky").get(), 4, back, front));
    ASSERT_TRUE(back && front);
    EXPECT_EQ(back->Width(), 204);
    EXPECT_EQ(back->Height(), 538);
    // Trilinear filtering blends between mip levels, so it needs the chain to be there.
    EXPECT_TRUE(back->HasMipmaps());
    EXPECT_EQ(back->Filter(), FilterMode::Trilinear);
    EXPECT_EQ(back->WrapU(), WrapMode::Clamp);
    EXPECT_EQ(back->name, "bottle_sky back");
    EXPECT_EQ(front->name, "bottle_sky front");
    EXPECT_FALSE(BottleSkinRenderer::Bake(nullptr, 4, back, front));
    // A failed bake clears both outputs, so the textures of the earlier success cannot be mistaken
    // for its result.
    EXPECT_FALSE(back || front);
}

// Every pass paints every pixel: a target filled with magenta keeps none of it.
TEST_F(BottleSkinRendererTest, EveryPassWritesEveryPixel) {
    const auto& look = *BottleLooks::Get("bottle_carnival");
    const auto size = BottleSkinRenderer::CanvasSize(4);
    auto target = TemporaryTargets::Get(size.width, size.height);
    // One Apply serves all three passes, as they draw from the same material values.
    BottleSkinRenderer::Apply(look, M(), 4, {204, 538}, 1, 16);
    for (int pass = 0; pass < 3; ++pass) {
        Graphics::SetActiveTarget(target.get());
        // A pooled target may hold an older picture. Clearing before each pass also keeps one pass
        // from covering up gaps in the next.
        Graphics::Clear({1, 0, 1, 1});
        ASSERT_TRUE(BottleSkinRenderer::Render(*target, pass, "probe"));
        // Set again so the read does not depend on which target Render left active.
        Graphics::SetActiveTarget(target.get());
        const Image image = Graphics::ReadPixels();
        int magenta = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const auto px = image.At(x, y);
                // Painted transparent pixels are all zero and do not count; only an untouched
                // pixel keeps exact magenta.
                if (px[0] == 255 && px[1] == 0 && px[2] == 255) ++magenta;
            }
        EXPECT_EQ(magenta, 0) << "pass " << pass;
    }
    Graphics::SetActiveTarget(nullptr);
    TemporaryTargets::Return(target);
}

// Premultiplied `top` over `under`.
std::array<float, 4> Over(std::array<float, 4> under, std::array<std::uint8_t, 4> top) {
    const float a = top[3] / 255.0f;
    std::array<float, 4> out{};
    // Premultiplied colour already contains its alpha, so top is added as it is and only under is
    // scaled. Half-transparent black, alpha 128, over pure green leaves a green of about 0.5.
    for (int i = 0; i < 3; ++i) out[i] = top[i] / 255.0f + under[i] * (1 - a);
    out[3] = a + under[3] * (1 - a);
    return out;
}

// Back, then the liquid, then the front, the way the board draws them.
TEST_F(BottleSkinRendererTest, TheLiquidShowsInsideTheGlassAndNotThroughTheWall) {
    for (const char* id : {"bottle_sky", "bottle_obsidian", "bottle_frost_queen"}) {
        SCOPED_TRACE(id);
        std::shared_ptr<Texture> back, front;
        ASSERT_TRUE(BottleSkinRenderer::Bake(BottleLooks::Get(id).get(), 4, back, front));
        const Image b = Pixels(back);
        const Image f = Pixels(front);
        const std::array<float, 4> green{0, 1, 0, 1};
        const auto composite = [&](int x, int y) {
            std::array<float, 4> c = Over({0, 0, 0, 0}, b.At(x, y));
            // Green has alpha 1, so 1 - green[3] is 0 and the liquid replaces whatever the back
            // painted. What is left is the front over solid green.
            c = {c[0] * (1 - green[3]) + green[0], c[1] * (1 - green[3]) + green[1], c[2] * (1 - green[3]) + green[2], 1};
            return Over(c, f.At(x, y));
        };
        // The middle of the column, in the second slot: mostly liquid.
        const auto inside = composite(102, 16 + 150);
        // Column 102 is the middle of the 204 pixel canvas, and the 16 in y skips the bottom
        // margin. The front may tint the liquid, but green must stay clearly ahead of red.
        EXPECT_GT(inside[1], 0.55f);
        EXPECT_GT(inside[1], inside[0] + 0.2f);
        // On the wall band: the front hides the liquid.
        const auto wall = composite(102 - 80, 16 + 250);
        // 80 pixels from the middle lies between the liquid's edge at 62 and the bottle's edge at
        // 86. An alpha of 255 gives the liquid a weight of 0, so the composite must equal the
        // front.
        EXPECT_EQ(f.At(102 - 80, 16 + 250)[3], 255);
        EXPECT_LT(std::abs(wall[1] - f.At(102 - 80, 16 + 250)[1] / 255.0f), 0.01f);
        // Beside the bottle nothing is painted.
        EXPECT_EQ(b.At(3, 250)[3], 0);
        // Column 3 is inside the 16 pixel side margin, since the bottle takes 172 of the 204
        // pixels.
        EXPECT_EQ(f.At(3, 250)[3], 0);
    }
}

// The bakes hold premultiplied colour, as the engine's targets do: transparent texels are zero and no
// colour exceeds its alpha, so filtering and mip levels pull in no dark fringe.
TEST_F(BottleSkinRendererTest, BakesArePremultiplied) {
    std::shared_ptr<Texture> back, front;
    ASSERT_TRUE(BottleSkinRenderer::Bake(BottleLooks::Get("bottle_neon_pink").get(), 4, back, front));
    EXPECT_TRUE(back->premultiplied);
    for (const Image& image : {Pixels(back), Pixels(front)}) {
        int over = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const auto px = image.At(x, y);
                // One step of slack covers the rounding of colour and alpha to 8 bits.
                if (px[0] > px[3] + 1 || px[1] > px[3] + 1 || px[2] > px[3] + 1) ++over;
            }
        EXPECT_EQ(over, 0);
        EXPECT_EQ(image.At(0, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    }
}

// A slot with a negative size is the left-to-right image of the plain one.
TEST_F(BottleSkinRendererTest, AMirroredSlotIsTheFlipOfThePlainOne) {
    // The bare glass is baked as a reference, so the comparison can tell ornament pixels from the
    // rest.
    BottleLook none("none");
    none.Glass("#FFFFFF", std::nullopt, 1.4f).WithShine(0, 0, 0);
    BottleLook plain = none;
    plain.WithOrnament(Motif::Feather, 30, -120, 44, "#FF8A1F", -35);
    BottleLook mirrored = none;
    // The flip of the plain ornament by hand: x and angle change sign here, and the size is set
    // negative on the next line, as Apply does for a mirrored copy.
    mirrored.WithOrnament(Motif::Feather, -30, -120, 44, "#FF8A1F", 35);
    mirrored.Ornaments[0].Size = -44;
    std::shared_ptr<Texture> back, frontNone, frontPlain, frontMirrored;
    ASSERT_TRUE(BottleSkinRenderer::Bake(&none, 4, back, frontNone));
    ASSERT_TRUE(BottleSkinRenderer::Bake(&plain, 4, back, frontPlain));
    ASSERT_TRUE(BottleSkinRenderer::Bake(&mirrored, 4, back, frontMirrored));
    const Image n = Pixels(frontNone), p = Pixels(frontPlain), m = Pixels(frontMirrored);
    int compared = 0, matched = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const auto a = p.At(x, y);
            const auto base = n.At(x, y);
            // Keeps opaque pixels whose channels differ from the bare glass by 60 or more in
            // total. The byte values are promoted to int before subtracting, so the differences
            // cannot wrap.
            if (a[3] != 255 || (std::abs(a[0] - base[0]) + std::abs(a[1] - base[1]) + std::abs(a[2] - base[2])) < 60) continue;
            ++compared;
            // Column x pairs with width - 1 - x, so 0 meets 203 on a canvas 204 wide.
            const auto flipped = m.At(p.Width() - 1 - x, y);
            if (std::abs(a[0] - flipped[0]) + std::abs(a[1] - flipped[1]) + std::abs(a[2] - flipped[2]) < 24) ++matched;
        }
    // If the ornament were not drawn at all, nothing would be compared and the ratio below would
    // mean little.
    EXPECT_GT(compared, 200);
    // 95 % in whole numbers: with 201 pixels compared, the bound is 190 and at least 191 must
    // match. The rest allows for sampling differences along the edges.
    EXPECT_GT(matched, compared * 95 / 100);
}

}  // namespace
}  // namespace Brimwell::View

namespace Brimwell::View {
namespace {

using namespace Brimwell::Engine;

// Draws a 64 x 64 quad of `texture` with the material over transparent black at shader time t.
Image Sweep(const Material& material, const std::shared_ptr<Texture>& texture, float t) {
    auto target = RenderTarget::Create(64, 64);
    Graphics::SetActiveTarget(target.get());
    Graphics::Clear(Color::Clear());
    Graphics::PushTransform();
    Graphics::LoadPixelProjection();
    // The time is set by hand, so where the band stands depends on t and not on the running clock.
    Graphics::SetTime(t);
    const Color white = Color::White();
    // The quad covers the target exactly, one texel per pixel for a 64 x 64 texture.
    const std::array<Vertex, 4> quad{{{{0, 0, 0}, white, {0, 0}}, {{0, 64, 0}, white, {0, 1}},
                                       {{64, 64, 0}, white, {1, 1}}, {{64, 0, 0}, white, {1, 0}}}};
    Graphics::DrawQuads(quad, &material, 0, texture);
    // The read comes before the reset, while this target is still the active one.
    Image image = Graphics::ReadPixels();
    Graphics::PopTransform();
    Graphics::SetActiveTarget(nullptr);
    return image;
}

// A 64 x 64 picture: the left half opaque grey, the right half transparent.
std::shared_ptr<Texture> HalfShape() {
    // Starts fully transparent, so only the 32 left columns need to be set.
    Image image(64, 64, Color::Clear());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) image.Set(x, y, {128, 128, 128, 255});
    return Texture::FromImage(image);
}

// Needs no skin renderer set-up: the materials are found by name and drawn on the device directly.
class SweepShaders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::EnsureDevice(); }
};

// The board's sweep paints only its band, only inside the bottle's shape, and only in the first half of
// its period.
TEST_F(SweepShaders, TheBoardShimmerPaintsTheBandInsideTheShape) {
    auto material = Material::Find("Brimwell/SkinShimmer");
    ASSERT_TRUE(material);
    // The first number is the period of 2, so t = 0.5 is a quarter of the way and t = 1.5 three
    // quarters, inside the resting half.
    material->SetVector("_Sweep", {2, 0.05f, 1, 0});
    material->SetColor("_SweepColor", {1, 0.5f, 0, 1});
    material->SetTexture("_BackTex", Texture::Create(1, 1));  // transparent: the front alone shapes it
    const auto shape = HalfShape();
    // At a quarter period the band's centre crosses the middle of the picture.
    const Image during = Sweep(*material, shape, 0.5f);
    int lit = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto px = during.At(x, y);
            // The threshold of 40 leaves out the faint edges of the band, while outside the shape
            // even an alpha of 1 counts as an error.
            if (x < 32 && px[3] > 40) ++lit;
            if (x >= 32 && px[3] > 0) ++outside;
        }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
    // Resting in the second half of the period: nothing at all.
    const Image resting = Sweep(*material, shape, 1.5f);
    // Every fourth pixel each way is enough here, since a band would be many pixels long.
    for (int y = 0; y < 64; y += 4)
        for (int x = 0; x < 32; x += 4) EXPECT_EQ(resting.At(x, y)[3], 0);
}

// The interface sweep keeps the picture and its alpha, brightening only inside it.
TEST_F(SweepShaders, TheInterfaceShimmerStaysInsideThePicturesAlpha) {
    auto material = Material::Find("Brimwell/UiShimmer");
    ASSERT_TRUE(material);
    material->SetVector("_Sweep", {2, 0.08f, 1, 0});
    material->SetColor("_SweepColor", {1, 1, 1, 1});
    const auto shape = HalfShape();
    const Image resting = Sweep(*material, shape, 1.5f);
    // Here the material draws the picture itself, so at rest the grey of 128 must come through.
    // The board's sweep draws only its band and leaves nothing.
    EXPECT_NEAR(resting.At(10, 10)[0], 128, 2);
    EXPECT_EQ(resting.At(10, 10)[3], 255);
    const Image during = Sweep(*material, shape, 0.5f);
    int brighter = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto px = during.At(x, y);
            // The alpha must stay exactly as in the picture while the band passes, both inside and
            // outside the shape.
            EXPECT_EQ(px[3], x < 32 ? 255 : 0);
            // The unlit grey is 128, so a red above 160 can only come from the band.
            if (x < 32 && px[0] > 160) ++brighter;
        }
    EXPECT_GT(brighter, 50);
}

}  // namespace
}  // namespace Brimwell::View
