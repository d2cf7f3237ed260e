#pragma once
// A scene with a camera and one interface canvas on a virtual screen, driven frame by frame with a
// fixed step and pointer events fed as the app's event pump would.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Brimwell::Engine::Testing {

class UiScene {
public:
    static constexpr float Step = 1.0f / 60.0f;

    explicit UiScene(int width = 1080, int height = 1920);
    ~UiScene();

    Scene scene;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    // A node under parent (the canvas when null) with point anchors, centre pivot, position and size.
    RectNode& Node(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, SceneObject* parent = nullptr);
    // The same with a sprite-less image that takes hits.
    UiImage& Box(const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, SceneObject* parent = nullptr);

    // The node's rectangle in screen pixels (bounding box of its corners).
    Rect ScreenRect(const RectNode& node) const;
    Vec2 ScreenCentre(const RectNode& node) const { return ScreenRect(node).Center(); }

    void Frame(int count = 1);
    void Down(Vec2 pixel);
    void MoveTo(Vec2 pixel);
    void Up(Vec2 pixel);
    // Down, then one frame per step to `to`, then up.
    void Drag(Vec2 from, Vec2 to, int steps);
    void Tap(Vec2 pixel);

private:
    std::shared_ptr<ManualFrameClock> clock_ = std::make_shared<ManualFrameClock>();
};

}  // namespace Brimwell::Engine::Testing
