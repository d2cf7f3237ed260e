/*
 * Renders small pictures off screen and reads the pixels back to check how sprites blend, filter
 * and batch. Disc and Quad supply the textures and geometry, and the tests compare two renderings
 * of a scene or look for pixels that a wrong blend would darken. Drawing goes through Graphics,
 * whose active target, projection, batching switch and statistics are shared state, so a test sets
 * its target, clears it and loads the projection before it draws. Draws may be queued, and
 * ReadPixels is the point where their result is looked at.
 */
#include "RenderFixture.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Brimwell::Engine::Testing {
namespace {

class CompositingTest : public RenderTest {
protected:
    void SetUp() override { Graphics::SetErrorChecks(true); }
    // Batching is shared by the whole process and one test switches it off, so it goes back on
    // here however that test ends.
    void TearDown() override { Graphics::SetBatching(true); }
};

// A soft-edged disc of `colour` on transparent black (straight alpha, as a painted picture comes).
Image Disc(int size, std::array<std::uint8_t, 3> colour, float alpha = 1.0f) {
    Image image(size, size);
    const float centre = static_cast<float>(size) / 2;
    // The margin of 2 keeps the outermost texels fully transparent. For size 40 the centre is 20
    // and the radius 18, so alpha is full up to a distance of 15.5 and falls to 0 at 18.
    const float radius = centre - 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            const float a = std::clamp((radius - d) / 2.5f, 0.0f, 1.0f) * alpha;
            // Texels outside the disc keep the image's initial value, which leaves no trace of the
            // disc's colour there. The magnification test below depends on that.
            if (a > 0)
                image.Set(x, y, {colour[0], colour[1], colour[2], static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    return image;
}

// Corners run counter-clockwise from (x0, y0) when y points up, and v grows with y, so the bottom
// row of an image lands at y0.
std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, Color tint = Color::White()) {
    return {{{x0, y0, 0}, tint, {0, 0}}, {{x1, y0, 0}, tint, {1, 0}}, {{x1, y1, 0}, tint, {1, 1}}, {{x0, y1, 0}, tint, {0, 1}}};
}

// The picture: an opaque white disc, a half-transparent red one over it and a faint blue corner.
void DrawPicture(const std::shared_ptr<Texture>& white, const std::shared_ptr<Texture>& red, const Material& sprite) {
    // Draws into whichever target is active and does not clear it, so the caller does both first.
    // The order of the three quads matters because they are blended over one another.
    Graphics::LoadPixelProjection();
    Graphics::DrawQuads(Quad(4, 4, 44, 44), &sprite, 0, white);
    Graphics::DrawQuads(Quad(20, 14, 60, 54), &sprite, 0, red);
    Graphics::DrawQuads(Quad(0, 40, 24, 64, {0.2f, 0.4f, 1.0f, 0.3f}), &sprite, 0, nullptr);
}

TEST_F(CompositingTest, APictureBakedIntoATransparentTargetAndDrawnAgainEqualsThePictureDrawnDirectly) {
    const auto sprite = Material::Shared("Brimwell/Sprite");
    ASSERT_NE(sprite, nullptr);
    const auto white = Texture::FromImage(Disc(40, {255, 255, 255}));
    const auto red = Texture::FromImage(Disc(40, {230, 30, 40}, 0.55f));
    auto baked = RenderTarget::Create(64, 64, "baked");
    Graphics::SetActiveTarget(baked.get());
    Graphics::Clear(Color::Clear());
    DrawPicture(white, red, *sprite);
    // Baking over transparent black already multiplies colour by alpha: the red disc at alpha 140
    // leaves 230 * 140 / 255 = 126 in red. Drawing that again must not multiply once more, or 126
    // would drop to about 69 over black. This flag marks the texture as already multiplied.
    ASSERT_TRUE(baked->ColorTexture()->premultiplied);

    auto direct = RenderTarget::Create(64, 64, "direct");
    auto again = RenderTarget::Create(64, 64, "again");
    const Color backgrounds[] = {Color::White(), Color::Black(), {0.1f, 0.55f, 0.35f, 1}};
    for (const Color background : backgrounds) {
        Graphics::SetActiveTarget(direct.get());
        Graphics::Clear(background);
        DrawPicture(white, red, *sprite);
        const Image expected = Graphics::ReadPixels();

        Graphics::SetActiveTarget(again.get());
        Graphics::Clear(background);
        Graphics::LoadPixelProjection();
        // The 64 x 64 texture covers the 64 x 64 target one texel to one pixel, so filtering adds
        // no difference of its own.
        Graphics::DrawQuads(Quad(0, 0, 64, 64), sprite.get(), 0, baked->ColorTexture());
        const Image got = Graphics::ReadPixels();

        // The largest difference over all pixels and channels. One step is allowed because the
        // baked path rounds to bytes once more than the direct one.
        int worst = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(got.At(x, y)[c]) - int(expected.At(x, y)[c])));
        EXPECT_LE(worst, 1) << "background " << background.r << " " << background.g << " " << background.b;
        // The white disc's middle stays white (a straight-alpha composite showed 191 here).
        if (background == Color::Black()) {
            // Pixel (12, 24) lies about 11.5 from the white disc's centre at (24, 24), inside its
            // opaque part, and outside both the red disc and the blue corner.
            EXPECT_TRUE(PixelNear(got, 12, 24, {255, 255, 255, 255}, 1));
        }
    }
}

