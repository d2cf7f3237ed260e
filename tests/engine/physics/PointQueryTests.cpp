#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics2D.h"

using namespace Brimwell::Engine;

namespace {

BoxCollider& Box(Scene& scene, const char* name, Vec2 at, Vec2 size = {1, 1}) {
    SceneObject& o = scene.CreateObject(name);
    o.Transform().SetLocalPosition({at, 0});
    BoxCollider& box = o.Add<BoxCollider>();
    box.SetSize(size);
    return box;
}

const char* Hit(Vec2 point, const Scene& scene) {
    BoxCollider* c = Physics2D::PointQuery(point, &scene);
    return c ? c->Object().Name().c_str() : "none";
}

}  // namespace

TEST(PointQuery, TouchingAndOverlappingNeighboursGiveOneStableAnswer) {
    // A and B are laid out like bottles: pitch 1.075 with boxes 1.275 wide, so they overlap by 0.2.
    // C and D touch exactly.
    Scene scene;
    Box(scene, "A", {0, 0}, {1.275f, 2});
    Box(scene, "B", {1.075f, 0}, {1.275f, 2});
    Box(scene, "C", {3, 0}, {1, 2});
    Box(scene, "D", {4, 0}, {1, 2});  // C and D share the edge x = 3.5
    const struct {
        Vec2 point;
        const char* expected;
    } table[] = {
        {{0, 0}, "A"},
        {{0.5f, 0}, "A"},          // inside both: A's centre is nearer
        {{0.55f, 0.9f}, "B"},      // inside both: B's centre is nearer
        {{0.5375f, 0}, "A"},       // equidistant: the first added wins
        {{3.5f, 0}, "C"},          // on the shared edge: equidistant, first added
        {{3.5f, 1}, "C"},          // the shared edge's corner, edges count
        {{3.5001f, 0}, "D"},
        {{4.5f, -1}, "D"},         // D's own corner
        {{4.5001f, 0}, "none"},
        {{2, 0}, "none"},          // the gap between B and C
        {{0, 1.0001f}, "none"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.point.x << ", " << row.point.y);
        EXPECT_STREQ(Hit(row.point, scene), row.expected);
    }
}

TEST(PointQuery, TieGoesToTheFirstAddedWhateverTheirPositionsInTheTree) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("Parent");
    BoxCollider& right = Box(scene, "Right", {1, 0});
    BoxCollider& left = Box(scene, "Left", {0, 0});
    // Reordering the tree or reparenting changes nothing: only the add order breaks ties.
    right.Object().SetParent(&parent);
    right.Object().SetAsFirstSibling();
    left.Object().SetAsFirstSibling();
    EXPECT_EQ(Physics2D::PointQuery({0.5f, 0}, &scene), &right);
}

TEST(PointQuery, OnlyActiveEnabledCollidersPlacedByWorldScaleAndOffset) {
    Scene scene;
    BoxCollider& a = Box(scene, "A", {0, 0});
    BoxCollider& b = Box(scene, "B", {0, 0});
    EXPECT_EQ(Physics2D::PointQuery({0, 0}, &scene), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Physics2D::PointQuery({0, 0}, &scene), &b);
    b.Object().SetActive(false);
    EXPECT_EQ(Physics2D::PointQuery({0, 0}, &scene), nullptr);
    a.SetEnabled(true);

    // Scaled under a parent, with an offset: centre (10 + 2 * 0.5, 0) and half extents 1 x 2.
    SceneObject& root = scene.CreateObject("Root");
    root.Transform().SetLocalPosition({10, 0, 0});
    root.Transform().SetLocalScale({2, 2, 1});
    SceneObject& child = root.CreateChild("Scaled");
    BoxCollider& scaled = child.Add<BoxCollider>();
    scaled.SetSize({1, 2});
    scaled.SetOffset({0.5f, 0});
    EXPECT_EQ(Physics2D::PointQuery({11.99f, 1.99f}, &scene), &scaled);
    EXPECT_EQ(Physics2D::PointQuery({9.99f, 0}, &scene), nullptr);
    const Rect bounds = scaled.WorldBounds();
    EXPECT_FLOAT_EQ(bounds.x, 10);
    EXPECT_FLOAT_EQ(bounds.height, 4);

    // A box scaled to nothing (an extra bottle before it grows) is never hit, not even at its centre.
    root.Transform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(Physics2D::PointQuery({10, 0}, &scene), nullptr);

    a.Object().Destroy();
    EXPECT_EQ(Physics2D::PointQuery({0, 0}, &scene), nullptr);
}

TEST(PointQuery, UsesTheCurrentSceneByDefault) {
    EXPECT_EQ(Physics2D::PointQuery({0, 0}), nullptr);  // no scene at all
    Scene scene;
    BoxCollider& a = Box(scene, "A", {0, 0});
    EXPECT_EQ(Physics2D::PointQuery({0, 0}), &a);
}
