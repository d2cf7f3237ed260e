/*
 * A press stores the rest scale and shrinks the object; up, exit and disable all end in Release,
 * which pressed_ makes harmless to repeat.
 */
#include "view/kit/PressFeedback.h"

#include "engine/core/Transform.h"

namespace Brimwell::View {

void PressFeedback::OnStart() { rest_ = Transform().LocalScale(); }

void PressFeedback::OnPointerDown(const Engine::PointerEvent& /*event*/) {
    // A second press while held would otherwise take 0.92 as the rest scale and shrink to 0.8464.
    if (!pressed_) rest_ = Transform().LocalScale();
    pressed_ = true;
    Transform().SetLocalScale(rest_ * PressedScale);
}

void PressFeedback::OnPointerUp(const Engine::PointerEvent& /*event*/) { Release(); }
void PressFeedback::OnPointerExit(const Engine::PointerEvent& /*event*/) { Release(); }
void PressFeedback::OnDisabled() { Release(); }

void PressFeedback::Release() {
    if (!pressed_) return;
    pressed_ = false;
    Transform().SetLocalScale(rest_);
}

}  // namespace Brimwell::View
