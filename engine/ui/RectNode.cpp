#include "engine/ui/RectNode.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Brimwell::Engine {

namespace {

// The canvas that drives this node as its root, or null.
Canvas* DrivingCanvas(const SceneObject& object) {
    Canvas* canvas = object.Get<Canvas>();
    if (canvas == nullptr) return nullptr;
    return Canvas::RootOf(object) == canvas ? canvas : nullptr;
}

}  // namespace

RectNode* RectNode::ParentNode() const {
    const SceneObject* parent = Object().Parent();
    return parent ? parent->Get<RectNode>() : nullptr;
}

Vec2 RectNode::ComputedSize() const {
    if (const Canvas* canvas = DrivingCanvas(Object())) return canvas->Size();
    const RectNode* parent = ParentNode();
    const Vec2 parentSize = parent ? parent->ComputedSize() : Vec2{};
    if (sizeValid_ && parent == sizeParent_ && parentSize == sizeParentSize_) return size_;
    ++layouts_;
    size_ = {(anchorMax_.x - anchorMin_.x) * parentSize.x + sizeDelta_.x,
             (anchorMax_.y - anchorMin_.y) * parentSize.y + sizeDelta_.y};
    sizeParent_ = parent;
    sizeParentSize_ = parentSize;
    sizeValid_ = true;
    return size_;
}

Vec2 RectNode::Size() const {
    Adopt();
    return ComputedSize();
}

Rect RectNode::Rect() const {
    const Vec2 size = Size();
    const Vec2 pivot = DrivingCanvas(Object()) ? Vec2{0.5f, 0.5f} : pivot_;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectNode::ParentRect() const {
    const RectNode* parent = ParentNode();
    return parent ? parent->Rect() : Engine::Rect{};
}

void RectNode::Adopt() const {
    if (!hasWritten_) return;
    const Vec3 local = Transform().LocalPosition();
    if (local.x != written_.x || local.y != written_.y) {
        anchoredPosition_ += Vec2{local.x - written_.x, local.y - written_.y};
        written_ = {local.x, local.y};
    }
}

Vec2 RectNode::AnchorReference() const {
    const Engine::Rect p = ParentRect();
    const Vec2 low{p.x + anchorMin_.x * p.width, p.y + anchorMin_.y * p.height};
    const Vec2 high{p.x + anchorMax_.x * p.width, p.y + anchorMax_.y * p.height};
    return {Lerp(low.x, high.x, pivot_.x), Lerp(low.y, high.y, pivot_.y)};
}

void RectNode::OnCreate() {
    if (DrivingCanvas(Object())) return;
    const Vec3 local = Transform().LocalPosition();
    anchoredPosition_ = Vec2{local.x, local.y} - AnchorReference();
    written_ = {local.x, local.y};
    hasWritten_ = true;
}

void RectNode::Refresh() const {
    if (Canvas* canvas = DrivingCanvas(Object())) {
        canvas->Place();
        return;
    }
    const RectNode* parent = ParentNode();
    if (parent) parent->Refresh();
    Adopt();
    const Vec2 position = AnchorReference() + anchoredPosition_;
    const Vec3 current = Transform().LocalPosition();
    if (current.x != position.x || current.y != position.y) Transform().SetLocalPosition({position.x, position.y, current.z});
    written_ = position;
    hasWritten_ = true;
}

Vec2 RectNode::AnchoredPosition() const {
    Adopt();
    return anchoredPosition_;
}

void RectNode::SetAnchoredPosition(Vec2 v) {
    Adopt();
    anchoredPosition_ = v;
}

Vec2 RectNode::OffsetMin() const {
    const Vec2 a = AnchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectNode::OffsetMax() const {
    const Vec2 a = AnchoredPosition();
    return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectNode::SetOffsetMin(Vec2 v) {
    const Vec2 shift = v - OffsetMin();
    sizeDelta_ -= shift;
    sizeValid_ = false;
    anchoredPosition_ += Vec2{shift.x * (1 - pivot_.x), shift.y * (1 - pivot_.y)};
}

void RectNode::SetOffsetMax(Vec2 v) {
    const Vec2 shift = v - OffsetMax();
    sizeDelta_ += shift;
    sizeValid_ = false;
    anchoredPosition_ += Vec2{shift.x * pivot_.x, shift.y * pivot_.y};
}

void RectNode::SetSize(Vec2 size) {
    Adopt();
    const RectNode* parent = ParentNode();
    const Vec2 parentSize = parent ? parent->ComputedSize() : Vec2{};
    sizeDelta_ = {size.x - (anchorMax_.x - anchorMin_.x) * parentSize.x, size.y - (anchorMax_.y - anchorMin_.y) * parentSize.y};
    sizeValid_ = false;
}

Mat4 RectNode::LocalToWorldMatrix() const {
    Refresh();
    return Transform().LocalToWorldMatrix();
}

std::array<Vec3, 4> RectNode::WorldCorners() const {
    const Engine::Rect r = Rect();
    const Mat4 m = LocalToWorldMatrix();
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
    return !(std::fabs(area) > 1e-12f) || !std::isfinite(area);
}

bool RectNode::ScreenToLocal(Vec2 screen, Vec2& local) const {
    const Canvas* canvas = RootCanvas();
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
    const Vec2 centre = Rect().Center();
    screen = canvas->WorldToScreen(LocalToWorld({centre.x, centre.y, 0}));
    return true;
}

Canvas* RectNode::RootCanvas() const { return Canvas::RootOf(Object()); }

}  // namespace Brimwell::Engine
