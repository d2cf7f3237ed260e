/*
 * Turns the state of one pointer into press, drag, click and exit calls on interface objects.
 * Process reads the input and runs Press, Move and Release in that order; Press fixes the targets
 * that the later steps use until Release or OnDisabled clears them. Each step raycasts for the
 * topmost object under the pointer, searches upwards for an object that handles the event and
 * calls its usable components. Raycasting walks canvases in the same order as drawing and reverses
 * the result, so the first hit is the one on top.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"

#include <algorithm>

namespace Brimwell::Engine {

namespace {

Ref<EventSystem>& CurrentRef() {
    // The instance enabled last is the current one. Disabling another instance leaves it in place,
    // as OnDisabled clears the reference only when it names itself.
    static Ref<EventSystem> current;
    return current;
}

// Appends hits in drawing order, parents before children. A group that blocks no raycasts, or a
// mask that does not contain the point, cuts off its whole subtree, so a nested group can't turn
// hits back on.
void Collect(const SceneObject& object, Vec2 screen, Canvas& canvas, std::vector<RaycastHit>& hits) {
    if (!object.IsActiveSelf() || object.IsDestroyed()) return;
    if (const CanvasGroup* group = object.Get<CanvasGroup>(); group && group->IsEnabled() && !group->blocksRaycasts) return;
    if (const RectMask* mask = object.Get<RectMask>(); mask && mask->IsEnabled() && !mask->Contains(screen)) return;
    for (Graphic* graphic : object.GetAll<Graphic>()) {
        if (!graphic->IsEnabled() || !graphic->raycastTarget) continue;
        const RectNode& node = graphic->Node();
        if (node.IsCollapsed() || !node.ContainsScreenPoint(screen)) continue;
        hits.push_back({graphic, &graphic->Object(), &canvas});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), screen, canvas, hits);
}

bool Usable(const Component& c) { return !c.IsDestroyed() && c.IsActiveAndEnabled(); }

// The nearest object, from `from` upwards, with a usable component answering I.
template <typename I>
SceneObject* FindHandler(SceneObject* from) {
    // Lets a child stand in for its parent: a press on a label inside a button hits the label, and
    // the search upwards finds the button.
    for (SceneObject* o = from; o != nullptr; o = o->Parent()) {
        for (Component* c : o->Components())
            if (Usable(*c) && dynamic_cast<I*>(c) != nullptr) return o;
    }
    return nullptr;
}

// Calls every usable component of the object answering I.
template <typename I, typename F>
void Execute(SceneObject* object, F&& call) {
    // Accepts null, so callers can pass a failed FindHandler result straight in. Usability is
    // tested just before each call, because an earlier handler may have disabled the next
    // component.
    if (object == nullptr || object->IsDestroyed()) return;
    for (Component* c : object->Components()) {
        if (!Usable(*c)) continue;
        if (I* handler = dynamic_cast<I*>(c)) call(*handler);
    }
}

SceneObject* TopObject(Vec2 screen) {
    // Kept between calls for its capacity; RaycastAll clears it first.
    thread_local std::vector<RaycastHit> hits;
    EventSystem::RaycastAll(screen, hits);
    return hits.empty() ? nullptr : hits.front().object;
}

bool IsUnder(const SceneObject* object, const SceneObject* ancestor) {
    return object != nullptr && ancestor != nullptr && (object == ancestor || object->IsDescendantOf(*ancestor));
}

}  // namespace

EventSystem* EventSystem::Current() { return CurrentRef().Get(); }

void EventSystem::OnEnabled() { CurrentRef() = Ref<EventSystem>(this); }

void EventSystem::OnDisabled() {
    if (CurrentRef().Get() == this) CurrentRef().Reset();
    // A press in progress ends here, without a click.
    if (dragging_) {
        SceneObject* target = dragTarget_.Get();
        // Made at the last known position, so its delta is zero, and without a hit.
        const PointerEvent event = MakeEvent(lastPosition_, nullptr);
        Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnEndDrag(event); });
    }
    active_ = dragging_ = false;
    pressed_.Reset();
    clickTarget_.Reset();
    dragTarget_.Reset();
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastHit> hits;
    RaycastAll(screen, hits);
    return hits;
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastHit>& hits) {
    hits.clear();
    const Scene* scene = Scene::Current();
    if (scene == nullptr) return;
    thread_local std::vector<Canvas*> canvases;
    canvases.clear();
    for (Canvas* canvas : scene->FindAll<Canvas>()) {
        // Graphics of a nested canvas are reached through the root's walk; taking that canvas as
        // well would report them twice.
        if (Canvas::RootOf(canvas->Object()) != canvas) continue;
        const GraphicRaycaster* raycaster = canvas->Object().Get<GraphicRaycaster>();
        if (raycaster == nullptr || !raycaster->IsActiveAndEnabled()) continue;
        canvases.push_back(canvas);
    }
    // Higher sorting orders come first, as they are drawn later; canvases of equal order keep the
    // order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->SortingOrder() > b->SortingOrder(); });
    for (Canvas* canvas : canvases) {
        // Only this canvas's own hits are reversed. If the upper canvas collects A, B and the
        // lower one C, the result is B, A, C.
        const auto start = static_cast<std::ptrdiff_t>(hits.size());
        Collect(canvas->Object(), screen, *canvas, hits);
        // Collected in drawing order; the last drawn is on top.
        std::reverse(hits.begin() + start, hits.end());
    }
}

bool EventSystem::IsPointerOverUi(Vec2 screen) {
    thread_local std::vector<RaycastHit> hits;
    RaycastAll(screen, hits);
    return !hits.empty();
}

PointerEvent EventSystem::MakeEvent(Vec2 position, SceneObject* hit) {
    PointerEvent event;
    event.position = position;
    event.pressPosition = pressPosition_;
    // Measured from `lastPosition_`, so Move may update that only after making its event. From
    // (100, 100) to (104, 103) the delta is (4, 3).
    event.delta = position - lastPosition_;
    event.hit = hit;
    return event;
}

void EventSystem::Process() {
    // Only the current instance routes, so a second event system cannot deliver every press twice.
    if (Current() != this) return;
    const Vec2 position = Input::PointerPosition();
    if (Input::PointerPressedThisFrame()) {
        // A new press while the old one is still active means the release was not seen. The old
        // press ends at its own last position, since `position` already belongs to the new one.
        if (active_) Release(lastPosition_);
        Press(position);
    }
    // A press that begins and ends within one frame skips this step and goes straight to Release
    // below, so a very quick tap still clicks.
    if (active_ && Input::PointerHeld()) Move(position);
    // Not held any more: released this frame (or the pointer went away).
    if (active_ && !Input::PointerHeld()) Release(position);
}

void EventSystem::Press(Vec2 position) {
    active_ = true;
    dragging_ = false;
    upSent_ = false;
    pressPosition_ = lastPosition_ = position;
    SceneObject* hit = TopObject(position);
    inside_ = hit != nullptr;
    // Cleared before the early return, so a press on empty space keeps no target from the press
    // before. It stays active all the same, and Release then finds nothing to call.
    pressed_.Reset();
    clickTarget_.Reset();
    dragTarget_.Reset();
    if (hit == nullptr) return;
    // Each kind of handler is searched for separately and may sit on a different object: for a
    // button inside a scrolling list, the click can go to the button and the drag to the list.
    SceneObject* down = FindHandler<IPointerDownHandler>(hit);
    SceneObject* click = FindHandler<IPointerClickHandler>(hit);
    SceneObject* drag = FindHandler<IDragHandler>(hit);
    // Falls back to the click handler and then to the hit object itself, so there is always an
    // object to test for the pointer leaving.
    pressed_ = down ? down : (click ? click : hit);
    clickTarget_ = click;
    dragTarget_ = drag;
    const PointerEvent event = MakeEvent(position, hit);
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
    // Read again from the member because the OnPointerDown calls above may have changed it;
    // OnDisabled, for one, resets it.
    Execute<IDragHandler>(dragTarget_.Get(), [&](IDragHandler& h) { h.OnInitializePotentialDrag(event); });
}

void EventSystem::Move(Vec2 position) {
    // A pointer at rest costs no raycast. It also means that an element moving away under a still
    // pointer raises no exit until the pointer moves.
    if (position == lastPosition_) return;
    SceneObject* hit = TopObject(position);
    const PointerEvent event = MakeEvent(position, hit);
    if (!dragging_ && dragTarget_) {
        const Vec2 moved = position - pressPosition_;
        // Distance from the press point, not from the last frame, so slow movement adds up.
        // Squares are compared to avoid a root: with a threshold of 10, a move of (6, 8) gives 100
        // >= 100 and starts the drag.
        if (moved.x * moved.x + moved.y * moved.y >= dragThreshold * dragThreshold) {
            dragging_ = true;
            // The press becomes the drag's: the pressed element lets go and will not click.
            if (!upSent_) {
                Execute<IPointerUpHandler>(pressed_.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
                upSent_ = true;
            }
            // Without a click target, Release can't click even if the drag ends back on the
            // pressed element.
            clickTarget_.Reset();
            Execute<IDragHandler>(dragTarget_.Get(), [&](IDragHandler& h) { h.OnBeginDrag(event); });
        }
    }
    // Also runs in the frame that began the drag, so OnBeginDrag is followed at once by an OnDrag
    // with the same event.
    if (dragging_) Execute<IDragHandler>(dragTarget_.Get(), [&](IDragHandler& h) { h.OnDrag(event); });
    SceneObject* pressed = pressed_.Get();
    // Children of the pressed object count as inside. Exit is raised on the step from inside to
    // outside, and again if the pointer returns and leaves once more.
    const bool inside = IsUnder(hit, pressed);
    if (inside_ && !inside && pressed != nullptr)
        Execute<IPointerExitHandler>(FindHandler<IPointerExitHandler>(pressed), [&](IPointerExitHandler& h) { h.OnPointerExit(event); });
    inside_ = inside;
    lastPosition_ = position;
}

void EventSystem::Release(Vec2 position) {
    SceneObject* hit = TopObject(position);
    const PointerEvent event = MakeEvent(position, hit);
    SceneObject* pressed = pressed_.Get();
    // `upSent_` limits OnPointerUp to one per press: when a drag has begun, Move has already sent
    // it.
    if (!upSent_) Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
    upSent_ = true;
    SceneObject* click = clickTarget_.Get();
    // The release must resolve to the same click object as the press, not hit the same graphic:
    // pressing a button's icon and releasing on its label still clicks.
    if (click != nullptr && !dragging_ && FindHandler<IPointerClickHandler>(hit) == click)
        Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
    if (dragging_) Execute<IDragHandler>(dragTarget_.Get(), [&](IDragHandler& h) { h.OnEndDrag(event); });
    // A touch that lifts also leaves the element it was on.
    pressed = pressed_.Get();
    if (inside_ && pressed != nullptr)
        Execute<IPointerExitHandler>(FindHandler<IPointerExitHandler>(pressed), [&](IPointerExitHandler& h) { h.OnPointerExit(event); });
    // Cleared last, because the calls above still depend on these fields.
    active_ = dragging_ = inside_ = false;
    pressed_.Reset();
    clickTarget_.Reset();
    dragTarget_.Reset();
}

}  // namespace Brimwell::Engine
