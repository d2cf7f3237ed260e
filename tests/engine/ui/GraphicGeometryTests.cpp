/*
 * Checks the vertices that a mesh graphic and a raw image produce, without drawing them. Nodes are
 * centred on their origin, so one 200 wide runs from -100 to 100. The cache test is a single
 * sequence: each fill count builds on the calls before it.
 */
#include "UiFixture.h"

#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RawImage.h"

namespace Brimwell::Engine::Testing {
namespace {

// One triangle across the rectangle, counting how often it is filled.
class Fan : public MeshGraphic {
public:
    // Mutable because FillMesh is const and still has to count.
    mutable int fills = 0;

protected:
    void FillMesh(UiGeometry& out, const Rect& rect) const override {
        ++fills;
        out.vertices.push_back({{rect.x, rect.y, 0}, color, {0, 0}});
        out.vertices.push_back({{rect.XMax(), rect.y, 0}, color, {1, 0}});
        out.vertices.push_back({{rect.x, rect.YMax(), 0}, color, {0, 1}});
        // The indices count from the start of out, so the geometry passed in must be empty.
        out.indices.insert(out.indices.end(), {0, 1, 2});
    }
};

TEST(MeshGraphicCache, RefillsOnlyWhenMarkedDirtyOrResized) {
    UiScene ui;
    SceneObject& object = ui.canvas->Object().CreateChild("Particles");
    object.Add<RectNode>().SetSizeDelta({200, 100});
    Fan& fan = object.Add<Fan>();
    UiGeometry geometry;
    fan.BuildGeometry(geometry);
    fan.BuildGeometry(geometry, 0.5f);
    EXPECT_EQ(fan.fills, 1);
    // Still three after two builds into the same geometry: a build replaces the contents and does
    // not append.
    ASSERT_EQ(geometry.vertices.size(), 3u);
    EXPECT_FLOAT_EQ(geometry.vertices[1].position.x, 100);
    EXPECT_FLOAT_EQ(geometry.vertices[1].color.a, 0.5f);  // group alpha on the cached copy, not the cache
    fan.BuildGeometry(geometry);
    EXPECT_FLOAT_EQ(geometry.vertices[1].color.a, 1.0f);
    fan.MarkDirty();
    fan.BuildGeometry(geometry);
    EXPECT_EQ(fan.fills, 2);
    // A new size is noticed without MarkDirty, and the right edge moves to 300 / 2 = 150.
    object.Get<RectNode>()->SetSizeDelta({300, 100});
    fan.BuildGeometry(geometry);
    EXPECT_EQ(fan.fills, 3);
    EXPECT_FLOAT_EQ(geometry.vertices[1].position.x, 150);
}

TEST(RawImageGeometry, ShowsTheUvRectangleOverTheNode) {
    UiScene ui;
    SceneObject& object = ui.canvas->Object().CreateChild("CapRing");
    object.Add<RectNode>().SetSizeDelta({80, 40});
    RawImage& image = object.Add<RawImage>();
    image.uvRect = {0.25f, 0.74f, 0.5f, 0.26f};
    image.color = {1, 0.37f, 0.7f, 1};
    UiGeometry geometry;
    image.BuildGeometry(geometry);
    ASSERT_EQ(geometry.vertices.size(), 4u);
    EXPECT_EQ(geometry.vertices[0].position, (Vec3{-40, -20, 0}));
    EXPECT_EQ(geometry.vertices[2].position, (Vec3{40, 20, 0}));
    EXPECT_EQ(geometry.vertices[0].uv, (Vec2{0.25f, 0.74f}));
    // The far corner is the origin plus the size: 0.25 + 0.5 = 0.75 across and 0.74 + 0.26 = 1 up.
    EXPECT_FLOAT_EQ(geometry.vertices[2].uv.x, 0.75f);
    EXPECT_FLOAT_EQ(geometry.vertices[2].uv.y, 1.0f);
    EXPECT_EQ(geometry.vertices[3].color, image.color);
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
