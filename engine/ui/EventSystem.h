#pragma once
// Routes the pointer of engine/input to the interface, once a frame in its frame pass.
//
// Raycasts: a hit is a graphic that is active and enabled, has raycastTarget set, sits under a root
// canvas with a GraphicRaycaster, is not scaled to nothing, contains the point under its full
// transform (rotation and scale included), is inside every rect mask above it, and has no canvas group
// above it with blocksRaycasts off. Canvas-group alpha and the graphic's colour play no part: a fully
// transparent image catches presses. Hits are ordered topmost first: higher canvas sorting order, then
// later in drawing order.
//
// Routing: the topmost hit decides. Pointer down goes to the nearest object, from the hit upwards,
// with a down handler; that object (or else the nearest click handler's, or else the hit itself,
// which then swallows the press) is the pressed object. Pointer up goes to the pressed object. A click
// goes to the nearest click handler above the press, on release, only when the release point resolves
// to that same handler. Pointer exit goes to the nearest exit handler from the pressed object upwards
// when the pointer leaves it while held, and on release.
//
// Drags: when a drag handler (a scroll view) is above the hit and the pointer moves dragThreshold
// pixels or more from the press, the drag goes to it: the pressed object gets pointer up at once, the
// click is cancelled, and the drag handler gets begin, drag and end.
//
// One instance is current: the last one enabled. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace Brimwell::Engine {

class Canvas;
class Graphic;
class SceneObject;

struct RaycastHit {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem : public Component {
public:
    float dragThreshold = 10.0f;  // screen pixels

    // The current event system, or null.
    static EventSystem* Current();

    // Every hit at the screen pixel, topmost first. The second form refills the caller's list, so a
    // caller asking every frame can keep one buffer.
    static std::vector<RaycastHit> RaycastAll(Vec2 screen);
    static void RaycastAll(Vec2 screen, std::vector<RaycastHit>& hits);
    // True when some interface graphic takes the point: board taps below it are not for the board.
    static bool IsPointerOverUi(Vec2 screen);

    // Read-backs of the press being handled.
    SceneObject* PressedObject() const { return pressed_.Get(); }
    bool IsDragging() const { return dragging_; }

    // Runs the routing for this frame's pointer state; the frame pass calls it.
    void Process();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override { Process(); }

private:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    PointerEvent MakeEvent(Vec2 position, SceneObject* hit);

    bool active_ = false;
    bool dragging_ = false;
    bool upSent_ = false;
    bool inside_ = false;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
    Ref<SceneObject> pressed_;
    Ref<SceneObject> clickTarget_;
    Ref<SceneObject> dragTarget_;
};

}  // namespace Brimwell::Engine