TEST_F(CompositingTest, AMagnifiedSpriteShowsNoDarkRingPremultipliedOrStraightWithBleeding) {
    // A red disc on transparent black texels, drawn 4x over white: every pixel lies between red and
    // white, so red stays full; a dark ring would pull it down where the edge is filtered.
    const auto sprite = Material::Shared("Brimwell/Sprite");
    ASSERT_NE(sprite, nullptr);
    const Image disc = Disc(16, {255, 0, 0});
    for (const bool premultiply : {true, false}) {
        // The same disc is uploaded once premultiplied and once with straight alpha, and both have
        // to pass the same check.
        const auto texture = Texture::FromImage(disc, false, premultiply);
        auto target = RenderTarget::Create(64, 64);
        Graphics::SetActiveTarget(target.get());
        Graphics::Clear(Color::White());
        Graphics::LoadPixelProjection();
        Graphics::DrawQuads(Quad(0, 0, 64, 64), sprite.get(), 0, texture);
        const Image got = Graphics::ReadPixels();
        // Red alone is enough to look at: the disc and the white background both have 255 there,
        // so a correct blend of the two stays at 255 for any alpha.
        int darkest = 255;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) darkest = std::min(darkest, int(got.At(x, y)[0]));
        EXPECT_GE(darkest, 254) << (premultiply ? "premultiplied" : "straight with bleeding");
        EXPECT_TRUE(PixelNear(got, 32, 32, {255, 0, 0, 255}, 1));
    }
    // Without bleeding, straight texels do ring: what the bleeding is for.
    const auto raw = Texture::Create(16, 16, TextureFormat::Rgba8, disc.Bytes());
    // These texels went in untouched. Halfway between opaque red and transparent black the filter
    // gives red 0.5 at alpha 0.5, which over white comes to 0.25 + 0.5 = 0.75, or about 191
    // instead of 255.
    auto target = RenderTarget::Create(64, 64);
    Graphics::SetActiveTarget(target.get());
    Graphics::Clear(Color::White());
    Graphics::LoadPixelProjection();
    Graphics::DrawQuads(Quad(0, 0, 64, 64), sprite.get(), 0, raw);
    const Image ringed = Graphics::ReadPixels();
    int darkest = 255;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) darkest = std::min(darkest, int(ringed.At(x, y)[0]));
    EXPECT_LT(darkest, 250);
}

