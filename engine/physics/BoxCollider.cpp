/*
 * Works out a box's world rectangle from the object's transform at each call, so it follows every
 * move without an update step.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace Brimwell::Engine {

Vec2 BoxCollider::WorldCenter() const { return Transform().LocalToWorld(Vec3{offset_, 0}).XY(); }

Rect BoxCollider::WorldBounds() const {
    const Vec3 scale = Transform().LossyScale();
    // Size 2 at a mirrored scale of -3 still spans 6.
    const float width = std::fabs(size_.x * scale.x);
    const float height = std::fabs(size_.y * scale.y);
    const Vec2 center = WorldCenter();
    return {center.x - width / 2, center.y - height / 2, width, height};
}

}  // namespace Brimwell::Engine
