#pragma once
// Keeps the world camera orthographic and showing at least 6.75 world units across and 12 high, so the
// board and the home shelf always fit: a phone taller than 9:16 sees exactly 6.75 across and more than
// 12 high; a wider screen exactly 12 high. Applied when it starts and again in the late pass of any
// frame in which the camera's aspect has changed (a rotation, a resized window).
//
// Runs before ordinary components in every pass (order -100), so layouts read the settled view. Lives
// beside the camera it fits (added when missing) and changes only its projection.
#include "engine/core/Component.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Ref.h"

namespace Brimwell::Engine {
class Camera;
}

namespace Brimwell::View {

class CameraFitter : public Engine::Component {
public:
    static constexpr float ReferenceWidth = 6.75f;
    static constexpr float ReferenceHeight = 12.0f;

    int ExecutionOrder() const override { return Engine::ExecutionOrder::CameraFitter; }

    // max(12, 6.75 / max(aspect, 0.01)) / 2: an aspect of 0 or less counts as 0.01.
    static float HalfHeightFor(float aspect);
    void Apply();
    float AppliedAspect() const { return appliedAspect_; }

protected:
    void OnCreate() override;
    void OnStart() override { Apply(); }
    void OnLateFrame() override;

private:
    Engine::Ref<Engine::Camera> view_;
    float appliedAspect_ = -1.0f;
};

}  // namespace Brimwell::View
