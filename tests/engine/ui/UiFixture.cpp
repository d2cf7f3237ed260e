/*
 * Builds the scene that interface tests share and turns pointer calls into whole frames. Gestures
 * come down to Down, MoveTo and Up, which each feed one event and then run one frame, so a test
 * can check the result as soon as the call returns. Screen, Input and Time are static state, so
 * the constructor sets them up before it creates objects.
 */
#include "UiFixture.h"

#include <algorithm>

namespace Brimwell::Engine::Testing {

UiScene::UiScene(int width, int height) {
    Screen::SetSize(width, height);
    Screen::ClearSafeArea();
    Input::Reset();
    Time::UseClock(clock_);
    SceneObject& eye = scene.CreateObject("Camera");
    eye.Transform().SetLocalPosition({0.5f, -1.0f, -10.0f});
    camera = &eye.Add<Camera>();
    camera->halfHeight = 7.5f;
    SceneObject& ui = scene.CreateObject("UI");
    canvas = &ui.Add<Canvas>();
    canvas->worldCamera = camera;
    canvas->planeDistance = 5.0f;
    canvas->SetSortingOrder(100);
    // At the default 1080 x 1920 a canvas unit is one pixel: a centred box 1000 tall has its top
    // at 960 + 500 = 1460.
    canvas->SetScaleFactor(Canvas::ReferenceScaleFactor(static_cast<float>(width), static_cast<float>(height)));
    ui.Add<GraphicRaycaster>();
    events = &scene.CreateObject("EventSystem").Add<EventSystem>();
}

UiScene::~UiScene() {
    scene.DestroyAll();
    Input::Reset();
}

RectNode& UiScene::Node(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, SceneObject* parent) {
    SceneObject& object = (parent ? *parent : canvas->Object()).CreateChild(name);
    RectNode& node = object.Add<RectNode>();
    // With both anchors at one point the parent's size adds nothing, so the size delta is the
    // node's full size.
    node.SetAnchors(anchor, anchor);
    node.SetAnchoredPosition(position);
    node.SetSizeDelta(size);
    return node;
}

UiImage& UiScene::Box(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, SceneObject* parent) {
    RectNode& node = Node(name, anchor, position, size, parent);
    return node.Object().Add<UiImage>();
}

Rect UiScene::ScreenRect(const RectNode& node) const {
    const auto corners = node.WorldCorners();
    Vec2 lo = camera->WorldToScreen(corners[0]).XY();
    // Starting from a real corner keeps the screen origin out of the box.
    Vec2 hi = lo;
    for (const Vec3& c : corners) {
        const Vec2 p = camera->WorldToScreen(c).XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void UiScene::Frame(int count) {
    for (int i = 0; i < count; ++i) {
        // The clock moves first, so the frame begins one Step later; 60 frames make one second.
        clock_->Advance(Step);
        Time::BeginFrame();
        Input::BeginFrame();
        scene.RunFrame();
        scene.CollectDestroyed();
    }
}

void UiScene::Down(Vec2 pixel) {
    Input::FeedPointerDown(pixel);
    Frame();
}

void UiScene::MoveTo(Vec2 pixel) {
    Input::FeedPointerMove(pixel);
    Frame();
}

void UiScene::Up(Vec2 pixel) {
    Input::FeedPointerUp(pixel);
    Frame();
}

void UiScene::Drag(Vec2 from, Vec2 to, int steps) {
    Down(from);
    // Steps count from 1 because Down already covered `from`: 6 pixels in 3 steps visit 2, 4 and
    // 6. With zero steps nothing divides, and the release alone lands on `to`.
    for (int i = 1; i <= steps; ++i) MoveTo(Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    Up(to);
}

void UiScene::Tap(Vec2 pixel) {
    Down(pixel);
    Up(pixel);
}

}  // namespace Brimwell::Engine::Testing
