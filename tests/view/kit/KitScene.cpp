/*
 * Builds the test scene and drives it. The constructor puts the global screen, input and clock
 * into a known state before it creates objects, and the pointer methods feed one event and then
 * run one frame, so its effect can be checked as soon as they return.
 */
#include "KitScene.h"

#include "../ViewTestDevice.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "view/kit/ReferenceScaler.h"

namespace Brimwell::View::Testing {

KitScene::KitScene(int width, int height) : width_(width), height_(height) {
    EnsureDevice();
    Engine::Screen::SetSize(width, height);
    Engine::Screen::ClearSafeArea();
    Engine::Input::Reset();
    Engine::Time::UseClock(clock_);
    Engine::SceneObject& eye = scene.CreateObject("Camera");
    eye.Transform().SetLocalPosition({0, 0, -10});
    camera = &eye.Add<Engine::Camera>();
    Engine::SceneObject& ui = scene.CreateObject("UI");
    canvas = &ui.Add<Engine::Canvas>();
    canvas->worldCamera = camera;
    canvas->planeDistance = 5;
    ui.Add<Engine::GraphicRaycaster>();
    // Applied at once, so ScaleFactor and therefore Pixel are right before the first frame.
    ui.Add<ReferenceScaler>().Apply();
    events = &scene.CreateObject("EventSystem").Add<Engine::EventSystem>();
}

KitScene::~KitScene() {
    scene.DestroyAll();
    Engine::Input::Reset();
    Engine::Screen::ClearSafeArea();
}

// Uses the size given at construction; at 1080 x 1920 the scale is 1 and (100, 200) becomes (640,
// 1160).
Engine::Vec2 KitScene::Pixel(float x, float y) const {
    const float s = canvas->ScaleFactor();
    return {static_cast<float>(width_) / 2 + x * s, static_cast<float>(height_) / 2 + y * s};
}

void KitScene::Frame(int count) {
    for (int i = 0; i < count; ++i) {
        // Time moves first, so the scene's update sees the new step; destroyed objects are
        // collected only after the scene has run.
        clock_->Advance(Step);
        Engine::Time::BeginFrame();
        Engine::Input::BeginFrame();
        scene.RunFrame();
        scene.CollectDestroyed();
    }
}

void KitScene::Down(Engine::Vec2 pixel) {
    Engine::Input::FeedPointerDown(pixel);
    Frame();
}

void KitScene::MoveTo(Engine::Vec2 pixel) {
    Engine::Input::FeedPointerMove(pixel);
    Frame();
}

void KitScene::Up(Engine::Vec2 pixel) {
    Engine::Input::FeedPointerUp(pixel);
    Frame();
}

std::shared_ptr<Engine::Font> KitScene::Face() {
    static const auto face = Engine::Font::Load(ProjectAssets() + "/fonts/Vazirmatn-Bold.ttf");
    return face;
}

}  // namespace Brimwell::View::Testing
