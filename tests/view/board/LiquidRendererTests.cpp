/*
 * Checks how liquid in a bottle is levelled and drawn, in three stages: the static geometry and
 * colour helpers, then the component's levels and shader properties, then pixels read back from a
 * render target. Setup gives the component its quad, SetRuns its stacked colours, and it solves
 * the surface again when the runs, the flash or the tilt change. LiquidTest holds the common
 * setup; LiquidPixels replaces it with a plain material, three pure colours and a camera. The
 * pixel tests step the scene before rendering, so that a newly set tilt is taken up first.
 */
#include <gtest/gtest.h>

#include "BottleScene.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "view/board/LiquidRenderer.h"

#include <cmath>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::View;
using Engine::Vec2;

namespace {

// The default metrics at capacity 4, in world units.
constexpr float HalfWidth = 124.0f / 160.0f / 2.0f;
constexpr float Height = 446.0f / 160.0f;
// In numbers the half width is 0.3875, the height 2.7875 and a slot 0.625. Four full slots reach
// 2.5 and leave 0.2875 free below the rim.
constexpr float Slot = 100.0f / 160.0f;

struct LiquidTest : ::testing::Test {
    Testing::BottleScene bottles;
    Engine::SceneObject& object = bottles.scene.CreateObject("Liquid");
    LiquidRenderer& liquid = object.Add<LiquidRenderer>();
    // Adding the liquid renderer also brings a mesh drawer onto the object; this dereference
    // depends on that and on liquid being declared first.
    Engine::MeshDrawer& drawer = *object.Get<Engine::MeshDrawer>();
    const ArtCatalog& art = *Testing::GameArt();

    // The full width goes in, not the half. The 0.25 comes back as the third part of _Shape and
    // the final 1 as the drawer's order.
    void SetUp() override { liquid.Setup(art.liquidMaterial, nullptr, 2 * HalfWidth, Height, 0.25f, Slot, 1); }
    void Runs(std::vector<LiquidRun> runs) { liquid.SetRuns(runs, art); }
};

}  // namespace

TEST(LiquidLevels, UprightLevelIsTheFilledHeight) {
    for (float filled : {0.5f, 1.0f, 2.0f, 3.5f}) {
        // Two filled slots make 0.775 * 1.25 = 0.96875 of area. Upright, dividing by the width
        // gives the level 1.25 back.
        const float area = 2 * HalfWidth * filled * Slot;
        EXPECT_NEAR(LiquidRenderer::SolveLevel({0, 1}, HalfWidth, Height, area), filled * Slot, 1e-5f) << filled;
    }
    // No liquid: the lowest corner; a full rectangle or more: the highest.
    const Vec2 tilted{-0.5f, std::sqrt(0.75f)};
    // With up leaning left the lowest corner is the bottom right one, at -0.5 * 0.3875 = -0.19375
    // along up.
    EXPECT_NEAR(LiquidRenderer::SolveLevel(tilted, HalfWidth, Height, 0), -0.5f * HalfWidth, 1e-6f);
    // One and a half rectangles can't fit, so the level stops at the top left corner: 0.19375 +
    // 0.866 * 2.7875, about 2.608.
    EXPECT_NEAR(LiquidRenderer::SolveLevel(tilted, HalfWidth, Height, 2 * HalfWidth * Height * 1.5f),
                0.5f * HalfWidth + std::sqrt(0.75f) * Height, 1e-5f);
}

TEST(LiquidLevels, TiltedLevelKeepsTheArea) {
    // Tipped 60 degrees: the level still encloses the area asked for, checked against a fine grid.
    const float theta = 60 * Engine::DegToRad;
    const Vec2 up{-std::sin(theta), std::cos(theta)};
    const float area = 2 * HalfWidth * 1.5f * Slot;
    const float level = LiquidRenderer::SolveLevel(up, HalfWidth, Height, area);
    int inside = 0;
    const int nx = 400, ny = 1400;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            // Each cell is sampled at its centre, hence the added half, so that the count doesn't
            // lean towards one side.
            const float x = -HalfWidth + (static_cast<float>(i) + 0.5f) * 2 * HalfWidth / nx;
            const float y = (static_cast<float>(j) + 0.5f) * Height / ny;
            // The dot product with up is the point's height along the world's up, the same measure
            // in which the level is given.
            if (up.x * x + up.y * y <= level) ++inside;
        }
    // The share of the 560,000 cells that are inside, times the rectangle's area, must match the
    // requested 0.7266 to within 0.2 percent.
    EXPECT_NEAR(static_cast<float>(inside) / (nx * ny) * 2 * HalfWidth * Height, area, area * 0.002f);
}

