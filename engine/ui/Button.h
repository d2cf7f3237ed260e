#pragma once
// A clickable element: raises onClick when the event system delivers a click to it (a release over
// the element that took the press). No transitions: what a press looks like is up to other components.
// With `interactable` off it still takes the press (nothing below reacts) but does not click.
#include "core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace Brimwell::Engine {

class Graphic;

class Button : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    // The graphic that shows the button (for the code that tints it); not used by the button itself.
    Ref<Graphic> targetGraphic;
    Brimwell::Event<> onClick;

    // Raises onClick when interactable and active; the scripted form of a tap.
    void Click();
    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace Brimwell::Engine
