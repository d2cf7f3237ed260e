/*
 * Bakes backdrops into small off-screen targets and reads the pixels back, and also checks the
 * values computed before drawing: the view window, the property sheet and the particle quads. A
 * look is built or fetched, Bake draws it into a target, and Read returns the result as an image
 * that Distance compares within a tolerance. The design canvas is 1080 x 2400 units with row 0 at
 * the bottom, so a 108 x 240 target has ten units to a pixel. The material and the active target
 * are shared between tests, so what a test sets on them must be undone before the next one runs.
 */
#include "view/art/BackdropRenderer.h"

#include "../ViewTestDevice.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "view/art/ArtCatalogReader.h"
#include "view/art/BackgroundLook.h"
#include "view/art/BackgroundLooks.h"
#include "view/art/ParticleField.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Brimwell::View {
namespace {

using Engine::Color;
using Engine::Image;
using Engine::PropertyId;
using Engine::RenderTarget;
using Engine::Vec4;

using Pixel = std::array<std::uint8_t, 4>;

// Rounds to the nearest byte instead of cutting off, so 0.6 becomes 153. Channels must lie in 0 to
// 1, because nothing clamps them before the cast.
Pixel Bytes(Color c) {
    const auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Takes the largest difference of the four channels, not their sum: {10, 20, 30, 255} against {12,
// 15, 30, 255} gives 5. A tolerance of 2 therefore bounds each channel, alpha included.
int Distance(Pixel a, Pixel b) {
    int d = 0;
    for (std::size_t i = 0; i < 4; ++i) d = std::max(d, std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])));
    return d;
}

// ReadPixels takes no target and reads the active one, so the target is made active for the read
// and the previous one put back. The bake test relies on this: its reads must not disturb the
// active target it is checking.
Image Read(RenderTarget& target) {
    RenderTarget* previous = Engine::Graphics::ActiveTarget();
    Engine::Graphics::SetActiveTarget(&target);
    Image image = Engine::Graphics::ReadPixels();
    Engine::Graphics::SetActiveTarget(previous);
    return image;
}

// A plain sky with no vignette: nothing but the four stops.
BackgroundLook SkyOnly(const std::string& id) {
    // The vignette is set to zero explicitly, so that the edge pixels can be compared with the
    // bare stops.
    BackgroundLook look(id);
    look.Sky("#3050A0", "#6080C0", "#A0B0D0", "#D0C8B0").WithVignette(0, 0, 0);
    return look;
}

// Checks the part of the canvas that fills a target without distortion. The scale is the larger of
// width / 1080 and height / 2400, and the surplus on the other axis is cut equally from both
// sides.
TEST(BackdropRendererView, ShowsTheCentredWindowThatCoversTheTarget) {
    struct Case {
        float width, height;
        Vec4 view;
    };
    // For 1080 x 1920 the scale is 1 and 2400 - 1920 = 480 units are left over, so the window
    // starts at 240. For 162 x 360 both ratios are 0.15 and nothing is cut.
    const std::vector<Case> cases{
        {1080, 2400, {0, 0, 1080, 2400}},     // exactly the design aspect: the full canvas
        {1080, 1920, {0, 240, 1080, 1920}},   // wider: top and bottom cut
        {900, 2400, {90, 0, 900, 2400}},      // narrower: sides cut
        {162, 360, {0, 0, 1080, 2400}},
    };
    for (const Case& c : cases) {
        const Vec4 v = BackdropRenderer::ViewFor(c.width, c.height);
        EXPECT_NEAR(v.x, c.view.x, 1e-3) << c.width << " x " << c.height;
        EXPECT_NEAR(v.y, c.view.y, 1e-3) << c.width << " x " << c.height;
        EXPECT_NEAR(v.z, c.view.z, 1e-3) << c.width << " x " << c.height;
        EXPECT_NEAR(v.w, c.view.w, 1e-3) << c.width << " x " << c.height;
    }
    // A height below one pixel counts as one.
    EXPECT_EQ(BackdropRenderer::ViewFor(10, 0), BackdropRenderer::ViewFor(10, 1));
}

