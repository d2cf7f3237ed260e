/*
 * Scans the scene's colliders one by one and keeps the best match so far.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"

namespace Brimwell::Engine {

BoxCollider* Physics2D::PointQuery(Vec2 point, const Scene* scene) {
    if (!scene) scene = Scene::Current();
    if (!scene) return nullptr;
    BoxCollider* best = nullptr;
    float bestDistance = 0;
    // FindAll lists colliders in the order they were added (they share one order value).
    for (BoxCollider* collider : scene->FindAll<BoxCollider>()) {
        const Rect box = collider->WorldBounds();
        if (box.width <= 0 || box.height <= 0 || !box.Contains(point)) continue;
        const Vec2 d = point - box.Center();
        // Squared distances sort like real ones, so no root is needed.
        const float distance = d.x * d.x + d.y * d.y;
        // The strict comparison keeps the earlier collider on a tie; with <= the last one would
        // win.
        if (!best || distance < bestDistance) {
            best = collider;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace Brimwell::Engine
