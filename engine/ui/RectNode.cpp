/*
 * Computes a node's size and position from its parent's size and its own anchors, pivot and
 * offsets, and does so lazily: a change of shape marks the node and those below it stale, and a
 * getter lays out what is stale, parents first. The transform's local position is output and input
 * at once. `written_` holds what layout last put there, so a different value found later is a move
 * from outside and is folded into the anchored position. The node of a root canvas is placed and
 * sized by that canvas instead.
 */
#include "engine/ui/RectNode.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Brimwell::Engine {

// ---- marks

void RectNode::MarkStale() const {
    // Stopping here relies on the nodes directly below a stale node being stale already. LayOut
    // keeps that true by bringing the parent up to date before the child.
    if (dirty_) return;
    dirty_ = true;
    MarkChildrenStale(Object());
}

void RectNode::MarkChildrenStale(const SceneObject& object) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (const RectNode* child = object.Child(i).Get<RectNode>()) child->MarkStale();
}

void RectNode::MarkSubtreeStale(const SceneObject& top) {
    if (const RectNode* node = top.Get<RectNode>()) node->MarkStale();
    // Every object, not only the nodes' children: a node below one without a rect node is laid out on
    // its own, yet the canvas above it is the same.
    for (std::size_t i = 0; i < top.ChildCount(); ++i) MarkSubtreeStale(top.Child(i));
}

void RectNode::OnCreate() {
    // An observer already in place is kept, and OnDestroyed removes only this node.
    if (Object().Transform().Observer() == nullptr) Object().Transform().SetObserver(this);
    // The children's parent rectangle was empty until now.
    MarkChildrenStale(Object());
    // Must precede AnchorReference, which reads the parent found here.
    ResolveParent();
    if (driving_ != nullptr) return;
    const Vec3 local = Transform().LocalPosition();
    // The object stays where it was: with the anchor reference at x 50 and a local x of 80, the
    // anchored x becomes 30.
    anchoredPosition_ = Vec2{local.x, local.y} - AnchorReference();
    written_ = {local.x, local.y};
    hasWritten_ = true;
}

void RectNode::OnDestroyed() {
    if (Object().Transform().Observer() == this) Object().Transform().SetObserver(nullptr);
    MarkChildrenStale(Object());
}

void RectNode::OnHierarchyChanged() { MarkStale(); }

void RectNode::OnLocalPositionSet() noexcept {
    // Taken over at once, measured from the layout as it stands now, so the nodes below need not look
    // up the chain and a later change of the anchors moves the node from there. A canvas's root node is
    // the canvas's to place.
    if (!hasWritten_) return;
    if (dirty_) {
        LayOut(true);
        return;
    }
    Adopt();
    WritePosition();
}

// ---- layout

void RectNode::ResolveParent() const {
    const SceneObject* parentObject = Object().Parent();
    const RectNode* parent = parentObject != nullptr ? parentObject->Get<RectNode>() : nullptr;
    // The parent's size and canvas are read next, so they must be current.
    if (parent != nullptr && parent->dirty_) parent->LayOut();
    Canvas* above = parent != nullptr ? parent->rootCanvas_ : (parentObject != nullptr ? Canvas::RootOf(*parentObject) : nullptr);
    Canvas* own = Object().Get<Canvas>();
    parentNode_ = parent;
    // A canvas further up wins over the object's own, so a nested canvas is laid out by its
    // anchors like any other node; only the topmost one drives its node.
    rootCanvas_ = above != nullptr ? above : own;
    driving_ = above == nullptr ? own : nullptr;
}