// Gives each test a ready renderer without an art catalog. A test that needs a texture puts it on
// the shared material itself.
class BackdropRendererTest : public ::testing::Test {
protected:
    // The device has to exist before Setup. The assertion is fatal, so a test body does not run
    // with a renderer that isn't ready.
    void SetUp() override {
        Testing::EnsureDevice();
        BackdropRenderer::Setup(nullptr);
        ASSERT_TRUE(BackdropRenderer::IsReady());
    }
    // The material outlives the test, so a motif atlas left on it would reach the bakes of later
    // tests. Only _Motifs is cleared here; a test that sets _Props has to clear it at its own end.
    void TearDown() override {
        Engine::Graphics::SetActiveTarget(nullptr);
        BackdropRenderer::Material()->SetTexture("_Motifs", nullptr);
    }
};

// Applies a look with more bokeh and layers than the sheet holds, then a smaller look to the same
// sheet. The first shows packing and limits, the second that old values are overwritten.
TEST_F(BackdropRendererTest, ApplyWritesEveryPropertyWithPaddingModesAndProps) {
    BackdropRenderer::Material()->SetTexture("_Motifs", Engine::Texture::White());
    BackdropRenderer::Material()->SetTexture("_Props", Engine::Texture::White());
    BackgroundLook look("bg_test");
    // The values differ from one another almost throughout, so a swapped component shows up below.
    // WithProps and WithTerraces change the layer added last, which is why their place in the
    // chain matters.
    look.Sky("#102030", "#203040", "#304050", "#405060")
        .WithBokeh("#FFFFFF", 15, 9)
        .WithLayer(Skyline::City, 100, 500, "#FF0000", "#00FF00", 0.25f, 0.5f, 300, 2, true, 0.4f, 0.6f, true, 150)
        .WithProps(Prop::Pagoda, 220, 330, std::nullopt, 0.5f, 0.2f, 7, 11)
        .WithTerraces(40, 0.3f)
        .WithLayer(Skyline::Hills, 0, 300, "#0000FF", "#FFFFFF", 0, 0, 400, 1, true);
    // Added directly to get a layer with default values. The WithProps that follows lands on it,
    // at index 2, and leaves layer 1 as the one without props.
    look.Layers.push_back(BackgroundLook::SkylineLayer{});  // a third, standing layer without props
    look.WithProps(Prop::Torii, 100, 200, Prop::Palm);
    for (int i = 0; i < 3; ++i) look.WithLayer(Skyline::Reeds, 0, 100, "#FFFFFF", "#FFFFFF");  // six in all

    Engine::PropertySheet sheet;
    BackdropRenderer::Apply(look, sheet, 1080, 1920);
    // The size is checked as well as the presence of each name, so adding or removing a property
    // means changing this number too.
    ASSERT_EQ(BackdropRenderer::PropertyNames().size(), 56u);
    for (const std::string& name : BackdropRenderer::PropertyNames()) EXPECT_TRUE(sheet.Has(PropertyId(name))) << name;
    EXPECT_EQ(sheet.GetVector(PropertyId("_View")), (Vec4{0, 240, 1080, 1920}));
    EXPECT_EQ(sheet.GetVector(PropertyId("_Target")), (Vec4{1080, 1920, 0, 0}));
    EXPECT_EQ(sheet.GetColor(PropertyId("_SkyTop")), look.SkyTop);

    // Fifteen circles are asked for and twelve arrive, with the count saying 12 as well. Comparing
    // the last entry shows that the array is filled to its end.
    const std::vector<Vec4> bokeh = sheet.GetVectors(PropertyId("_Bokeh"));
    ASSERT_EQ(bokeh.size(), 12u);
    EXPECT_EQ(bokeh[11], look.Bokeh[11]);
    EXPECT_EQ(sheet.GetFloat(PropertyId("_BokehCount")), 12);
    EXPECT_EQ(sheet.GetFloat(PropertyId("_LayerCount")), 4);

    // Each layer property is an array with one entry per layer, so index 0 in every array belongs
    // to the same layer. Six layers were added, but the arrays and the count stop at four.
    const auto layer = [&](const char* name) { return sheet.GetVectors(PropertyId(name)); };
    ASSERT_EQ(layer("_Layer").size(), 4u);
    EXPECT_EQ(layer("_Layer")[0], (Vec4{static_cast<float>(Skyline::City), 100, 500, 0.5f}));
    EXPECT_EQ(layer("_LayerTop")[0], (Vec4{1, 0, 0, 0.25f}));
    EXPECT_EQ(layer("_LayerLow")[0], (Vec4{0, 1, 0, 300}));
    // The first component is the layer's mode: 0 stands, 1 hangs, 2 floats. This layer has both
    // flags set, so it settles which one takes precedence.
    EXPECT_EQ(layer("_LayerOpt")[0], (Vec4{2, 2, 0.4f, 0.6f}));  // floats wins over hangs
    EXPECT_EQ(layer("_LayerOpt")[1].x, 1);                        // hangs
    EXPECT_EQ(layer("_LayerOpt")[2].x, 0);                        // stands
    EXPECT_EQ(layer("_LayerWin")[0], (Vec4{0.4f, 150, 40, 0.3f}));
    // Prop values are sent one higher than the enum, which leaves 0 free to mean no prop. Without
    // the shift, Pagoda, whose value is 0, could not be told from an empty slot.
    EXPECT_EQ(layer("_LayerProp")[0], (Vec4{1, 0, 220, 330}));  // Pagoda 0 sent as 1, no B as 0
    EXPECT_EQ(layer("_LayerPropOpt")[0], (Vec4{0.5f, 0.2f, 7, 11}));
    EXPECT_EQ(layer("_LayerProp")[1], (Vec4{}));                  // no props: all zero ...
    EXPECT_EQ(layer("_LayerPropOpt")[1], (Vec4{0.7f, 0.25f, 12, 0}));  // ... but the options still sent
    EXPECT_EQ(layer("_LayerProp")[2], (Vec4{2, 3, 100, 200}));    // Torii 1 and Palm 2, plus one
    EXPECT_EQ(sheet.GetVector(PropertyId("_PatternColor")).w, look.PatternSeed);

    // A later look leaves nothing of this one: two layers and no bokeh pad with zeros.
    BackgroundLook plain("bg_plain");
    // Reuses the filled sheet on purpose. With a fresh one, entries that Apply forgot to write
    // would not show up as leftovers.
    plain.Sky("#000000", "#000000", "#000000", "#000000")
        .WithLayer(Skyline::Hills, 0, 100, "#FFFFFF", "#FFFFFF")
        .WithLayer(Skyline::Hills, 0, 100, "#FFFFFF", "#FFFFFF");
    BackdropRenderer::Apply(plain, sheet, 1080, 2400);
    EXPECT_EQ(sheet.GetFloat(PropertyId("_BokehCount")), 0);
    for (const Vec4& b : sheet.GetVectors(PropertyId("_Bokeh"))) EXPECT_EQ(b, Vec4{});
    EXPECT_EQ(sheet.GetFloat(PropertyId("_LayerCount")), 2);
    // The arrays keep their length of four whatever the layer count, so entries 2 and 3 must be
    // overwritten with zeros, not dropped.
    for (const char* name : {"_Layer", "_LayerTop", "_LayerLow", "_LayerOpt", "_LayerWin", "_LayerProp", "_LayerPropOpt"}) {
        const std::vector<Vec4> entries = layer(name);
        ASSERT_EQ(entries.size(), 4u) << name;
        EXPECT_EQ(entries[2], Vec4{}) << name;
        EXPECT_EQ(entries[3], Vec4{}) << name;
    }
    EXPECT_EQ(sheet.GetVector(PropertyId("_View")), (Vec4{0, 0, 1080, 2400}));
    // TearDown does not clear _Props, so it is done here.
    BackdropRenderer::Material()->SetTexture("_Props", nullptr);
}

