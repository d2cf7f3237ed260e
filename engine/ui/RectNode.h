#pragma once
// The rectangle of an interface node, placed inside its parent's rectangle.
//
//  - anchor min and max: fractions (0..1) of the parent rectangle; equal anchors pin a point, unequal
//    ones stretch the node with the parent;
//  - pivot: the point of the node's own rectangle (0..1 fractions) that the object's origin sits on,
//    and about which it scales and turns;
//  - anchored position: the pivot's offset from the anchor reference point (the anchor rectangle
//    interpolated at the pivot);
//  - size delta: the node's size minus the anchor rectangle's size;
//  - offset min and max: the same placement as edge distances from the anchors.
//
// Nothing is deferred: every read answers for the current parent chain, so a value set on a parent
// shows in a child's rectangle at the next read. The computed size is kept (a dirty flag) until the
// node's anchors or size delta change, it moves to another parent, or its parent's size changes (a
// canvas follows the screen and its camera), so a still screen lays nothing out again. The object's transform keeps the local position the
// layout gives; a local position set on the transform directly is adopted as the new anchored position
// at the next read, so code may move nodes either way. Scale and rotation are the transform's.
//
// A node whose parent has no rect node lays out inside an empty rectangle at the parent's origin. The
// root node of a canvas is sized and placed by the canvas.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>

namespace Brimwell::Engine {

class Camera;
class Canvas;

class RectNode : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const;
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v) { Adopt(); anchorMin_ = v; sizeValid_ = false; }
    void SetAnchorMax(Vec2 v) { Adopt(); anchorMax_ = v; sizeValid_ = false; }
    void SetAnchors(Vec2 min, Vec2 max) { Adopt(); anchorMin_ = min; anchorMax_ = max; sizeValid_ = false; }
    void SetPivot(Vec2 v) { Adopt(); pivot_ = v; }
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v) { Adopt(); sizeDelta_ = v; sizeValid_ = false; }
    // How often the size was computed rather than taken from the cache (tests watch the dirty flag).
    std::uint64_t LayoutCount() const { return layouts_; }

    // The lower-left corner's offset from the lower-left anchor, and the upper-right corner's from the
    // upper-right anchor. Setting one edge leaves the other where it is.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The node's own size, and sets the size delta so that the size becomes `size` in the current parent.
    Vec2 Size() const;
    void SetSize(Vec2 size);

    // The node's rectangle in its own frame: the pivot at the origin.
    Engine::Rect Rect() const;
    // The parent's rectangle in the parent's frame (empty at the origin without a parent rect node).
    Engine::Rect ParentRect() const;

    // The corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    // Local (own frame) to world and back. WorldToLocal answers 0 along an axis scaled to zero.
    Vec3 LocalToWorld(Vec3 local) const;
    Vec3 WorldToLocal(Vec3 world) const;
    // The world matrix after the layout has been brought up to date.
    Mat4 LocalToWorldMatrix() const;

    // A screen pixel (origin bottom-left) as a point of this node's frame, seen through the canvas's
    // camera; false when the node is not under a canvas or is scaled to nothing.
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    // True when the screen pixel falls inside the rectangle.
    bool ContainsScreenPoint(Vec2 screen) const;
    // The rectangle's centre as a screen pixel (origin bottom-left), where a tap lands on it; false
    // when the node is not under a canvas.
    bool ScreenCenter(Vec2& screen) const;
    // True when an axis of the world transform has collapsed (scale 0 somewhere up the chain).
    bool IsCollapsed() const;

    // The topmost canvas this node is under (itself included), or null.
    Canvas* RootCanvas() const;

    // Brings the transform's local position up to date with the layout, parents first. Reads call it.
    void Refresh() const;

protected:
    // A node added to an object that already stands somewhere keeps that place.
    void OnCreate() override;

private:
    friend class Canvas;
    // Where the layout puts the pivot in the parent's frame before the anchored position is added.
    Vec2 AnchorReference() const;
    // Takes over a local position set on the transform since the last layout.
    void Adopt() const;
    RectNode* ParentNode() const;
    // The size from the layout alone, parents first; positions play no part.
    Vec2 ComputedSize() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.0f, 100.0f};
    mutable Vec2 written_{};  // the local x, y the layout last wrote into the transform
    mutable bool sizeValid_ = false;
    mutable Vec2 size_{};
    mutable const RectNode* sizeParent_ = nullptr;
    mutable Vec2 sizeParentSize_{};
    mutable std::uint64_t layouts_ = 0;
    mutable bool hasWritten_ = false;
};

}  // namespace Brimwell::Engine
