#pragma once
// Scales its canvas so the 1080 x 1920 reference layout always fits the screen entirely: factor
// max(0.01, min(width / 1080, height / 1920)) of the canvas camera's pixel size (the screen's without
// a camera). On a 1080 x 2400 phone the factor is 1 and the canvas is 2400 units high; on 1440 x 2560
// it is 1.3333 and the canvas 1080 x 1920. Applied when it starts and in every late pass; the factor is
// only written when it changed.
//
// Runs before ordinary components (order -90). Lives beside its canvas (added when missing).
#include "engine/core/Component.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Brimwell::Engine {
class Canvas;
}

namespace Brimwell::View {

class ReferenceScaler : public Engine::Component {
public:
    static constexpr Engine::Vec2 Reference{1080.0f, 1920.0f};

    int ExecutionOrder() const override { return Engine::ExecutionOrder::CanvasScaler; }

    static float ScaleFor(float pixelWidth, float pixelHeight);
    void Apply();

protected:
    void OnCreate() override;
    void OnStart() override { Apply(); }
    void OnLateFrame() override { Apply(); }

private:
    Engine::Ref<Engine::Canvas> canvas_;
};

}  // namespace Brimwell::View