TEST(LiquidLevels, PourAnglesOfAFourUnitBottle) {
    // These are the tilts at which the surface just reaches the rim. With 4 units, the 0.2875 of
    // free height becomes a triangle of twice that, 0.575, across the width of 0.775, and
    // atan(0.575 / 0.775) is 36.6 degrees. With 2 units the liquid itself is the triangle, 0.695
    // wide at the bottom, and atan(2.7875 / 0.695) is 76.
    const float expected[] = {90.0f, 82.9f, 76.0f, 67.0f, 36.6f};
    for (int units = 0; units <= 4; ++units)
        EXPECT_NEAR(LiquidRenderer::PourAngle(HalfWidth, Height, 2 * HalfWidth * Slot * static_cast<float>(units)),
                    expected[units], 0.1f)
            << units << " units";
    // The table accepts 90 within a tenth; this adds that an empty bottle stays strictly below the
    // right angle.
    EXPECT_LT(LiquidRenderer::PourAngle(HalfWidth, Height, 0), 90.0f);
    EXPECT_NEAR(LiquidRenderer::PourAngle(HalfWidth, Height, 2 * HalfWidth * Height), 0.0f, 0.01f);
}

TEST(LiquidLevels, LinearColourSpaceConvertsOnlyTheColourChannels) {
    const Engine::Color linear = LiquidRenderer::DrawnColor({0.5f, 0.5f, 0.5f, 0.5f}, true);
    // 0.5 in sRGB decodes to ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.214. Alpha isn't a colour and stays
    // at 0.5.
    EXPECT_NEAR(linear.r, 0.214f, 0.001f);
    EXPECT_NEAR(linear.b, 0.214f, 0.001f);
    EXPECT_FLOAT_EQ(linear.a, 0.5f);
    const Engine::Color gamma = LiquidRenderer::DrawnColor({0.5f, 0.5f, 0.5f, 0.5f}, false);
    EXPECT_FLOAT_EQ(gamma.r, 0.5f);
}

