#include "UiFixture.h"

#include "core/Errors.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Brimwell::Engine::Testing {
namespace {

constexpr float Tolerance = 0.05f;

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, Tolerance);
    EXPECT_NEAR(got.y, want.y, Tolerance);
    EXPECT_NEAR(got.width, want.width, Tolerance);
    EXPECT_NEAR(got.height, want.height, Tolerance);
}

struct Placement {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    // Expected screen rectangle (pixels, origin bottom-left) as a function of the screen height.
    Rect (*expected)(float h);
};

const Placement placements[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     [](float h) { return Rect{440, h / 2 - 50, 200, 100}; }},
    {"top left button", {0, 1}, {0, 1}, {0.5f, 0.5f}, {110, -118}, {120, 120},
     [](float h) { return Rect{50, h - 178, 120, 120}; }},
    {"top right pill", {1, 1}, {1, 1}, {0.5f, 0.5f}, {-175, -112}, {300, 128},
     [](float h) { return Rect{755, h - 176, 300, 128}; }},
    {"bottom pivot", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {400, 50},
     [](float) { return Rect{340, 100, 400, 50}; }},
    {"top pivot stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 300},
     [](float h) { return Rect{20, h - 310, 1040, 300}; }},
    {"viewport below a header", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -118}, {0, -236},
     [](float h) { return Rect{0, 0, 1080, h - 236}; }},
    {"dimmer overhang", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {1200, 1200},
     [](float h) { return Rect{-600, -600, 2280, h + 1200}; }},
    {"pivot corner", {0.25f, 0.75f}, {0.25f, 0.75f}, {0, 0}, {10, -20}, {50, 60},
     [](float h) { return Rect{280, 0.75f * h - 20, 50, 60}; }},
};

class RectLayout : public ::testing::TestWithParam<int> {};

TEST_P(RectLayout, PlacesNodesOnTheReferenceWidthAtAnyHeight) {
    const int height = GetParam();
    UiScene ui(1080, height);
    const float h = static_cast<float>(height);
    EXPECT_FLOAT_EQ(ui.canvas->ScaleFactor(), 1.0f);
    EXPECT_NEAR(ui.canvas->Size().y, h, Tolerance);
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        SceneObject& object = ui.canvas->Object().CreateChild(p.name);
        RectNode& node = object.Add<RectNode>();
        node.SetAnchors(p.anchorMin, p.anchorMax);
        node.SetPivot(p.pivot);
        node.SetAnchoredPosition(p.position);
        node.SetSizeDelta(p.sizeDelta);
        ExpectRect(ui.ScreenRect(node), p.expected(h));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RectLayout, ::testing::Values(1920, 2400));