// Asks for 3 x 5 and gets 8 x 8, each side being raised on its own. The pixels are read before
// anything is drawn, so the zeros come from the creation itself.
TEST_F(BackdropRendererTest, MakesTargetsOfAtLeastEightPixelsClearedToTransparent) {
    const std::shared_ptr<RenderTarget> target = BackdropRenderer::CreateTarget(3, 5, "Small");
    EXPECT_EQ(target->Width(), 8);
    EXPECT_EQ(target->Height(), 8);
    EXPECT_EQ(target->Name(), "Small");
    const Image image = Read(*target);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(image.At(x, y), (Pixel{0, 0, 0, 0}));
    }
}

// A null look or a null target makes Bake return false and leaves the active target as it was. The
// still transparent pixel shows that the failed call drew nothing, and alpha 255 after the last
// call that the good one did.
TEST_F(BackdropRendererTest, BakeOfNothingDrawsNothingAndEveryBakeRestoresTheActiveTarget) {
    const std::shared_ptr<RenderTarget> active = BackdropRenderer::CreateTarget(8, 8, "Active");
    const std::shared_ptr<RenderTarget> target = BackdropRenderer::CreateTarget(16, 16, "Target");
    const BackgroundLook look = SkyOnly("bg_sky");
    Engine::Graphics::SetActiveTarget(active.get());
    EXPECT_FALSE(BackdropRenderer::Bake(nullptr, target.get(), false));
    EXPECT_FALSE(BackdropRenderer::Bake(&look, nullptr, true));
    EXPECT_EQ(Engine::Graphics::ActiveTarget(), active.get());
    EXPECT_EQ(Read(*target).At(3, 3), (Pixel{0, 0, 0, 0}));
    EXPECT_TRUE(BackdropRenderer::Bake(&look, target.get(), true));
    EXPECT_EQ(Engine::Graphics::ActiveTarget(), active.get());
    EXPECT_EQ(Read(*target).At(3, 3)[3], 255);
}