TEST_F(LiquidTest, QuadAndProperties) {
    const auto& mesh = *liquid.QuadMesh();
    EXPECT_EQ(mesh.name, "Liquid");
    EXPECT_TRUE(mesh.IsDynamic());
    ASSERT_EQ(mesh.Vertices().size(), 4u);
    // Vertex 2 is the top right corner: x is centred on the bottle, while y counts from its
    // bottom.
    EXPECT_FLOAT_EQ(mesh.Vertices()[2].x, HalfWidth);
    EXPECT_FLOAT_EQ(mesh.Vertices()[2].y, Height);
    EXPECT_EQ(mesh.Triangles(), (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_EQ(drawer.order, 1);

    Runs({{0, 1}, {3, 2}});
    EXPECT_TRUE(drawer.IsEnabled());
    // Levels are running totals measured from the bottom: one slot ends at 0.625, and two more on
    // top of it end at 1.875.
    EXPECT_NEAR(liquid.Levels()[0], Slot, 1e-5f);
    EXPECT_NEAR(liquid.Levels()[1], 3 * Slot, 1e-5f);
    // Unused entries repeat the top level, which gives those runs no thickness.
    for (int i = 2; i < LiquidRenderer::MaxRuns; ++i) EXPECT_FLOAT_EQ(liquid.Levels()[static_cast<std::size_t>(i)], liquid.Levels()[1]);
    EXPECT_NEAR(liquid.SurfaceHeight(), 3 * Slot, 1e-5f);

    const Engine::PropertyBlock& block = drawer.Block();
    EXPECT_FLOAT_EQ(block.GetFloat(Engine::PropertyId("_RunCount")), 2.0f);
    const Engine::Vec4 shape = block.GetVector(Engine::PropertyId("_Shape"));
    EXPECT_FLOAT_EQ(shape.x, HalfWidth);
    EXPECT_FLOAT_EQ(shape.y, Height);
    EXPECT_FLOAT_EQ(shape.z, 0.25f);
    EXPECT_FLOAT_EQ(shape.w, 0.07f);
    const std::vector<Engine::Vec4> colors = block.GetVectors(Engine::PropertyId("_Colors"));
    // The arrays go out at their full length of 10 whatever the number of runs; entries beyond the
    // last run have alpha 0.
    ASSERT_EQ(colors.size(), 10u);
    EXPECT_FLOAT_EQ(colors[1].x, art.Liquid(3).r);
    EXPECT_FLOAT_EQ(colors[2].w, 0.0f);
    EXPECT_EQ(block.GetFloats(Engine::PropertyId("_Levels")).size(), 10u);
    const Engine::Vec4 up = block.GetVector(Engine::PropertyId("_Up"));
    EXPECT_FLOAT_EQ(up.x, 0.0f);
    EXPECT_FLOAT_EQ(up.y, 1.0f);
}

TEST_F(LiquidTest, ColourCodesAndRunLimit) {
    std::vector<LiquidRun> eleven;
    // Ten runs of a quarter slot make 2.5 slots. The eleventh, of 5 slots, would lift the surface
    // to 7.5 if it were counted.
    for (int i = 0; i < 10; ++i) eleven.push_back({i % 2 == 0 ? ArtCatalog::StoneColor : ArtCatalog::HiddenColor, 0.25f});
    eleven.push_back({2, 5.0f});
    Runs(eleven);
    EXPECT_EQ(liquid.RunCount(), 10);
    EXPECT_NEAR(liquid.SurfaceHeight(), 2.5f * Slot, 1e-5f);  // the eleventh run raises nothing
    EXPECT_FLOAT_EQ(liquid.Colors()[0].x, art.stoneLiquid.r);
    EXPECT_FLOAT_EQ(liquid.Colors()[1].x, art.hiddenLiquid.r);

    // One index lies below the list and is no special code, the other is one past its end. Both
    // must give magenta instead of reading outside the list.
    Runs({{-5, 1}, {static_cast<int>(art.liquidColors.size()), 1}});
    for (int i = 0; i < 2; ++i) {
        const Engine::Vec4 c = liquid.Colors()[static_cast<std::size_t>(i)];
        EXPECT_EQ((std::vector<float>{c.x, c.y, c.z, c.w}), (std::vector<float>{1, 0, 1, 1})) << "magenta";
    }
}

TEST_F(LiquidTest, NoRunsSwitchTheDrawerOffAndWriteNothing) {
    Engine::SceneObject& fresh = bottles.scene.CreateObject("Empty");
    LiquidRenderer& empty = fresh.Add<LiquidRenderer>();
    empty.Setup(art.liquidMaterial, nullptr, 2 * HalfWidth, Height, 0.25f, Slot, 1);
    empty.SetRuns({}, art);
    const auto& meshDrawer = *fresh.Get<Engine::MeshDrawer>();
    EXPECT_FALSE(meshDrawer.IsEnabled());
    // An empty list has to leave the property block unwritten, not filled with a count of zero.
    EXPECT_FALSE(meshDrawer.Block().Has(Engine::PropertyId("_RunCount")));
    EXPECT_FLOAT_EQ(empty.SurfaceHeight(), 0.0f);
}

TEST_F(LiquidTest, FlashClampsAndRedrawsAtOnce) {
    Runs({{1, 2}});
    const auto before = liquid.SolveCount();
    liquid.SetFlash(1.7f);
    EXPECT_FLOAT_EQ(liquid.Flash(), 1.0f);
    // No step runs in between: SetFlash itself solves once and writes the clamped value into the
    // third part of _Up.
    EXPECT_EQ(liquid.SolveCount(), before + 1);
    EXPECT_FLOAT_EQ(drawer.Block().GetVector(Engine::PropertyId("_Up")).z, 1.0f);
    liquid.SetFlash(-0.2f);
    EXPECT_FLOAT_EQ(liquid.Flash(), 0.0f);
}

TEST_F(LiquidTest, SolvesAgainOnlyWhenTheTiltMoves) {
    Runs({{1, 2}});
    const auto solved = liquid.SolveCount();
    bottles.stepper.Step();
    EXPECT_EQ(liquid.SolveCount(), solved);
    // Far below 1e-5 of a turn of the up direction: nothing to do.
    object.Transform().SetLocalRotation(Engine::Quat::AboutZ(2e-4f));
    // 0.0002 degrees is about 3.5e-6 radians, and the up direction moves by about as much, which
    // is below the threshold.
    bottles.stepper.Step();
    EXPECT_EQ(liquid.SolveCount(), solved);
    object.Transform().SetLocalRotation(Engine::Quat::AboutZ(-30));
    bottles.stepper.Step();
    EXPECT_EQ(liquid.SolveCount(), solved + 1);
    // Tipped 30 degrees to the right: the world up leans left in the bottle, (-sin 30, cos 30).
    EXPECT_NEAR(liquid.DrawnUp().x, -0.5f, 1e-5f);
    // A bottle scaled to nothing (an extra bottle growing in) still has its up.
    object.Transform().SetLocalScale({0, 0, 0});
    // At zero scale the object's matrix can't be inverted, so the up direction has to come from a
    // source that the scale doesn't spoil.
    object.Transform().SetLocalRotation(Engine::Quat::Identity());
    bottles.stepper.Step();
    EXPECT_NEAR(liquid.DrawnUp().y, 1.0f, 1e-6f);
}

TEST_F(LiquidTest, MissingMaterialDrawsNothing) {
    // SetUp has already given the renderer a material; this second call takes it away again.
    liquid.Setup(nullptr, nullptr, 2 * HalfWidth, Height, 0.25f, Slot, 1);
    Runs({{1, 2}});
    bottles.stepper.Step();
    EXPECT_FALSE(drawer.Draw());
}

TEST_F(LiquidTest, DestroyingTheComponentFreesItsMesh) {
    Runs({{1, 2}});
    // A weak pointer doesn't keep the mesh alive, so it expires as soon as the last real owner
    // lets go.
    std::weak_ptr<Engine::Mesh> mesh = liquid.QuadMesh();
    liquid.Destroy();
    bottles.stepper.Step();
    EXPECT_TRUE(mesh.expired());
}

// ---- pixels on the headless context

namespace {

// A 200 x 400 target seeing 5 x 10 units: 40 pixels per unit, the quad's origin at pixel (100, 40).
struct LiquidPixels : LiquidTest {
    Engine::Camera* camera = nullptr;
    const Engine::Color colors[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

    // Replaces the base fixture's SetUp and doesn't call it, so the material and the runs have to
    // be set here.
    void SetUp() override {
        auto shader = Engine::Shader::Find("Brimwell/Liquid");
        ASSERT_TRUE(shader) << "the liquid shader does not compile";
        // A material of its own without a shading texture, so the run colours arrive as they are.
        liquid.Setup(std::make_shared<Engine::Material>(shader), nullptr, 2 * HalfWidth, Height, 0.25f, Slot, 1);
        ArtCatalog plain;
        plain.liquidColors.assign(std::begin(colors), std::end(colors));
        liquid.SetRuns(std::vector<LiquidRun>{{0, 1}, {1, 1}, {2, 1}}, plain);
        // At 40 pixels per unit, y -4 is 160 rows below the middle row 200, which puts the origin
        // on row 40.
        object.Transform().SetLocalPosition({0, -4, 0});
        Engine::SceneObject& eye = bottles.scene.CreateObject("Camera");
        eye.Transform().SetLocalPosition({0, 0, -10});
        camera = &eye.Add<Engine::Camera>();
        camera->halfHeight = 5;
        // Clearing to transparent lets the tests tell liquid from background by alpha alone.
        camera->clearColor = Engine::Color::Clear();
        camera->target = Engine::RenderTarget::Create(200, 400, "liquid");
    }
    Engine::Image Draw() {
        // The step comes first so that the renderer sees the current rotation; without it the
        // picture would show the previous tilt.
        bottles.stepper.Step();
        Engine::SceneRenderer::Render(bottles.scene, *camera);
        return Engine::Graphics::ReadPixels();
    }
    // The pixel of a point in the quad's own frame.
    static std::array<std::uint8_t, 4> At(const Engine::Image& image, Engine::Transform& t, float x, float y) {
        const Engine::Vec3 w = t.LocalToWorld({x, y, 0});
        // The world origin is at pixel (100, 200) and rows count upwards. Upright, the local point
        // (0, 1) is at world y -3 and lands on row 80.
        return image.At(static_cast<int>(std::floor(100 + w.x * 40)), static_cast<int>(std::floor(200 + w.y * 40)));
    }
    static bool Near(std::array<std::uint8_t, 4> pixel, Engine::Color c, int tolerance = 40) {
        // Full alpha is expected whatever the alpha of the colour passed in.
        const int want[] = {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255), 255};
        for (int i = 0; i < 4; ++i)
            if (std::abs(static_cast<int>(pixel[static_cast<std::size_t>(i)]) - want[i]) > tolerance) return false;
        return true;
    }
};

}  // namespace

TEST_F(LiquidPixels, UprightRunsAndRoundedCorners) {
    const Engine::Image image = Draw();
    Engine::Transform& t = object.Transform();
    // Samples the middle of each slot, at heights 0.3125, 0.9375 and 1.5625.
    for (int run = 0; run < 3; ++run)
        EXPECT_TRUE(Near(At(image, t, 0.1f, (static_cast<float>(run) + 0.5f) * Slot), colors[run])) << "run " << run;
    // Above the top surface: nothing.
    EXPECT_EQ(At(image, t, 0, 3 * Slot + 0.2f)[3], 0);
    // The bottom corners are rounded off; the middle of the bottom and a point beside the corner are not.
    EXPECT_EQ(At(image, t, -HalfWidth + 0.03f, 0.03f)[3], 0);
    EXPECT_EQ(At(image, t, HalfWidth - 0.03f, 0.03f)[3], 0);
    EXPECT_EQ(At(image, t, 0, 0.03f)[3], 255);
    EXPECT_EQ(At(image, t, HalfWidth - 0.03f, 0.3f)[3], 255);
    // The band under the top surface is lighter than the run below it.
    const auto band = At(image, t, 0, 3 * Slot - 0.03f);
    const auto body = At(image, t, 0, 2.5f * Slot);
    // The top run is blue, so its red and green are close to zero. A rise in their sum shows the
    // lightening, which blue at full strength couldn't.
    EXPECT_GT(band[0] + band[1], body[0] + body[1] + 40);
}

TEST_F(LiquidPixels, TiltedSurfaceStaysLevelOnScreen) {
    object.Transform().SetLocalRotation(Engine::Quat::AboutZ(-60));
    const Engine::Image image = Draw();
    // The level is measured along the world's up from the quad's origin (world y -4): the surface is
    // one screen row.
    const float surfaceRow = 200 + (-4 + liquid.SurfaceHeight()) * 40;
    int level = 0;
    for (int x = 0; x < image.Width(); ++x) {
        int top = -1;
        // Scans down from the top of the image, so the first pixel more than half opaque is the
        // column's highest liquid.
        for (int y = image.Height() - 1; y >= 0 && top < 0; --y)
            if (image.At(x, y)[3] > 128) top = y;
        if (top < 0) continue;
        EXPECT_LE(static_cast<float>(top), surfaceRow + 1) << "column " << x;
        // Columns where the bottle's wall cuts the liquid off end lower than the surface and
        // aren't counted.
        if (std::abs(static_cast<float>(top) - surfaceRow) <= 1.5f) ++level;
    }
    // The surface runs across the tipped bottle: its chord is the interior's width / cos 60, 62 pixels.
    EXPECT_GE(level, 50);
    // The runs lie in horizontal bands, bottom run lowest.
    float meanRow[3] = {0, 0, 0};
    int count[3] = {0, 0, 0};
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const auto p = image.At(x, y);
            // Partly transparent edge pixels are left out so that they don't shift the mean rows.
            if (p[3] < 250) continue;
            for (int run = 0; run < 3; ++run)
                if (Near(p, colors[run], 30)) {
                    meanRow[run] += static_cast<float>(y);
                    ++count[run];
                }
        }
    for (int run = 0; run < 3; ++run) {
        // Has to come before the division: it stops the test when a colour is missing, so the
        // count is never zero there.
        ASSERT_GT(count[run], 100) << "run " << run;
        meanRow[run] /= static_cast<float>(count[run]);
    }
    // Rows count upwards, so a smaller mean row is lower on the screen.
    EXPECT_LT(meanRow[0], meanRow[1]);
    EXPECT_LT(meanRow[1], meanRow[2]);
}
