#pragma once
// Moves a content node inside a viewport by dragging, with rubber-banding past the ends, a spring
// back, and inertia after release.
//
//  - Dragging moves the content's anchored position by the pointer's movement in viewport units.
//    Past the bounds (Elastic) the movement is damped: offset' = (1 - 1/(|o| 0.55 / view + 1)) view.
//  - After release, content out of bounds springs back (a critically damped spring over `elasticity`
//    seconds); otherwise it keeps its velocity, which decays to decelerationRate^dt per frame and
//    stops below 1 unit per second.
//  - Bounds: the content's rectangle against the viewport's. Content smaller than the viewport rests at
//    its pivot's side.
// The late pass does the moving, with the frame's unscaled time. Code may set the content's anchored
// position at any time; StopMovement ends any coasting.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace Brimwell::Engine {

class RectNode;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollView : public Component, public IDragHandler {
public:
    // Null viewport: this object's own node.
    Ref<RectNode> viewport;
    Ref<RectNode> content;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.12f;
    // For wheel scrolling, where the platform has a wheel.
    float scrollSensitivity = 1.0f;

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // How far the content lies outside the bounds (0 when inside), in viewport units.
    Vec2 OutOfBounds() const;

    // Advances the movement by dt seconds (the late pass does this with the frame time).
    void Step(float dt);

    // After the canvas scaler and the safe area have laid out the frame, before the ordinary late
    // callbacks that read the content's position (list windows, streaming), so none of them lags a frame.
    static constexpr int Order = -50;
    int ExecutionOrder() const override { return Order; }

    void OnInitializePotentialDrag(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void OnLateFrame() override;
    void OnDisabled() override;

private:
    struct Box {
        Vec2 min;
        Vec2 max;
    };
    RectNode& View() const;
    Box ViewBounds() const;
    Box ContentBounds() const;
    Vec2 Offset(Vec2 delta) const;

    Vec2 velocity_{};
    Vec2 previous_{};
    bool hasPrevious_ = false;
    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
};

}  // namespace Brimwell::Engine