TEST_F(CompositingTest, BatchingKeepsTheDrawOrderPixelForPixel) {
    const auto sprite = Material::Shared("Brimwell/Sprite");
    ASSERT_NE(sprite, nullptr);
    const auto a = Texture::FromImage(Disc(24, {240, 60, 50}, 0.8f));
    const auto b = Texture::FromImage(Disc(24, {40, 90, 230}, 0.7f));
    // Draws the same scene into a fresh target and returns its pixels with the number of draw
    // calls, so that the two batching modes can be compared.
    const auto draw = [&] {
        auto target = RenderTarget::Create(96, 64);
        Graphics::SetActiveTarget(target.get());
        Graphics::Clear({0.9f, 0.9f, 0.8f, 1});
        Graphics::LoadPixelProjection();
        Graphics::ResetStats();
        // a b a b ... overlapping, then a run of a's moved by model matrices, then b again.
        for (int i = 0; i < 8; ++i) {
            // Quads 30 wide at a step of 9 overlap their neighbours by 21, so a changed order
            // would show in the blended pixels.
            const float x = static_cast<float>(i) * 9;
            Graphics::DrawQuads(Quad(x, 4, x + 30, 34), sprite.get(), 0, i % 2 ? b : a);
        }
        const std::vector<std::uint32_t> indices{0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 5; ++i) {
            const Mat4 model = Mat4::TRS({static_cast<float>(i) * 12, 30, 0}, Quat::Identity(), Vec3::One());
            Graphics::DrawVertices(Quad(0, 0, 28, 28), indices, model, sprite.get(), 0, nullptr, a);
        }
        // Covers part of the moved quads with a translucent tint, so merging them must not push
        // them past this draw.
        Graphics::DrawQuads(Quad(40, 20, 90, 60, {1, 1, 1, 0.6f}), sprite.get(), 0, b);
        const Image image = Graphics::ReadPixels();
        // The pixels are read before the count, so that draws still waiting in the queue have been
        // issued when the calls are counted.
        return std::make_pair(image, Graphics::Stats().drawCalls);
    };
    Graphics::SetBatching(false);
    const auto [reference, singleDraws] = draw();
    Graphics::SetBatching(true);
    const auto [batched, batchedDraws] = draw();
    // Unbatched, each quad is a call of its own: 8 alternating, 5 moved and 1 last.
    EXPECT_EQ(singleDraws, 14u);
    // Eight alternating draws stay eight; the five moved a's go as one; then the last b.
    EXPECT_EQ(batchedDraws, 10u);
    // The tolerance is 0, since batching may change the number of calls but no pixel. ASSERT stops
    // at the first difference instead of reporting up to 6144 of them.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) ASSERT_TRUE(PixelNear(batched, x, y, reference.At(x, y), 0)) << x << "," << y;
}

TEST_F(CompositingTest, AMaterialChangedBetweenQueuedDrawsDrawsEachWithTheValuesItHadThen) {
    const auto material = Material::Find("Brimwell/Sprite");
    ASSERT_NE(material, nullptr);
    const auto red = Texture::FromImage(Image(1, 1, Color{1, 0, 0, 1}));
    const auto green = Texture::FromImage(Image(1, 1, Color{0, 1, 0, 1}));
    auto target = RenderTarget::Create(16, 8);
    Graphics::SetActiveTarget(target.get());
    Graphics::Clear(Color::Black());
    Graphics::LoadPixelProjection();
    material->SetTexture("_MainTex", red);
    // No texture is passed, so the quad samples the material's _MainTex. If a queued draw looked
    // that up only when it was issued, the left half would turn green as well.
    Graphics::DrawQuads(Quad(0, 0, 8, 8), material.get(), 0);
    material->SetTexture("_MainTex", green);
    Graphics::DrawQuads(Quad(8, 0, 16, 8), material.get(), 0);
    const Image got = Graphics::ReadPixels();
    EXPECT_TRUE(PixelNear(got, 3, 3, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(PixelNear(got, 12, 3, {0, 255, 0, 255}, 0));
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