void RectNode::LayOut(bool takeTransform) const {
    ResolveParent();
    // Taking the transform measures the position afresh from the present anchors. The other branch
    // only adds what moved since the last write, so the node follows its anchors.
    if (takeTransform && driving_ == nullptr) {
        const Vec3 local = Transform().LocalPosition();
        anchoredPosition_ = Vec2{local.x, local.y} - AnchorReference();
        written_ = {local.x, local.y};
        hasWritten_ = true;
    } else {
        Adopt();
    }
    ++layouts_;
    if (driving_ != nullptr) {
        // `dirty_` is still set here, so a mark the canvas puts on this node while being placed
        // returns at once.
        driving_->Place();
        size_ = driving_->Size();
        dirty_ = false;
        return;
    }
    const Vec2 parentSize = parentNode_ != nullptr ? parentNode_->size_ : Vec2{};
    // Anchors at 0.25 and 0.75 in a parent 200 wide with a delta of 10 give 110. With equal
    // anchors the delta is the whole size.
    size_ = {(anchorMax_.x - anchorMin_.x) * parentSize.x + sizeDelta_.x,
             (anchorMax_.y - anchorMin_.y) * parentSize.y + sizeDelta_.y};
    // Cleared before the position is written, since that write may call OnLocalPositionSet, which
    // would lay a stale node out again.
    dirty_ = false;
    WritePosition();
}

void RectNode::WritePosition() const {
    if (driving_ != nullptr) return;  // the canvas places it
    const Vec2 position = AnchorReference() + anchoredPosition_;
    // Stored before the transform is set, so a callback from SetLocalPosition finds nothing to
    // adopt.
    written_ = position;
    hasWritten_ = true;
    const Vec3 current = Transform().LocalPosition();
    if (current.x != position.x || current.y != position.y) Transform().SetLocalPosition({position.x, position.y, current.z});
}

void RectNode::Refresh() const {
    // This also settles `rootCanvas_` for the check below, which lays out a second time only if
    // placing the canvas made this node stale.
    if (dirty_) LayOut();
    // The canvas follows its camera and the screen; when its size changed, it marked what it sizes.
    if (rootCanvas_ != nullptr && rootCanvas_->Place() && dirty_) LayOut();
}

void RectNode::Adopt() const {
    if (!hasWritten_) return;
    const Vec3 local = Transform().LocalPosition();
    if (local.x != written_.x || local.y != written_.y) {
        // A node written at x 40 and found at 55 gains 15. Before the first write there is nothing
        // to compare with, hence the early return.
        anchoredPosition_ += Vec2{local.x - written_.x, local.y - written_.y};
        written_ = {local.x, local.y};
    }
}

// Reads the stored size without refreshing, so layout can use it without calling itself. The pivot
// is the origin: width 100 and pivot 0.25 run from -25 to 75.
Rect RectNode::KeptRect() const {
    const Vec2 pivot = driving_ != nullptr ? Vec2{0.5f, 0.5f} : pivot_;
    return {-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y};
}

// The point between the two anchors at the pivot's fraction, in the parent's frame. For a parent
// from -100 to 100, anchors 0.25 and 0.75 lie at -50 and 50, and a pivot of 0 picks -50. Without a
// parent node it is the origin.
Vec2 RectNode::AnchorReference() const {
    const Engine::Rect p = parentNode_ != nullptr ? parentNode_->KeptRect() : Engine::Rect{};
    const Vec2 low{p.x + anchorMin_.x * p.width, p.y + anchorMin_.y * p.height};
    const Vec2 high{p.x + anchorMax_.x * p.width, p.y + anchorMax_.y * p.height};
    return {Lerp(low.x, high.x, pivot_.x), Lerp(low.y, high.y, pivot_.y)};
}

// ---- values

Vec2 RectNode::Size() const {
    Adopt();
    Refresh();
    return size_;
}

Rect RectNode::Rect() const {
    Refresh();
    return KeptRect();
}

Rect RectNode::ParentRect() const {
    Refresh();
    return parentNode_ != nullptr ? parentNode_->KeptRect() : Engine::Rect{};
}

void RectNode::SetAnchors(Vec2 min, Vec2 max) {
    Adopt();
    anchorMin_ = min;
    anchorMax_ = max;
    MarkStale();
}

void RectNode::SetPivot(Vec2 v) {
    Adopt();
    pivot_ = v;
    MarkStale();
}

void RectNode::SetSizeDelta(Vec2 v) {
    Adopt();
    sizeDelta_ = v;
    MarkStale();
}

Vec2 RectNode::AnchoredPosition() const {
    Adopt();
    return anchoredPosition_;
}