TEST(RectLayoutScale, ScaledScreensKeepTheReferenceLayout) {
    // 1440 x 2560 fits the reference at 4/3: the root is 1080 x 1920 units and pixels scale with it.
    UiScene ui(1440, 2560);
    EXPECT_NEAR(ui.canvas->ScaleFactor(), 4.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(ui.canvas->Size().x, 1080.0f, 0.01f);
    EXPECT_NEAR(ui.canvas->Size().y, 1920.0f, 0.01f);
    RectNode& pill = ui.Node("Pill", {1, 1}, {-175, -112}, {300, 128});
    ExpectRect(ui.ScreenRect(pill), {755 * 4.0f / 3, (1920 - 176) * 4.0f / 3, 400, 128 * 4.0f / 3});
    // A screen wider than the reference keeps the height: factor from the height, extra width shows.
    UiScene wide(2000, 1920);
    EXPECT_FLOAT_EQ(wide.canvas->ScaleFactor(), 1.0f);
    EXPECT_NEAR(wide.canvas->Size().x, 2000.0f, 0.01f);
}

TEST(RectLayoutScale, FactorIsTheSmallerFitAndNeverBelowAHundredth) {
    EXPECT_FLOAT_EQ(Canvas::ReferenceScaleFactor(1080, 2400), 1.0f);
    EXPECT_FLOAT_EQ(Canvas::ReferenceScaleFactor(540, 1920), 0.5f);
    EXPECT_FLOAT_EQ(Canvas::ReferenceScaleFactor(0, 0), 0.01f);
    UiScene ui;
    EXPECT_THROW(ui.canvas->SetScaleFactor(0), ArgumentOutOfRangeError);
}

TEST(RectLayoutNested, ChildrenFollowParentChangesAtTheNextRead) {
    UiScene ui(1080, 2400);
    RectNode& panel = ui.Node("Panel", {0.5f, 0.5f}, {0, 0}, {600, 400});
    RectNode& child = ui.Node("Child", {1, 1}, {-50, -50}, {100, 100}, &panel.Object());
    ExpectRect(ui.ScreenRect(child), {740, 1300, 100, 100});
    // No layout pass: the read after the change already sees it.
    panel.SetSizeDelta({800, 400});
    EXPECT_NEAR(ui.ScreenRect(child).x, 840, Tolerance);
    panel.SetAnchoredPosition({0, 100});
    EXPECT_NEAR(ui.ScreenRect(child).y, 1400, Tolerance);
    // Offsets are the edge form of the same placement.
    RectNode& fill = ui.Node("Fill", {0, 0}, {0, 0}, {0, 0}, &panel.Object());
    fill.SetAnchors({0, 0}, {1, 1});
    fill.SetOffsetMin({0, 12});
    fill.SetOffsetMax({0, -100});
    EXPECT_NEAR(fill.Size().y, 400 - 112, Tolerance);
    EXPECT_EQ(fill.OffsetMin(), (Vec2{0, 12}));
    EXPECT_EQ(fill.OffsetMax(), (Vec2{0, -100}));
    ExpectRect(ui.ScreenRect(fill), {140, 1012 + 100, 800, 288});
}

TEST(RectLayoutNested, ScaleRotationAndDirectPositions) {
    UiScene ui;
    RectNode& node = ui.Node("Arrow", {0.5f, 0.5f}, {100, 0}, {200, 50});
    // Mirrored and turned about the pivot: a 90 degree turn swaps the extents.
    node.Transform().SetLocalScale({-1, 1, 1});
    node.Transform().SetLocalRotation(Quat::AboutZ(90));
    ExpectRect(ui.ScreenRect(node), {615, 860, 50, 200});
    // A local position set straight on the transform becomes the anchored position.
    node.Transform().SetLocalRotation(Quat::Identity());
    node.Transform().SetLocalPosition({-40, 30, 0});
    EXPECT_EQ(node.AnchoredPosition(), (Vec2{-40, 30}));
    EXPECT_NEAR(ui.ScreenCentre(node).x, 500, Tolerance);
    EXPECT_NEAR(ui.ScreenCentre(node).y, 990, Tolerance);
    // A node added to an object that already stands somewhere stays there.
    SceneObject& placed = ui.canvas->Object().CreateChild("Placed");
    placed.Transform().SetLocalPosition({-300, 200, 0});
    RectNode& late = placed.Add<RectNode>();
    EXPECT_NEAR(ui.ScreenCentre(late).x, 240, Tolerance);
    EXPECT_NEAR(ui.ScreenCentre(late).y, 1160, Tolerance);
}

TEST(RectLayoutConversions, ScreenWorldAndLocalAgree) {
    UiScene ui(1080, 2400);
    RectNode& node = ui.Node("Card", {0, 0}, {300, 400}, {100, 100});
    node.SetPivot({0, 0});
    Vec2 local;
    ASSERT_TRUE(node.ScreenToLocal({310, 420}, local));
    EXPECT_NEAR(local.x, 10, Tolerance);
    EXPECT_NEAR(local.y, 20, Tolerance);
    // Interface world points are the camera's world points: a world sprite there shows at the pixel.
    const Vec3 world = node.LocalToWorld({10, 20, 0});
    const Vec3 pixel = ui.camera->WorldToScreen(world);
    EXPECT_NEAR(pixel.x, 310, Tolerance);
    EXPECT_NEAR(pixel.y, 420, Tolerance);
    const Vec3 back = node.WorldToLocal(ui.camera->ScreenToWorld({310, 420, 0}));
    EXPECT_NEAR(back.x, 10, Tolerance);
    EXPECT_NEAR(back.y, 20, Tolerance);
    // The root rectangle's corners cover the screen exactly.
    const auto corners = ui.canvas->Node().WorldCorners();
    EXPECT_NEAR(ui.camera->WorldToScreen(corners[0]).x, 0, Tolerance);
    EXPECT_NEAR(ui.camera->WorldToScreen(corners[2]).y, 2400, Tolerance);
    EXPECT_EQ(ui.canvas->PixelRect(), (Rect{0, 0, 1080, 2400}));
    // Scaled to nothing, a node has no local point for a screen pixel.
    node.Transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(node.ScreenToLocal({310, 420}, local));
}

TEST(RectLayoutConversions, NamedNodesGiveTheScreenPixelAtTheirCentre) {
    // What an end-to-end test does to press a button: find it by path, tap its centre.
    UiScene ui(1080, 2400);
    RectNode& panel = ui.Node("Panel", {0.5f, 0.5f}, {100, -200}, {600, 400});
    panel.SetPivot({0, 1});  // the centre is not the pivot
    RectNode& next = ui.Node("Next", {1, 0}, {-50, 40}, {80, 60}, &panel.Object());
    next.SetPivot({1, 0});
    const std::string path = ui.canvas->Object().Name() + "/Panel/Next";
    SceneObject* found = ui.scene.FindPath(path);
    ASSERT_EQ(found, &next.Object());

    Vec2 centre;
    ASSERT_TRUE(next.ScreenCenter(centre));
    const Rect shown = ui.ScreenRect(next);
    EXPECT_NEAR(centre.x, shown.Center().x, Tolerance);
    EXPECT_NEAR(centre.y, shown.Center().y, Tolerance);
    EXPECT_TRUE(next.ContainsScreenPoint(centre));

    // Turned and mirrored, the centre follows the drawn rectangle, not the pivot.
    panel.Transform().SetLocalRotation(Quat::AboutZ(90));
    next.Transform().SetLocalScale({-1, 1, 1});
    ASSERT_TRUE(next.ScreenCenter(centre));
    const Rect turned = ui.ScreenRect(next);
    EXPECT_NEAR(centre.x, turned.Center().x, Tolerance);
    EXPECT_NEAR(centre.y, turned.Center().y, Tolerance);
    EXPECT_TRUE(next.ContainsScreenPoint(centre));

    SceneObject& loose = ui.scene.CreateObject("Loose");
    EXPECT_FALSE(loose.Add<RectNode>().ScreenCenter(centre));
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
