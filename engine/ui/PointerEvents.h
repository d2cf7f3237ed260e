#pragma once
// What the event system tells interface components about the one pointer. A component takes part by
// also deriving from the handler interfaces it answers; the event system calls every active and
// enabled such component of the object that handles the event (see EventSystem.h for which object).
#include "engine/core/Math.h"

namespace Brimwell::Engine {

class SceneObject;

struct PointerEvent {
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 pressPosition;  // where the pointer went down
    Vec2 delta;          // movement since the previous event of this press
    SceneObject* hit = nullptr;  // the topmost interface object under the pointer now, or null
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// Something that can be dragged (a scroll view). A press below it may turn into a drag.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // At the press, before any drag: a chance to stop moving.
    virtual void OnInitializePotentialDrag(const PointerEvent& /*event*/) {}
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

}  // namespace Brimwell::Engine