// Image row 0 is the bottom, so the top stop is looked for in row 239. Row 144 is 96 rows below
// the top, and 96 / 240 is the 40 % where the middle stop sits.
TEST_F(BackdropRendererTest, PaintsTheSkyFromItsTopStopToItsBottomStop) {
    const BackgroundLook look = SkyOnly("bg_sky");
    const std::shared_ptr<RenderTarget> target = BackdropRenderer::CreateTarget(108, 240, "Sky");
    ASSERT_TRUE(BackdropRenderer::Bake(&look, target.get(), false));
    const Image image = Read(*target);
    for (int x = 0; x < 108; x += 7) {
        EXPECT_LE(Distance(image.At(x, 239), Bytes(look.SkyTop)), 2) << x;
        EXPECT_LE(Distance(image.At(x, 0), Bytes(look.SkyBottom)), 2) << x;
    }
    // SkyMid sits 40 % of the way down.
    EXPECT_LE(Distance(image.At(50, 144), Bytes(look.SkyMid)), 3);
}

// Fills the target with magenta first, so a pixel the pass skips keeps that colour and is counted.
// Alpha is counted separately, since a pixel may be written and still be see-through.
TEST_F(BackdropRendererTest, PassZeroWritesEveryPixel) {
    const std::shared_ptr<RenderTarget> target = BackdropRenderer::CreateTarget(135, 240, "Cover");
    for (const char* id : {"bg_golden_persia", "bg_synthwave", "bg_moonlit_lake", "bg_crystal_cave"}) {
        Engine::Graphics::SetActiveTarget(target.get());
        Engine::Graphics::Clear({1, 0, 1, 1});
        Engine::Graphics::SetActiveTarget(nullptr);
        ASSERT_TRUE(BackdropRenderer::Bake(&BackgroundLooks::Get(id), target.get(), false));
        const Image image = Read(*target);
        int magenta = 0;
        int seeThrough = 0;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const Pixel p = image.At(x, y);
                magenta += p == Pixel{255, 0, 255, 255};
                seeThrough += p[3] != 255;
            }
        }
        EXPECT_EQ(magenta, 0) << id;
        EXPECT_EQ(seeThrough, 0) << id;
    }
}

// Bakes the same sky with and without two circles and compares pixel by pixel. Outside the circles
// the match must be exact, which works because both bakes share size and stops.
TEST_F(BackdropRendererTest, BokehChangesOnlyThePixelsInsideItsCircles) {
    BackgroundLook plain = SkyOnly("bg_plain");
    BackgroundLook bokeh = SkyOnly("bg_bokeh");
    bokeh.BokehColor = Color::White();
    bokeh.Bokeh = {{300, 1500, 200, 0.5f}, {800, 600, 150, 0.4f}};
    const std::shared_ptr<RenderTarget> a = BackdropRenderer::CreateTarget(108, 240, "A");
    const std::shared_ptr<RenderTarget> b = BackdropRenderer::CreateTarget(108, 240, "B");
    ASSERT_TRUE(BackdropRenderer::Bake(&plain, a.get(), false));
    ASSERT_TRUE(BackdropRenderer::Bake(&bokeh, b.get(), false));
    const Image with = Read(*b);
    const Image without = Read(*a);
    int changedInside = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 108; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) * 10;  // 10 design units a pixel
            const float dy = (static_cast<float>(y) + 0.5f) * 10;
            bool inside = false;
            // The extra 10 units are one pixel of margin, so pixels cut by a circle's rim count as
            // inside and are not held to the exact match.
            for (const Vec4& c : bokeh.Bokeh) inside = inside || std::hypot(dx - c.x, dy - c.y) < c.z + 10;
            if (inside) {
                changedInside += with.At(x, y) != without.At(x, y);
            } else {
                EXPECT_EQ(with.At(x, y), without.At(x, y)) << x << ", " << y;
            }
        }
    }
    // The radii of 20 and 15 pixels cover about 1257 + 707 pixels. The limit is about a quarter of
    // that, which leaves room for faint parts that round to the same byte.
    EXPECT_GT(changedInside, 500);
}

