#pragma once
// A scene with a camera, one interface canvas scaled by the reference scaler and an event system, on a
// virtual screen, driven frame by frame at a steady 1/60 s with pointer events fed as the app's pump
// would. Canvas (x, y) from the centre is pixel (width / 2 + x * scale, height / 2 + y * scale).
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"

#include <memory>

namespace Brimwell::View::Testing {

class KitScene {
public:
    static constexpr float Step = 1.0f / 60.0f;

    explicit KitScene(int width = 1080, int height = 1920);
    ~KitScene();
    KitScene(const KitScene&) = delete;
    KitScene& operator=(const KitScene&) = delete;

    Engine::Scene scene;
    Engine::Camera* camera = nullptr;
    Engine::Canvas* canvas = nullptr;
    Engine::EventSystem* events = nullptr;
    Engine::SceneObject& Root() const { return canvas->Object(); }

    // The pixel of canvas point (x, y) measured from the canvas centre.
    Engine::Vec2 Pixel(float x, float y) const;

    void Frame(int count = 1);
    void Down(Engine::Vec2 pixel);
    void MoveTo(Engine::Vec2 pixel);
    void Up(Engine::Vec2 pixel);

    // The interface face of the game.
    static std::shared_ptr<Engine::Font> Face();

private:
    std::shared_ptr<Engine::ManualFrameClock> clock_ = std::make_shared<Engine::ManualFrameClock>();
    int width_;
    int height_;
};

}  // namespace Brimwell::View::Testing