void RectNode::SetAnchoredPosition(Vec2 v) {
    // Any outside move must be taken in before `v` is stored, or a stale node would add it on top
    // of `v` when laid out.
    Adopt();
    anchoredPosition_ = v;
    // Moving changes no size: a current node writes its place now, a stale one when it is laid out.
    if (!dirty_) WritePosition();
}

Vec2 RectNode::OffsetMin() const {
    // With anchored position 10, delta 40 and pivot 0.5 the offsets are -10 and 30.
    const Vec2 a = AnchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectNode::OffsetMax() const {
    const Vec2 a = AnchoredPosition();
    return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectNode::SetOffsetMin(Vec2 v) {
    // Moves the low edge and leaves the high one. From offsets -10 and 30, setting 0 shifts by 10:
    // the delta drops to 30, the anchored position rises to 15, and the high offset stays 30.
    const Vec2 shift = v - OffsetMin();
    sizeDelta_ -= shift;
    anchoredPosition_ += Vec2{shift.x * (1 - pivot_.x), shift.y * (1 - pivot_.y)};
    MarkStale();
}

void RectNode::SetOffsetMax(Vec2 v) {
    // The mirror case: raising 30 to 50 makes the delta 60 and the anchored position 20, and the
    // low offset stays -10.
    const Vec2 shift = v - OffsetMax();
    sizeDelta_ += shift;
    anchoredPosition_ += Vec2{shift.x * pivot_.x, shift.y * pivot_.y};
    MarkStale();
}

void RectNode::SetSize(Vec2 size) {
    Adopt();
    // The delta depends on the parent's size, so that must be current. Stretched over a parent of
    // 200, a size of 150 is stored as -50 and still follows later changes of the parent.
    Refresh();
    const Vec2 parentSize = parentNode_ != nullptr ? parentNode_->size_ : Vec2{};
    sizeDelta_ = {size.x - (anchorMax_.x - anchorMin_.x) * parentSize.x, size.y - (anchorMax_.y - anchorMin_.y) * parentSize.y};
    MarkStale();
}

Mat4 RectNode::LocalToWorldMatrix() const {
    // Layout writes the local position, so it has to finish before the matrix is read.
    Refresh();
    return Transform().LocalToWorldMatrix();
}

std::array<Vec3, 4> RectNode::WorldCorners() const {
    const Engine::Rect r = Rect();
    const Mat4 m = LocalToWorldMatrix();
    // Order: lower left, upper left, upper right, lower right.
    return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.YMax(), 0}), m.MultiplyPoint({r.XMax(), r.YMax(), 0}),
            m.MultiplyPoint({r.XMax(), r.y, 0})};
}

Vec3 RectNode::LocalToWorld(Vec3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }

Vec3 RectNode::WorldToLocal(Vec3 world) const {
    Refresh();
    return Transform().WorldToLocal(world);
}

bool RectNode::IsCollapsed() const {
    const Mat4 m = LocalToWorldMatrix();
    // The area the node's x and y axes span on the screen plane.
    const float area = m.m[0] * m.m[5] - m.m[1] * m.m[4];
    // The negated comparison also catches NaN. A zero scale on either axis makes the area 0.
    return !(std::fabs(area) > 1e-12f) || !std::isfinite(area);
}

bool RectNode::ScreenToLocal(Vec2 screen, Vec2& local) const {
    const Canvas* canvas = RootCanvas();
    // A collapsed node has no inverse to map the point through, so such a node contains no screen
    // point.
    if (canvas == nullptr || IsCollapsed()) return false;
    const Vec3 p = WorldToLocal(canvas->ScreenToWorld(screen));
    local = {p.x, p.y};
    return true;
}

bool RectNode::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenToLocal(screen, local) && Rect().Contains(local);
}

bool RectNode::ScreenCenter(Vec2& screen) const {
    const Canvas* canvas = RootCanvas();
    if (canvas == nullptr) return false;
    // The middle of the rectangle, not the pivot: width 100 with pivot 0 gives a local x of 50.
    const Vec2 centre = Rect().Center();
    screen = canvas->WorldToScreen(LocalToWorld({centre.x, centre.y, 0}));
    return true;
}

Canvas* RectNode::RootCanvas() const {
    Refresh();
    return rootCanvas_;
}

}  // namespace Brimwell::Engine
