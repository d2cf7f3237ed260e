#pragma once
// Draws a scene as a camera sees it: the camera's clear colour, then the layers registered below 0
// (the background canvas), then every active and enabled drawer in sorting order, then the layers
// at 0 and above (the interface canvas). Alpha blending, no depth, no culling.
//
// Threading: main thread.
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Brimwell::Engine {

class Camera;
class Drawer;
class Scene;

class SceneRenderer {
public:
    // The scene's drawers in the order they are drawn (last on top).
    static std::vector<const Drawer*> DrawOrder(const Scene& scene);

    // Draws the scene into the camera's target (the window when it has none).
    static void Render(const Scene& scene, const Camera& camera);

    // Something drawn before (order < 0) or after (order >= 0) the world, by ascending order, ties in
    // the order added. The callback receives the camera being drawn and may change the projection.
    using LayerHandle = std::uint64_t;
    static LayerHandle AddLayer(int order, std::function<void(const Camera&)> draw);
    static void RemoveLayer(LayerHandle handle);
};

}  // namespace Brimwell::Engine
