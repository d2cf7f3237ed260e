/*
 * Checks the scene tree from two sides: the geometry of nested transforms and the structure of
 * parents, siblings and paths. The transform tests set local or world values on one object and
 * read the other kind back, so parent and child maths must agree in both directions. The structure
 * tests reorder, reparent or destroy objects and then look them up again by index, name or path.
 * Each test builds its own Scene, which hands out references to the objects it creates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Errors.h"
#include "engine/core/Scene.h"

using namespace Brimwell::Engine;

namespace {

// Compares each axis on its own, so a failure names the component that is off. The default
// tolerance leaves room for float rounding through several nested poses.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// One level of a chain: local position, turn about z in degrees, and local scale.
struct Pose {
    Vec3 position;
    float degrees;
    Vec3 scale;
};

}  // namespace

TEST(Transform, PointsRoundTripThroughChainsOfPoses) {
    // Parent -> child -> grandchild, with rotations and non-uniform scales that shear the grandchild.
    const std::vector<std::vector<Pose>> chains = {
        {{{0, 0, 0}, 0, {1, 1, 1}}},
        {{{3, -2, 1}, 30, {2, 2, 2}}, {{1, 1, 0}, -45, {0.5f, 3, 1}}},
        {{{0.2f, 5, 0}, 90, {1.1f, 0.88f, 1}}, {{-1, 0.5f, 0}, 12, {-1, 1, 1}}, {{0, 2, 0}, -170, {0.3f, 0.3f, 1}}},
    };
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2.5f, 4, 0}, {0.1f, -0.3f, 2}};
    for (const auto& chain : chains) {
        Scene scene;
        SceneObject* o = nullptr;
        for (const Pose& pose : chain) {
            // The first pose becomes a root object and each later one a child of the object before
            // it, so o ends at the deepest level, whose transform combines the whole chain.
            o = o ? &o->CreateChild("n") : &scene.CreateObject("n");
            o->Transform().SetLocalPosition(pose.position);
            o->Transform().SetLocalRotation(Quat::AboutZ(pose.degrees));
            o->Transform().SetLocalScale(pose.scale);
        }
        const Transform& t = o->Transform();
        const Mat4 world = t.LocalToWorldMatrix();
        for (const Vec3 p : points) {
            // Both orders are checked, since an inverse that is right in one direction only would
            // still pass a single check. The matrix must also give the same point as the
            // step-by-step conversion.
            ExpectNear(t.WorldToLocal(t.LocalToWorld(p)), p);
            ExpectNear(t.LocalToWorld(t.WorldToLocal(p)), p);
            ExpectNear(world.MultiplyPoint(p), t.LocalToWorld(p));
            // The points serve as plain directions here. Their length has to survive the round
            // trip too, as in (-2.5, 4, 0).
            ExpectNear(t.WorldToLocalDir(t.LocalToWorldDir(p)), p);
        }
    }
}

TEST(Transform, ZeroScaleStaysFiniteAndDirectionsIgnoreScale) {
    Scene scene;
    SceneObject& root = scene.CreateObject("Root");
    root.Transform().SetLocalRotation(Quat::AboutZ(90));
    SceneObject& flat = root.CreateChild("Flat");
    flat.Transform().SetLocalPosition({2, 0, 0});
    flat.Transform().SetLocalScale({0, 0, 1});

    const Vec3 local = flat.Transform().WorldToLocal({5, 5, 0});
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    // An axis with zero scale has no inverse, so the local coordinate on it is defined as 0 rather
    // than the infinity or NaN a division would give.
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 0.0f);
    ExpectNear(flat.Transform().LocalToWorld({7, -3, 0}), flat.Transform().Position());  // collapses to its origin
    // The root's 90 degree turn carries the local offset (2, 0, 0) to (0, 2, 0).
    ExpectNear(flat.Transform().Position(), {0, 2, 0});
    // World up seen from an object rotated by 90 degrees is its local -x, whatever its scale.
    ExpectNear(flat.Transform().WorldToLocalDir({0, 1, 0}), {1, 0, 0});
    // The quarter turn puts local x on world y and local y on world -x, so world x reads back as
    // local -y. The zero scale of the object plays no part.
    ExpectNear(flat.Transform().WorldToLocalDir({1, 0, 0}), {0, -1, 0});

    // Children of a zero-scale parent keep finite world values too.
    SceneObject& child = flat.CreateChild("Child");
    child.Transform().SetPosition({1, 1, 0});
    EXPECT_TRUE(std::isfinite(child.Transform().LocalPosition().x));
}

TEST(Transform, WorldSettersAndRotationHelpers) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("P");
    parent.Transform().SetLocalPosition({10, 0, 0});
    parent.Transform().SetLocalScale({2, 2, 1});
    parent.Transform().SetLocalRotation(Quat::AboutZ(90));
    SceneObject& child = parent.CreateChild("C");
    child.Transform().SetPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0); undoing the 90 degree turn gives (4, 0, 0),
    // and dividing by the scale of 2 gives (2, 0, 0).
    ExpectNear(child.Transform().LocalPosition(), {2, 0, 0});
    child.Transform().SetRotation(Quat::Identity());
    // To face along the world axes, the child must cancel its parent's 90 degrees with a local
    // -90.
    EXPECT_NEAR(child.Transform().LocalRotation().AngleZ(), -90, 1e-3);
    child.Transform().RotateAboutViewAxis(30);
    // The turn is added to the world angle, which was 0, so the result reads 30 in world terms
    // even though the parent is rotated.
    EXPECT_NEAR(child.Transform().Rotation().AngleZ(), 30, 1e-3);
    ExpectNear(child.Transform().LossyScale(), {2, 2, 1});
    EXPECT_NEAR(Quat::Slerp(Quat::AboutZ(0), Quat::AboutZ(90), 0.5f).AngleZ(), 45, 1e-3);
    // The factor is not clamped to 1: 1.2 times 90 degrees gives 108.
    EXPECT_NEAR(Quat::Slerp(Quat::AboutZ(0), Quat::AboutZ(90), 1.2f).AngleZ(), 108, 1e-2);  // overshoot kept
}

TEST(Transform, ReparentingKeepsLocalOrWorldPlacement) {
    Scene scene;
    SceneObject& a = scene.CreateObject("A");
    a.Transform().SetLocalPosition({5, 0, 0});
    a.Transform().SetLocalScale({2, 2, 2});
    SceneObject& b = scene.CreateObject("B");
    b.Transform().SetLocalPosition({1, 1, 0});

    b.SetParent(&a);  // keeps local values
    ExpectNear(b.Transform().LocalPosition(), {1, 1, 0});
    // The unchanged local (1, 1, 0) is now scaled by 2 and moved by 5 along x, which gives (7, 2,
    // 0).
    ExpectNear(b.Transform().Position(), {7, 2, 0});

    b.SetParent(nullptr, true);  // keeps the world placement
    ExpectNear(b.Transform().LocalPosition(), {7, 2, 0});
    // Without a parent, the object has to carry the inherited scale of 2 itself to look the same;
    // going back under A divides it out again.
    ExpectNear(b.Transform().LocalScale(), {2, 2, 2});
    b.SetParent(&a, true);
    ExpectNear(b.Transform().Position(), {7, 2, 0});
    ExpectNear(b.Transform().LocalScale(), {1, 1, 1});

    // b is a child of a at this point, so this would close a cycle. An object cannot be its own
    // parent either.
    EXPECT_THROW(a.SetParent(&b), Brimwell::ArgumentError);
    EXPECT_THROW(a.SetParent(&a), Brimwell::ArgumentError);
}

TEST(SceneObject, SiblingOrderMovesAndNames) {
    Scene scene;
    SceneObject& p = scene.CreateObject("P");
    for (const char* n : {"a", "b", "c", "d"}) p.CreateChild(n);
    // Joins the child names in sibling order, so one string comparison checks the whole order.
    auto names = [&] {
        std::string s;
        for (SceneObject* c : p.Children()) s += c->Name();
        return s;
    };
    p.FindChild("c")->SetAsFirstSibling();
    EXPECT_EQ(names(), "cabd");
    p.FindChild("a")->SetAsLastSibling();
    EXPECT_EQ(names(), "cbda");
    // The index is the final position: taking "a" out of "cbda" leaves "cbd", and putting it in at
    // 1 gives "cabd".
    p.FindChild("a")->SetSiblingIndex(1);
    EXPECT_EQ(names(), "cabd");
    EXPECT_EQ(p.FindChild("b")->SiblingIndex(), 2u);
    p.FindChild("b")->Destroy();
    EXPECT_EQ(names(), "cad");
    // Three children remain after the Destroy, so 3 is the first index out of range. An unknown
    // name gives null instead of an exception.
    EXPECT_THROW(p.Child(3), Brimwell::IndexError);
    EXPECT_EQ(p.FindChild("zz"), nullptr);
}

TEST(SceneObject, PathsFindTheFirstObjectOfEachNameFromTheRootDown) {
    Scene scene;
    SceneObject& ui = scene.CreateObject("UI");
    SceneObject& safe = ui.CreateChild("SafeArea");
    SceneObject& result = safe.CreateChild("Result");
    result.CreateChild("Panel").CreateChild("Title");
    SceneObject& next = result.FindChild("Panel")->CreateChild("Next");
    result.CreateChild("Panel").CreateChild("Other");  // a later namesake is not searched
    scene.CreateObject("UI").CreateChild("Late");

    EXPECT_EQ(scene.FindPath("UI/SafeArea/Result/Panel/Next"), &next);
    EXPECT_EQ(scene.FindPath("UI"), &ui);
    EXPECT_EQ(ui.FindPath("SafeArea/Result"), &result);
    EXPECT_EQ(result.FindPath("Panel/Next"), &next);
    // Empty segments match nothing, whether leading, trailing or doubled. "Other" and "Late" do
    // exist, but under the second "Panel" and the second "UI", and the search does not go back to
    // try a later namesake.
    for (const char* missing : {"", "UI/", "UI//Result", "UI/SafeArea/Result/Panel/Other", "UI/Late",
                                "Nowhere/SafeArea", "/UI", "UI/SafeArea/Result/Panel/Next/Deeper"}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(scene.FindPath(missing), nullptr);
    }
    EXPECT_EQ(ui.FindPath(""), nullptr);
    // Destroyed objects leave the tree at once, so their path stops resolving in the same frame.
    next.Destroy();
    EXPECT_EQ(scene.FindPath("UI/SafeArea/Result/Panel/Next"), nullptr);
}
