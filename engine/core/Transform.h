#pragma once
// The placement of a scene object: local position, rotation and non-uniform scale relative to its parent.
// World = parent world * translation * rotation * scale. Every world value is computed on demand from
// the current parent chain, so a change is visible to the next read at once.
#include "engine/core/Math.h"

namespace Brimwell::Engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const noexcept { return owner_; }
    // The parent's transform, or null for a root object.
    Transform* Parent() const noexcept;

    Vec3 LocalPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(Vec3 p) noexcept { localPosition_ = p; }
    Quat LocalRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(Quat q) noexcept { localRotation_ = q; }
    Vec3 LocalScale() const noexcept { return localScale_; }
    void SetLocalScale(Vec3 s) noexcept { localScale_ = s; }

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
    void RotateAboutViewAxis(float degrees) { localRotation_ = localRotation_ * Quat::AboutZ(degrees); }

private:
    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::One();
};

}  // namespace Brimwell::Engine
