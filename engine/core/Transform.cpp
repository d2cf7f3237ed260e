#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace Brimwell::Engine {

namespace {

// Division that answers 0 for a zero divisor: a flattened axis keeps no information to recover.
float SafeDivide(float value, float divisor) { return divisor == 0.0f ? 0.0f : value / divisor; }

}  // namespace

Transform* Transform::Parent() const noexcept {
    SceneObject* parent = owner_.Parent();
    return parent ? &parent->Transform() : nullptr;
}

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorld(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->WorldToLocal(p) : p;
}

Quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat q) {
    const Transform* parent = Parent();
    localRotation_ = parent ? parent->Rotation().Inverse() * q : q;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Scale(parent->LossyScale(), localScale_) : localScale_;
}

Mat4 Transform::LocalToWorldMatrix() const {
    if (worldStale_) {
        const Transform* parent = Parent();
        world_ = parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        worldStale_ = false;
    }
    return world_;
}

void Transform::MarkWorldChanged() noexcept {
    // A stale transform has only stale ones below it: the walk ends there.
    if (worldStale_) return;
    worldStale_ = true;
    for (std::size_t i = 0; i < owner_.ChildCount(); ++i) owner_.Child(i).Transform().MarkWorldChanged();
}

Vec3 Transform::LocalToWorld(Vec3 p) const {
    const Vec3 inParent = localPosition_ + localRotation_ * Scale(localScale_, p);
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorld(inParent) : inParent;
}

Vec3 Transform::WorldToLocal(Vec3 p) const {
    const Transform* parent = Parent();
    const Vec3 inParent = parent ? parent->WorldToLocal(p) : p;
    // Undoing each level in turn is the exact inverse of the chain, shear included.
    const Vec3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
    return {SafeDivide(unrotated.x, localScale_.x), SafeDivide(unrotated.y, localScale_.y),
            SafeDivide(unrotated.z, localScale_.z)};
}

}  // namespace Brimwell::Engine
