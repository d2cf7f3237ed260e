#pragma once
// Shrinks the interface node named "SafeArea" (the parent of every screen) to the screen's safe area,
// away from notches and rounded corners: its anchors become the safe area's fractions of the screen and
// its offsets zero, so it fills exactly the safe part of its full-screen parent. Applied when it starts
// and again in the late pass of any frame in which the safe area or the screen size differs (exactly)
// from what was applied. A screen with a side below 1 pixel (a minimised window) is recorded but
// changes nothing.
//
// Runs before ordinary components (order -80). Lives on its interface node (added when missing).
#include "engine/core/Component.h"
#include "engine/core/ExecutionOrder.h"
#include "engine/core/Math.h"

namespace Brimwell::View {

class SafeArea : public Engine::Component {
public:
    int ExecutionOrder() const override { return Engine::ExecutionOrder::SafeArea; }

    void Apply();
    Engine::Rect Applied() const { return applied_; }
    int AppliedWidth() const { return width_; }
    int AppliedHeight() const { return height_; }

protected:
    void OnCreate() override;
    void OnStart() override { Apply(); }
    void OnLateFrame() override;

private:
    Engine::Rect applied_{};
    int width_ = 0;
    int height_ = 0;
};

}  // namespace Brimwell::View
