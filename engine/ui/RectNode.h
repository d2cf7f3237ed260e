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
// shows in a child's rectangle at the next read. What a read answers is kept, though: a node's layout
// (its size, where it sits in its parent, which canvas it is under) is computed once and then read as
// fields until something it depends on changes. Changing a node's anchors, pivot or size, resizing
// its parent, moving it (or a node above it) to another parent, adding or removing a rect node or a
// canvas above it, or the canvas's screen or camera changing size marks it and the nodes laid out
// inside it stale, and the next read lays out again only what is stale, parents first. Moving a node
// (its anchored position) writes its new local position at once and touches nothing below; the
// world matrices below follow through the transforms' own kept matrices. So a still screen lays
// nothing out again, and reading a node's rectangle or world matrix costs a few field reads.
//
// The object's transform keeps the local position the layout gives; a local position set on the
// transform directly is taken over as the new anchored position, so code may move nodes either way.
// Scale and rotation are the transform's.
//
// A node whose parent has no rect node lays out inside an empty rectangle at the parent's origin. The
// root node of a canvas is sized and placed by the canvas.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <array>
#include <cstdint>

namespace Brimwell::Engine {

class Camera;
class Canvas;

class RectNode : public Component, private TransformObserver {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const;
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
    void SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // How often the layout was computed rather than read from what was kept (tests watch the marks).
    std::uint64_t LayoutCount() const { return layouts_; }
    // True while the kept layout is stale: the next read lays the node out again.
    bool IsLayoutStale() const { return dirty_; }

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

    // Brings the layout up to date (what is stale, parents first; the canvas follows its camera and
    // screen) and the transform's local position with it. Reads call it.
    void Refresh() const;

    // Marks the layout of every rect node in the object's subtree stale, through objects without one:
    // what is under which canvas changed there.
    static void MarkSubtreeStale(const SceneObject& top);

protected:
    // A node added to an object that already stands somewhere keeps that place.
    void OnCreate() override;
    void OnDestroyed() override;
    void OnHierarchyChanged() override;

private:
    friend class Canvas;
    void OnLocalPositionSet() noexcept override;
    // Where the layout puts the pivot in the parent's frame before the anchored position is added.
    // The layout must be current.
    Vec2 AnchorReference() const;
    // The rectangle from the kept layout.
    Engine::Rect KeptRect() const;
    // Takes over a local position set on the transform since the last layout.
    void Adopt() const;
    // Marks this node and the nodes laid out inside it stale; ends where a node is stale already,
    // since everything laid out inside a stale node is stale too.
    void MarkStale() const;
    // Marks the rect nodes of the object's children stale (their parent rectangle changed).
    static void MarkChildrenStale(const SceneObject& object);
    // Finds the parent node and the canvases above, with the parent's layout brought up to date.
    void ResolveParent() const;
    // Lays this node out from its parent's kept layout; with takeTransform, the anchored position is
    // taken from where the transform stands (it was set there directly).
    void LayOut(bool takeTransform = false) const;
    // Writes the local position the layout gives into the transform.
    void WritePosition() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.0f, 100.0f};
    mutable Vec2 written_{};  // the local x, y the layout last wrote into the transform
    mutable bool hasWritten_ = false;
    // The kept layout, valid while dirty_ is clear.
    mutable bool dirty_ = true;
    mutable Vec2 size_{};
    mutable const RectNode* parentNode_ = nullptr;
    mutable Canvas* rootCanvas_ = nullptr;  // the topmost canvas above, this object's included
    mutable Canvas* driving_ = nullptr;     // the canvas that sizes and places this node, if any
    mutable std::uint64_t layouts_ = 0;
};

}  // namespace Brimwell::Engine
