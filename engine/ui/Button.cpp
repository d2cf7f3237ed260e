/*
 * Turns a delivered pointer click, or a scripted one, into onClick while interactable and active.
 */
#include "engine/ui/Button.h"

namespace Brimwell::Engine {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Raise();
}

void Button::OnPointerClick(const PointerEvent& /*event*/) { Click(); }

}  // namespace Brimwell::Engine