// An atlas of 8 x 4 cells of 16 pixels where only the cell of `motif` is opaque white.
std::shared_ptr<Engine::Texture> OneCellAtlas(Motif motif) {
    // Gem is 13, so its column is 13 % 8 = 5 and its row 13 / 8 = 1. That gives left = 80 and
    // bottom = (3 - 1) * 16 = 32, counted from the lower edge.
    Image image(128, 64, Color::Clear());
    const int m = static_cast<int>(motif);
    const int left = (m % 8) * 16;
    const int bottom = (3 - m / 8) * 16;  // row 0 of the atlas is the top of the picture
    for (int y = bottom; y < bottom + 16; ++y) {
        for (int x = left; x < left + 16; ++x) image.Set(x, y, {255, 255, 255, 255});
    }
    return Engine::Texture::FromImage(image);
}

// Stamps one large white particle on black, where its brightness can be read directly. The
// snapshot of the same look tells where to sample, since it gives the positions the thumbnail
// uses.
TEST_F(BackdropRendererTest, AThumbnailStampsItsParticleMotifWithoutHoles) {
    BackgroundLook look = SkyOnly("bg_one_particle");
    look.Sky("#000000", "#000000", "#000000", "#000000").WithVignette(0, 0, 0);
    look.WithParticles(Motif::Gem, ParticleMotion::Twinkle, 1, 400, 400, 0, 0, 1, 1, 0, 0, 600, 1800, {"#FFFFFF"});
    BackdropRenderer::Material()->SetTexture("_Motifs", OneCellAtlas(Motif::Gem));
    const std::shared_ptr<RenderTarget> target = BackdropRenderer::CreateTarget(108, 240, "Thumb");
    ASSERT_TRUE(BackdropRenderer::Bake(&look, target.get(), true));
    const Image image = Read(*target);
    const std::vector<ParticleStill> still = ParticleField::Snapshot(&look);
    ASSERT_EQ(still.size(), 1u);
    // Dividing by 10 turns design units into pixels of the 108 x 240 target. Both count upwards
    // from the bottom, so y is not flipped.
    const int cx = static_cast<int>(still[0].Position.x / 10);
    const int cy = static_cast<int>(still[0].Position.y / 10);
    // A twinkling particle is stamped at 0.6 of its opacity, over black.
    EXPECT_LE(Distance(image.At(cx, cy), {153, 153, 153, 255}), 2);
    // Far from it the sky is untouched; everywhere the target stays opaque.
    const int fx = cx < 54 ? 100 : 5;
    EXPECT_EQ(image.At(fx, cy), (Pixel{0, 0, 0, 255}));
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 108; ++x) ASSERT_EQ(image.At(x, y)[3], 255) << x << ", " << y;
    }
    // Any other motif cell is clear in this atlas: a wrong cell would leave the sky black.
    BackdropRenderer::Material()->SetTexture("_Motifs", OneCellAtlas(Motif::Heart));
    // The look is unchanged, so the particle is stamped at the same place as before, now from a
    // clear cell. The expected black shows that the cell follows the motif.
    ASSERT_TRUE(BackdropRenderer::Bake(&look, target.get(), true));
    EXPECT_EQ(Read(*target).At(cx, cy), (Pixel{0, 0, 0, 255}));
}

