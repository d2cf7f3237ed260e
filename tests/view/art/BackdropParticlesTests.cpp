/*
 * Checks the mesh that the drifting backdrop motifs are drawn with, first one quad at a time and
 * then a whole layer on a canvas. A look is shown on the layer, Step moves its particles to a
 * point in time, and BuildGeometry turns those in sight into quads. The tests compare that mesh
 * with the particles' own state, so Step has to come before the mesh is read.
 */
#include "view/art/BackdropParticles.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Brimwell::View {
namespace {

using Engine::Color;
using Engine::UiGeometry;
using Engine::Vec2;

// Compares with a small tolerance, because corners turned through sine and cosine do not come out
// exact.
void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

TEST(BackdropParticlesQuad, CutsTheMotifCellInCornerOrder) {
    UiGeometry mesh;
    mesh.vertices.resize(4);  // what is already there shifts the indices
    // The size is half the quad's extent. The lower left corner (-10, -30) turns to (30, -10) and
    // lands on (130, 190); the upper left, upper right and lower right follow.
    BackdropParticles::AddQuad(mesh, {100, 200}, {10, 30}, 90, Motif::Gem, {1, 0.5f, 0.2f, 0.5f});
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // Turned by 90 degrees: (dx, dy) -> (-dy, dx).
    ExpectNear(mesh.vertices[4].position.XY(), {130, 190});
    ExpectNear(mesh.vertices[5].position.XY(), {70, 190});
    ExpectNear(mesh.vertices[6].position.XY(), {70, 210});
    ExpectNear(mesh.vertices[7].position.XY(), {130, 210});
    // Gem is 13: column 5, row 1 from the top.
    EXPECT_EQ(mesh.vertices[4].uv, (Vec2{5 / 8.0f, 0.5f}));
    EXPECT_EQ(mesh.vertices[5].uv, (Vec2{5 / 8.0f, 0.75f}));
    EXPECT_EQ(mesh.vertices[6].uv, (Vec2{6 / 8.0f, 0.75f}));
    EXPECT_EQ(mesh.vertices[7].uv, (Vec2{6 / 8.0f, 0.5f}));
    // 8 bits a channel, halves to even: 0.5 is 128, 0.2 is 51.
    EXPECT_EQ(mesh.vertices[4].color, (Color{1, 128 / 255.0f, 51 / 255.0f, 128 / 255.0f}));
    // Two triangles that share the corners 4 and 6, counted from the 4 vertices already in the
    // mesh.
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{4, 5, 6, 6, 7, 4}));

    UiGeometry streak;
    BackdropParticles::AddQuad(streak, {0, 0}, {1, 5}, 0, Motif::Streak, Color::White());
    EXPECT_EQ(streak.vertices[1].uv, (Vec2{7 / 8.0f, 0.25f}));  // Streak is 31: the last cell, bottom row
    EXPECT_EQ(streak.vertices[3].uv, (Vec2{1, 0}));
}

class BackdropParticlesLayer : public ::testing::Test {
protected:
    // Builds a layer 540 x 1200 in size under a canvas with a camera, the setting the tests below
    // draw in.
    BackdropParticlesLayer() {
        Engine::SceneObject& eye = scene.CreateObject("Camera");
        camera = &eye.Add<Engine::Camera>();
        Engine::SceneObject& ui = scene.CreateObject("UI");
        canvas = &ui.Add<Engine::Canvas>();
        canvas->worldCamera = camera;
        Engine::SceneObject& object = ui.CreateChild("Particles");
        object.Add<Engine::RectNode>().SetSizeDelta({540, 1200});
        layer = &object.Add<BackdropParticles>();
    }
    ~BackdropParticlesLayer() override { scene.DestroyAll(); }

    // Builds into an empty mesh each time, so vertices of an earlier step cannot be counted again.
    UiGeometry Mesh() const {
        UiGeometry mesh;
        layer->BuildGeometry(mesh);
        return mesh;
    }

    Engine::Scene scene;
    // These three point at components the scene owns, and are good until DestroyAll in the
    // destructor.
    Engine::Camera* camera = nullptr;
    Engine::Canvas* canvas = nullptr;
    BackdropParticles* layer = nullptr;
};

TEST_F(BackdropParticlesLayer, DrawsOneQuadPerVisibleParticleAndCatchesNoHits) {
    EXPECT_FALSE(layer->raycastTarget);
    BackgroundLook look("bg_drift");
    look.WithParticles(Motif::Leaf, ParticleMotion::Drift, 7, 20, 40, 30, 60, 0.5f, 0.9f);
    layer->Setup(nullptr);
    layer->Show(&look);
    EXPECT_EQ(layer->Count(), 7);
    // The layer keeps the caller's pointer, not a copy of the look.
    EXPECT_EQ(layer->Look(), &look);
    layer->Step(10.0);
    const UiGeometry mesh = Mesh();
    // Seven particles at four corners each make 28 vertices, and at six indices each 42.
    ASSERT_EQ(mesh.vertices.size(), 28u);  // drifters are always fully visible
    EXPECT_EQ(mesh.indices.size(), 42u);
    // The first quad is the first particle, centred where the crop puts it.
    const BackdropParticle first = layer->Particles()[0];
    const Engine::Vec4 window = DesignWindow(540, 1200);
    const float scale = 540 / window.z;
    // The node's origin is its middle, so its lower left corner is (-270, -600). The particle's
    // place within the design window is scaled to the node's width and counted from there.
    const Vec2 centre{-270 + scale * (first.Position.x - window.x), -600 + scale * (first.Position.y - window.y)};
    // Corners 0 and 2 are opposite, so their mean is the quad's centre however far it is turned.
    const Vec2 mid = (mesh.vertices[0].position.XY() + mesh.vertices[2].position.XY()) / 2;
    EXPECT_NEAR(mid.x, centre.x, 1e-3);
    EXPECT_NEAR(mid.y, centre.y, 1e-3);
    EXPECT_EQ(mesh.vertices[0].color, Engine::Color32::From({1, 1, 1, first.Alpha}).ToColor());

    layer->Step(10.05);
    // Step takes a time and not a span: going from 10 to 10.05 moves the origin by 0.05 seconds of
    // its speed.
    EXPECT_NEAR(layer->Particles()[0].Origin.x, first.Origin.x + 0.05f * first.Speed, 1e-3);

    layer->Show(nullptr);
    EXPECT_TRUE(Mesh().vertices.empty());
}

TEST_F(BackdropParticlesLayer, ShootingStarsDrawNothingWhileTheyWait) {
    BackgroundLook look("bg_shooting");
    look.WithParticles(Motif::Streak, ParticleMotion::Shoot, 5, 10, 14, 900, 1200, 1, 1, 0, 0, 1200, 2400);
    layer->Show(&look);
    layer->Step(0);
    // At time zero the stars are still waiting. They leave no quads at all, rather than quads with
    // zero alpha.
    EXPECT_TRUE(Mesh().vertices.empty());
    // The still picture of the same look leaves them out as well.
    EXPECT_TRUE(BackdropParticles::Snapshot(&look).empty());
}

}  // namespace
}  // namespace Brimwell::View
