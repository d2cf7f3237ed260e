/*
 * The drag handlers and the late pass share one state: OnDrag places the content straight from the
 * pointer, while Step measures the speed of that movement and, once the drag is over, coasts with
 * it or springs the content back. Both check a proposed move with Offset, which compares the
 * content's box with the view's, both in the view's frame, and answers the correction to add.
 * OnBeginDrag has to succeed before OnDrag does anything, because it records the two start points.
 * The velocity outlives OnEndDrag, which is what allows coasting.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brimwell::Engine {

namespace {

// The rubber band: how far content pulled `overStretch` past its bound shows, for a view of `viewSize`.
float RubberDelta(float overStretch, float viewSize) {
    if (!(viewSize > 0)) return 0;
    // The shown distance grows ever more slowly and stays below viewSize: in a view of 100, a pull
    // of 100 shows about 35 and a pull of 200 about 52.
    const float shown = (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
    return overStretch < 0 ? -shown : shown;
}

// A critically damped spring from current towards target, reaching it in about smoothTime.
float SpringTowards(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps an elasticity of 0 from dividing by zero on the next line.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, however long the frame.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// Despite being const, this can add a rect node to the object when no viewport is set and the
// object has none.
RectNode& ScrollView::View() const {
    if (RectNode* v = viewport.Get()) return *v;
    return Object().GetOrAdd<RectNode>();
}

ScrollView::Box ScrollView::ViewBounds() const {
    const Rect r = View().Rect();
    return {{r.x, r.y}, {r.XMax(), r.YMax()}};
}

ScrollView::Box ScrollView::ContentBounds() const {
    const RectNode* c = content.Get();
    if (c == nullptr) return {};
    const RectNode& view = View();
    // The box starts inside out, so the first corner replaces all four bounds. Going through world
    // space takes the content's own scale and rotation into account.
    Box box{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
            {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vec3& corner : c->WorldCorners()) {
        const Vec3 p = view.WorldToLocal(corner);
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    // Content smaller than the view is treated as view-sized around its pivot, so it rests there.
    const Box viewBox = ViewBounds();
    const Vec2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float viewSize = Axis(viewBox.max, axis) - Axis(viewBox.min, axis);
        const float size = Axis(box.max, axis) - Axis(box.min, axis);
        const float excess = viewSize - size;
        // The padding goes where the pivot is not: with a view 400 high, content 100 high and
        // pivot y 1, the box grows 300 downwards and 0 upwards, so the content rests at the top.
        if (excess > 0) {
            const float p = Axis(pivot, axis);
            Axis(box.min, axis) -= excess * p;
            Axis(box.max, axis) += excess * (1 - p);
        }
    }
    return box;
}

// Answers what must be added to the position, after a move by delta, to close a gap at either end.
// With a view of 0..400 and a box of -700..300 the answer is 100. ContentBounds makes the box at
// least view-sized, so both ends cannot gap at once.
Vec2 ScrollView::Offset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Box view = ViewBounds();
    const Box box = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        const float low = Axis(box.min, axis) + Axis(delta, axis);
        const float high = Axis(box.max, axis) + Axis(delta, axis);
        const float belowTop = Axis(view.max, axis) - high;  // > 0: a gap at the top (or right) end
        const float aboveBottom = Axis(view.min, axis) - low;  // < 0: a gap at the bottom (or left)
        // The tolerance keeps rounding in the matrix round trip from counting as a gap and waking
        // Step on a still screen.
        if (belowTop > 0.001f) Axis(offset, axis) = belowTop;
        else if (aboveBottom < -0.001f) Axis(offset, axis) = aboveBottom;
    }
    return offset;
}

Vec2 ScrollView::OutOfBounds() const { return Offset({}); }

void ScrollView::OnLateFrame() { Step(Time::UnscaledDeltaTime()); }

void ScrollView::Step(float dt) {
    RectNode* c = content.Get();
    // A zero dt, as in a paused frame, must stop here because the drag speed below is divided by
    // it.
    if (c == nullptr || !(dt > 0)) return;
    Vec2 position = c->AnchoredPosition();
    if (!hasPrevious_) {
        previous_ = position;
        hasPrevious_ = true;
    }
    const Vec2 offset = Offset({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        for (int axis = 0; axis < 2; ++axis) {
            if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
                Axis(velocity_, axis) = 0;
                continue;
            }
            float& v = Axis(velocity_, axis);
            float& p = Axis(position, axis);
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                // The target is the position at the bound, worked out afresh each step from the
                // remaining offset, while the velocity carries over between steps.
                p = SpringTowards(p, p + Axis(offset, axis), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising to dt makes the decay independent of frame rate: at the default 0.12, a
                // speed of 1000 is about 965 after 1/60 second and 120 after a full second.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        // Runs before the new position is written, since Offset measures the content where it
        // still stands and needs the pending move as its delta.
        if (movementType == MovementType::Clamped) position += Offset(position - c->AnchoredPosition());
        c->SetAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
        // The release velocity: the drag's recent speed, smoothed over a few frames.
        const Vec2 current = c->AnchoredPosition();
        const Vec2 measured = (current - previous_) / dt;
        // At 1/60 second each step takes a sixth of the new measurement; from 0.1 second upwards
        // the measurement replaces the old velocity entirely.
        velocity_ = Lerp(velocity_, measured, std::min(1.0f, dt * 10));
    }
    previous_ = c->AnchoredPosition();
}

void ScrollView::OnInitializePotentialDrag(const PointerEvent&) { velocity_ = {}; }

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    RectNode* c = content.Get();
    if (c == nullptr) return;
    Vec2 local;
    if (!View().ScreenToLocal(event.position, local)) return;
    pointerStart_ = local;
    contentStart_ = c->AnchoredPosition();
    previous_ = contentStart_;
    hasPrevious_ = true;
    dragging_ = true;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    RectNode* c = content.Get();
    if (!dragging_ || c == nullptr) return;
    Vec2 local;
    if (!View().ScreenToLocal(event.position, local)) return;
    const Vec2 moved = local - pointerStart_;
    Vec2 position = contentStart_;
    if (horizontal) position.x += moved.x;
    if (vertical) position.y += moved.y;
    // The wanted position is rebuilt from the drag's start, so damping does not build up from
    // event to event. Offset takes the move from where the content stands now, not from the start.
    const Vec2 offset = Offset(position - c->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Box view = ViewBounds();
        // The position is already back at the bound here; subtracting the damped part lets it show
        // past the bound again, on the side it was pulled to.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.max.x - view.min.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.max.y - view.min.y);
    }
    c->SetAnchoredPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::OnDisabled() {
    dragging_ = false;
    velocity_ = {};
}

}  // namespace Brimwell::Engine