// The target has the design's size, so one unit is one pixel and a particle of size 100 reaches 50
// to each side. Two particles give eight corners; the four shooting streaks add none.
TEST(BackdropRendererParticles, GivesEachStillParticleItsCornersInOrder) {
    BackgroundLook look("bg_corners");
    look.WithParticles(Motif::Gem, ParticleMotion::Twinkle, 2, 100, 100, 0, 0, 1, 1, 0, 0, 0, 2400, {"#FFFFFF"})
        .WithParticles(Motif::Streak, ParticleMotion::Shoot, 4, 10, 10, 700, 900, 1, 1);  // never stamped
    std::vector<Engine::Vertex> corners;
    BackdropRenderer::ParticleCorners(look, 1080, 2400, corners);
    const std::vector<ParticleStill> still = ParticleField::Snapshot(&look);
    ASSERT_EQ(still.size(), 2u);
    ASSERT_EQ(corners.size(), 8u);
    const Engine::Vec2 centre = still[0].Position;
    // The order is bottom left, top left, top right, bottom right. Positions and texture
    // coordinates must follow the same order, or the motif would be turned or mirrored.
    EXPECT_NEAR(corners[0].position.x, centre.x - 50, 1e-3);
    EXPECT_NEAR(corners[0].position.y, centre.y - 50, 1e-3);
    EXPECT_NEAR(corners[1].position.y, centre.y + 50, 1e-3);
    EXPECT_NEAR(corners[2].position.x, centre.x + 50, 1e-3);
    EXPECT_NEAR(corners[3].position.y, centre.y - 50, 1e-3);
    // Gem is 13: column 5, row 1 from the top.
    EXPECT_EQ(corners[0].uv, (Engine::Vec2{5 / 8.0f, 0.5f}));
    EXPECT_EQ(corners[1].uv, (Engine::Vec2{5 / 8.0f, 0.75f}));
    EXPECT_EQ(corners[2].uv, (Engine::Vec2{6 / 8.0f, 0.75f}));
    EXPECT_EQ(corners[3].uv, (Engine::Vec2{6 / 8.0f, 0.5f}));
    EXPECT_EQ(corners[0].color, still[0].Color);
    // On a tiny target the quads fall below 0.4 pixel and are skipped.
    BackdropRenderer::ParticleCorners(look, 8, 8, corners);
    EXPECT_TRUE(corners.empty());
}

// The two large bakes kept as pictures: made by `backdrop-art sheet --out <folder>` from the committed
// art and copied here when a look or the shader changes on purpose.
TEST_F(BackdropRendererTest, BakesTheTwoGivenDesignsAsTheirGoldens) {
    // The load result owns the catalog while Setup gets a plain pointer, so it is kept in scope
    // for all the bakes below.
    const ArtCatalogLoad load = ArtCatalogReader::Read(Testing::ProjectAssets());
    ASSERT_TRUE(load.catalog);
    BackdropRenderer::Setup(load.catalog.get());
    for (const char* id : {"bg_desert_dunes", "bg_golden_persia"}) {
        const std::string path = std::string(BRIMWELL_SOURCE_DIR) + "/tests/view/art/goldens/" + id + ".png";
        const Image golden = Image::LoadPng(path);
        const std::shared_ptr<RenderTarget> target = BackdropRenderer::CreateTarget(540, 1200, id);
        ASSERT_TRUE(BackdropRenderer::Bake(&BackgroundLooks::Get(id), target.get(), false));
        const Image image = Read(*target);
        // The sizes must match before the loop, which uses the same coordinates in both images. A
        // mismatch ends the test instead of reading outside the golden.
        ASSERT_EQ(image.Width(), golden.Width());
        ASSERT_EQ(image.Height(), golden.Height());
        // Two limits work together. The mean catches a slight shift over the whole picture, the
        // share of far pixels a small part that is plainly wrong: of 648000 pixels fewer than 3240
        // may differ by more than 8.
        long total = 0;
        int far = 0;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const int d = Distance(image.At(x, y), golden.At(x, y));
                total += d;
                far += d > 8;
            }
        }
        const double pixels = static_cast<double>(image.Width()) * image.Height();
        EXPECT_LT(static_cast<double>(total) / pixels, 1.0) << id;
        EXPECT_LT(far / pixels, 0.005) << id;
    }
    BackdropRenderer::Material()->SetTexture("_Props", nullptr);
}

}  // namespace
}  // namespace Brimwell::View
