#include "UiFixture.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"

#include "PointerProbe.h"

namespace Brimwell::Engine::Testing {
namespace {

// Screen pixels of a 1080 x 1920 screen at factor 1: canvas point (x, y) from the centre is
// pixel (540 + x, 960 + y).
Vec2 At(float x, float y) { return {540 + x, 960 + y}; }

class HitTest : public ::testing::Test {
protected:
    HitTest() {
        // Drawn in this order, later on top.
        UiImage& panel = ui.Box("Panel", {0.5f, 0.5f}, {0, 0}, {600, 600});
        ui.Box("Button", {0.5f, 0.5f}, {0, 0}, {200, 100}, &panel.Object());
        UiImage& decoration = ui.Box("Decoration", {0.5f, 0.5f}, {0, 0}, {600, 40}, &panel.Object());
        decoration.raycastTarget = false;
        UiImage& glass = ui.Box("Glass", {0.5f, 0.5f}, {200, 200}, {100, 100}, &panel.Object());
        glass.color = Color::Clear();
        ui.Box("Popped", {0.5f, 0.5f}, {-200, 200}, {100, 100}, &panel.Object()).Transform().SetLocalScale({0, 0, 1});

        UiImage& viewport = ui.Box("Viewport", {0.5f, 0.5f}, {0, -600}, {400, 200});
        viewport.color = Color::Clear();
        viewport.Object().Add<RectMask>();
        // Half inside the mask, half below it.
        ui.Box("Row", {0.5f, 0.5f}, {0, -100}, {300, 100}, &viewport.Object());

        RectNode& body = ui.Node("Body", {0.5f, 0.5f}, {0, 600}, {400, 200});
        body.Object().Add<CanvasGroup>().blocksRaycasts = false;
        ui.Box("Card", {0.5f, 0.5f}, {0, 0}, {300, 100}, &body.Object());

        RectNode& faded = ui.Node("Faded", {0.5f, 0.5f}, {0, 800}, {400, 100});
        faded.Object().Add<CanvasGroup>().alpha = 0;
        ui.Box("Ghost", {0.5f, 0.5f}, {0, 0}, {300, 100}, &faded.Object());

        Label& caption = ui.canvas->Object().CreateChild("Caption").Add<Label>();
        caption.Node().SetSizeDelta({300, 100});
        caption.Node().SetAnchoredPosition({0, -800});

        UiImage& turned = ui.Box("Turned", {0.5f, 0.5f}, {-350, -350}, {300, 20});
        turned.Transform().SetLocalRotation(Quat::AboutZ(90));
    }
    UiScene ui;
};

TEST_F(HitTest, TopmostActiveRaycastTargetWins) {
    struct Case {
        const char* what;
        Vec2 pixel;
        const char* top;  // "" = no hit
    };
    const Case cases[] = {
        {"button over its panel", At(0, 30), "Button"},
        {"raycast-off decoration does not block", At(0, 0), "Button"},
        {"panel around the button", At(-250, -250), "Panel"},
        {"transparent image still catches", At(200, 200), "Glass"},
        {"zero-scale image is never hit", At(-200, 200), "Panel"},
        {"masked row inside the viewport", At(0, -650), "Row"},
        {"masked row clipped below the viewport", At(0, -720), ""},
        {"group not blocking raycasts", At(0, 600), ""},
        {"group alpha 0 still takes hits", At(0, 800), "Ghost"},
        {"a label takes none", At(0, -800), ""},
        {"rotated: inside the turned extent", At(-350, -220), "Turned"},
        {"rotated: outside the turned extent", At(-480, -350), ""},
        {"empty screen", At(500, 900), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hits = EventSystem::RaycastAll(c.pixel);
        const std::string top = hits.empty() ? "" : hits.front().object->Name();
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(EventSystem::IsPointerOverUi(c.pixel), !hits.empty());
    }
    // Every hit under the point, topmost first.
    const auto all = EventSystem::RaycastAll(At(0, 30));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].object->Name(), "Panel");
}

TEST_F(HitTest, InactiveDisabledAndOtherCanvasesAreRespected) {
    SceneObject& button = *ui.canvas->Object().FindChild("Panel")->FindChild("Button");
    button.SetActive(false);
    EXPECT_EQ(EventSystem::RaycastAll(At(0, 30)).front().object->Name(), "Panel");
    button.SetActive(true);
    button.Get<UiImage>()->SetEnabled(false);
    EXPECT_EQ(EventSystem::RaycastAll(At(0, 30)).front().object->Name(), "Panel");
    button.Get<UiImage>()->SetEnabled(true);

    // A canvas in front wins whatever the hierarchy order; one without a raycaster takes nothing.
    SceneObject& front = ui.scene.CreateObject("Front");
    Canvas& canvas = front.Add<Canvas>();
    canvas.worldCamera = ui.camera;
    canvas.SetSortingOrder(200);
    SceneObject& popup = front.CreateChild("Popup");
    popup.Add<RectNode>().SetSizeDelta({50, 50});
    popup.Add<UiImage>();
    SceneObject& corner = front.CreateChild("Corner");
    corner.Add<RectNode>().SetAnchoredPosition({450, 850});
    corner.Add<UiImage>();
    EXPECT_FALSE(EventSystem::IsPointerOverUi(At(450, 850)));
    EXPECT_EQ(EventSystem::RaycastAll(At(0, 0)).front().object->Name(), "Button");
    front.Add<GraphicRaycaster>();
    EXPECT_TRUE(EventSystem::IsPointerOverUi(At(450, 850)));
    EXPECT_EQ(EventSystem::RaycastAll(At(0, 0)).front().object->Name(), "Popup");
}

TEST_F(HitTest, PressesBubbleToTheNearestHandlerAndHandlerlessGraphicsSwallow) {
    SceneObject& panel = *ui.canvas->Object().FindChild("Panel");
    SceneObject& button = *panel.FindChild("Button");
    int clicks = 0;
    Button& b = button.Add<Button>();
    b.onClick.Add([&] { ++clicks; });
    PointerProbe& outer = panel.Add<PointerProbe>();

    ui.Tap(At(0, 30));
    EXPECT_EQ(clicks, 1);
    // The button handles the click; the panel (the nearest down/up/exit handler) gets the rest.
    EXPECT_EQ(outer.events, (std::vector<std::string>{"down", "up", "exit"}));

    // The glass has no handler of its own: its press bubbles to the panel too.
    outer.events.clear();
    ui.Tap(At(200, 200));
    EXPECT_EQ(outer.events, (std::vector<std::string>{"down", "up", "click", "exit"}));
    EXPECT_EQ(clicks, 1);

    // A non-interactable button still takes the press, so the panel behind it does not click.
    b.interactable = false;
    outer.events.clear();
    ui.Tap(At(0, 30));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(outer.events, (std::vector<std::string>{"down", "up", "exit"}));
}

TEST_F(HitTest, ClickOnlyWhenReleasedOverThePressedElement) {
    SceneObject& button = *ui.canvas->Object().FindChild("Panel")->FindChild("Button");
    int clicks = 0;
    button.Add<Button>().onClick.Add([&] { ++clicks; });
    PointerProbe& probe = button.Add<PointerProbe>();

    // Dragged off the button onto the panel and released there: exit while held, up, no click.
    ui.Drag(At(0, 30), At(-250, -250), 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"down", "exit", "up"}));

    // Off and back on again: the release is over the pressed button, so it clicks.
    probe.events.clear();
    ui.Down(At(0, 30));
    ui.MoveTo(At(-250, -250));
    ui.MoveTo(At(10, 20));
    ui.Up(At(10, 20));
    EXPECT_EQ(clicks, 1);

    // Press and release within one frame still clicks.
    Input::FeedPointerDown(At(0, 30));
    Input::FeedPointerUp(At(0, 30));
    ui.Frame();
    EXPECT_EQ(clicks, 2);

    // Destroying the button inside its own click is safe.
    button.Get<Button>()->onClick.Add([&] { button.Destroy(); });
    ui.Tap(At(0, 30));
    EXPECT_EQ(clicks, 3);
    ui.Frame();
    EXPECT_EQ(ui.events->PressedObject(), nullptr);
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
