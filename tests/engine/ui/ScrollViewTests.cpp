#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

#include "PointerProbe.h"

#include <cmath>

namespace Brimwell::Engine::Testing {
namespace {

// A list as the screens build it: a masked, transparent viewport 800 x 1000 at the screen centre
// (its top edge at pixel y 1460) and content pinned to its top, 3000 tall, with button rows.
class ScrollList : public ::testing::Test {
protected:
    ScrollList() {
        UiImage& view = ui.Box("Viewport", {0.5f, 0.5f}, {0, 0}, {800, 1000});
        view.color = Color::Clear();
        view.Object().Add<RectMask>();
        scroll = &view.Object().Add<ScrollView>();
        content = &ui.Node("Content", {0.5f, 1}, {0, 0}, {800, 3000}, &view.Object());
        content->SetPivot({0.5f, 1});
        scroll->content = content;
        for (int i = 0; i < 3; ++i) {
            UiImage& row = ui.Box("Row" + std::to_string(i), {0.5f, 1}, {0, -100.0f - 200.0f * static_cast<float>(i)}, {700, 150},
                                  &content->Object());
            row.Object().Add<Button>().onClick.Add([this, i] { clicked.push_back(i); });
        }
        probe = &content->Object().FindChild("Row0")->Add<PointerProbe>();
    }
    float ContentY() const { return content->AnchoredPosition().y; }

    UiScene ui;
    ScrollView* scroll = nullptr;
    RectNode* content = nullptr;
    PointerProbe* probe = nullptr;
    std::vector<int> clicked;
};

constexpr Vec2 Row0{540, 1360};

TEST_F(ScrollList, TapsClickButDragsScrollAndCancelTheClick) {
    ui.Tap(Row0);
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    // A wobble under the threshold is still a tap.
    ui.Drag(Row0, Row0 + Vec2{0, 6}, 3);
    EXPECT_EQ(clicked, (std::vector<int>{0, 0}));
    EXPECT_FLOAT_EQ(ContentY(), 0);

    probe->events.clear();
    ui.Down(Row0);
    for (int i = 1; i <= 10; ++i) ui.MoveTo(Row0 + Vec2{0, 30.0f * static_cast<float>(i)});
    EXPECT_TRUE(ui.events->IsDragging());
    EXPECT_TRUE(scroll->IsDragging());
    // The content follows the pointer from where the press became a drag (30 px in).
    EXPECT_NEAR(ContentY(), 270, 0.01f);
    // The button let go as soon as the drag took over; the pointer then left it (past the mask).
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "up", "exit"}));
    ui.Up(Row0 + Vec2{0, 300});
    EXPECT_EQ(clicked, (std::vector<int>{0, 0}));
    EXPECT_FALSE(scroll->IsDragging());
    // Released while moving: it coasts on.
    EXPECT_GT(scroll->Velocity().y, 100);
    const float released = ContentY();
    ui.Frame(5);
    EXPECT_GT(ContentY(), released);

    // A press stops the coasting; the release without a drag clicks whatever row is there now.
    ui.Down({540, 900});
    EXPECT_EQ(scroll->Velocity(), (Vec2{}));
}

TEST_F(ScrollList, InertiaDecaysByTheDecelerationRatePerSecondAndStops) {
    content->SetAnchoredPosition({0, 500});
    ui.Frame();
    const float v0 = 1200;
    scroll->SetVelocity({0, v0});
    ui.Frame(60);
    // One second of fixed steps: 0.12 of the speed is left, and the distance is the decaying sum.
    const float dt = UiScene::Step;
    const double r = std::pow(0.12, dt);
    double travelled = 0;
    double v = v0;
    for (int i = 0; i < 60; ++i) travelled += (v *= r) * dt;
    EXPECT_NEAR(scroll->Velocity().y, v0 * 0.12f, 0.5f);
    EXPECT_NEAR(ContentY(), 500 + travelled, 0.5);
    EXPECT_NEAR(travelled, v0 * (1 - 0.12) / std::log(1 / 0.12), 15);  // the continuous decay's distance
    // Below one unit per second it stops for good.
    ui.Frame(300);
    EXPECT_EQ(scroll->Velocity(), (Vec2{}));
    const float rest = ContentY();
    ui.Frame(10);
    EXPECT_FLOAT_EQ(ContentY(), rest);

    // Stopping ends the coasting at once.
    scroll->SetVelocity({0, -800});
    ui.Frame(2);
    scroll->StopMovement();
    const float stopped = ContentY();
    ui.Frame(10);
    EXPECT_FLOAT_EQ(ContentY(), stopped);
}

// An ordinary late callback reading the content position, as a list window does.
class PositionReader : public Component {
public:
    RectNode* content = nullptr;
    float seen = 0;

protected:
    void OnLateFrame() override { seen = content->AnchoredPosition().y; }
};

TEST_F(ScrollList, LateReadersSeeThisFramesPosition) {
    // A reader added before the list, at the default order, still runs after the list moved.
    PositionReader& reader = ui.scene.CreateObject("Reader").Add<PositionReader>();
    RectNode& view = ui.Node("Second", {0.5f, 0.5f}, {0, 0}, {800, 1000});
    ScrollView& second = view.Object().Add<ScrollView>();
    RectNode& list = ui.Node("List", {0.5f, 1}, {0, 0}, {800, 3000}, &view.Object());
    list.SetPivot({0.5f, 1});
    second.content = &list;
    reader.content = &list;
    list.SetAnchoredPosition({0, 500});
    second.SetVelocity({0, 900});
    ui.Frame(3);
    EXPECT_GT(list.AnchoredPosition().y, 500);
    EXPECT_FLOAT_EQ(reader.seen, list.AnchoredPosition().y);
}

TEST_F(ScrollList, PullingPastTheEndRubberBandsAndSpringsBack) {
    // Drag down from the top: the content would leave a 270 gap; it shows the damped amount.
    ui.Down(Row0);
    for (int i = 1; i <= 10; ++i) ui.MoveTo(Row0 - Vec2{0, 30.0f * static_cast<float>(i)});
    const float shown = (1 - 1 / (270 * 0.55f / 1000 + 1)) * 1000;
    EXPECT_NEAR(ContentY(), -shown, 0.01f);
    EXPECT_NEAR(scroll->OutOfBounds().y, shown, 0.01f);
    ui.Up(Row0 - Vec2{0, 300});
    EXPECT_TRUE(clicked.empty());
    ui.Frame(60);
    EXPECT_NEAR(ContentY(), 0, 0.5f);
    EXPECT_NEAR(scroll->OutOfBounds().y, 0, 0.5f);

    // Past the far end (content bottom above the viewport bottom) it comes back to 2000.
    content->SetAnchoredPosition({0, 2400});
    ui.Frame(60);
    EXPECT_NEAR(ContentY(), 2000, 0.5f);
}

TEST_F(ScrollList, ShortContentRestsAtItsPivotSide) {
    struct Case {
        const char* what;
        Vec2 anchor;
        Vec2 pivot;
    };
    const Case cases[] = {
        {"pinned to the top", {0.5f, 1}, {0.5f, 1}},
        {"pinned to the bottom", {0.5f, 0}, {0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        content->SetAnchors(c.anchor, c.anchor);
        content->SetPivot(c.pivot);
        content->SetSizeDelta({800, 600});
        for (const float start : {-200.0f, 150.0f}) {
            content->SetAnchoredPosition({0, start});
            ui.Frame(60);
            EXPECT_NEAR(ContentY(), 0, 0.5f);
        }
    }
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
