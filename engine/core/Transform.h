#pragma once
// The placement of a scene object: local position, rotation and non-uniform scale relative to its parent.
// World = parent world * translation * rotation * scale. Every world value answers for the current
// parent chain, so a change is visible to the next read at once. The world matrix is kept: a change of
// a local value, or of the parent, marks it stale for the whole subtree (marking stops where it is
// stale already), and the next read computes it again from the parent's, so reading a still tree's
// matrices is a field read.
#include <cstring>

#include "engine/core/Math.h"

namespace Brimwell::Engine {

class SceneObject;

// Told when a transform's local position is set (by anyone): lets a layout that writes positions
// into the transform take over one written from outside.
class TransformObserver {
public:
    virtual void OnLocalPositionSet() noexcept = 0;

protected:
    ~TransformObserver() = default;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const noexcept { return owner_; }
    // The parent's transform, or null for a root object.
    Transform* Parent() const noexcept;

    Vec3 LocalPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(Vec3 p) noexcept {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        MarkWorldChanged();
        if (observer_ != nullptr) observer_->OnLocalPositionSet();
    }
    Quat LocalRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(Quat q) noexcept {
        if (SameBits(q, localRotation_)) return;
        localRotation_ = q;
        MarkWorldChanged();
    }
    Vec3 LocalScale() const noexcept { return localScale_; }
    void SetLocalScale(Vec3 s) noexcept {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        MarkWorldChanged();
    }

    // World position; setting it moves the object so that its origin lands on p.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    // World rotation: the product of the rotations up the chain (scale plays no part).
    Quat Rotation() const;
    void SetRotation(Quat q);
    // Product of the scales up the chain; exact while no rotated parent scales non-uniformly.
    Vec3 LossyScale() const;

    Mat4 LocalMatrix() const { return Mat4::TRS(localPosition_, localRotation_, localScale_); }
    Mat4 LocalToWorldMatrix() const;

    // A point of this object's frame in world space, and back. A zero scale axis cannot be inverted:
    // WorldToLocal answers 0 along it rather than infinities.
    Vec3 LocalToWorld(Vec3 p) const;
    Vec3 WorldToLocal(Vec3 p) const;
    // Directions by rotation only, ignoring scale, so they stay usable on an object scaled to zero.
    Vec3 LocalToWorldDir(Vec3 d) const { return Rotation() * d; }
    Vec3 WorldToLocalDir(Vec3 d) const { return Rotation().Inverse() * d; }

    // Turns the object about the view axis in its own frame (counter-clockwise degrees).
    void RotateAboutViewAxis(float degrees) { SetLocalRotation(localRotation_ * Quat::AboutZ(degrees)); }

    // Marks the world matrix of this transform and of everything below stale (the parent changed).
    void MarkWorldChanged() noexcept;
    // One observer at most; null removes it.
    void SetObserver(TransformObserver* observer) noexcept { observer_ = observer; }
    TransformObserver* Observer() const noexcept { return observer_; }

private:
    // Bit for bit, so that even a change of the sign of a zero is kept.
    template <typename V>
    static bool SameBits(const V& a, const V& b) noexcept {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }

    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::One();
    TransformObserver* observer_ = nullptr;
    mutable Mat4 world_{};
    mutable bool worldStale_ = true;  // when set, set on every transform below as well
};

}  // namespace Brimwell::Engine
