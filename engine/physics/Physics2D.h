#pragma once
// The 2D point query: which box collider lies under a world point.
#include "engine/core/Math.h"

namespace Brimwell::Engine {

class BoxCollider;
class Scene;

class Physics2D {
public:
    // The collider under point among the active and enabled colliders of the scene (the current one
    // by default), edges included; null when none. Where boxes overlap or touch, the one whose centre
    // is nearest to the point wins, and an exact tie goes to the collider added first, so the answer
    // never depends on anything but the layout.
    static BoxCollider* PointQuery(Vec2 point, const Scene* scene = nullptr);
};

}  // namespace Brimwell::Engine
