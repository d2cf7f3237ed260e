/*
 * Flattens a scene's hierarchy into one drawing order and draws it between two sets of registered
 * layers. DrawOrder gathers drawers into a tree of sorting levels with Collect, then Flatten sorts
 * each level and writes it out depth first. Render sets the target, clears it and runs the layers
 * below 0, the drawers and the remaining layers. The layer list is process-wide and kept sorted by
 * AddLayer.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawer.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SortGroup.h"

#include <algorithm>

namespace Brimwell::Engine {

namespace {

// One entry of a sorting level: a drawer, or a nested group with its own members.
struct SortNode {
    int order = 0;
    // Null marks a group, whose members are then used instead.
    const Drawer* drawer = nullptr;
    std::vector<SortNode> members;
};

// An enabled group takes one place in its parent's level, and its own drawers and descendants sort
// only among themselves. A drawer of order 50 inside a group of order 1 is still drawn before a
// sibling of order 2.
void Collect(const SceneObject& object, SortNode& level) {
    // Returning here leaves out the whole subtree, while a disabled drawer below leaves out only
    // itself.
    if (!object.IsActiveSelf()) return;
    SortNode* into = &level;
    const SortGroup* group = object.Get<SortGroup>();
    if (group != nullptr && group->IsEnabled()) {
        level.members.push_back({group->order, nullptr, {}});
        // This pointer stays valid because everything added until the call returns goes into the
        // group's members, never into level.members, which could reallocate.
        into = &level.members.back();
    }
    for (const Drawer* drawer : object.GetAll<Drawer>()) {
        if (drawer->IsEnabled()) into->members.push_back({drawer->order, drawer, {}});
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.Child(i), *into);
}

// Members were gathered in hierarchy pre-order, so a stable sort leaves ties in that order.
void Flatten(SortNode& level, std::vector<const Drawer*>& out) {
    std::stable_sort(level.members.begin(), level.members.end(),
                     [](const SortNode& a, const SortNode& b) { return a.order < b.order; });
    for (SortNode& member : level.members) {
        if (member.drawer != nullptr) out.push_back(member.drawer);
        else Flatten(member, out);
    }
}

struct Layer {
    SceneRenderer::LayerHandle handle;
    int order;
    std::function<void(const Camera&)> draw;
};

// Never freed, so layers can still be removed while other statics are being destroyed at exit.
std::vector<Layer>& Layers() {
    static std::vector<Layer>* const layers = new std::vector<Layer>();
    return *layers;
}

SceneRenderer::LayerHandle nextLayer = 1;

}  // namespace

std::vector<const Drawer*> SceneRenderer::DrawOrder(const Scene& scene) {
    SortNode root;
    for (const SceneObject* object : scene.Roots()) {
        if (!object->IsDestroyed()) Collect(*object, root);
    }
    std::vector<const Drawer*> order;
    Flatten(root, order);
    return order;
}

void SceneRenderer::Render(const Scene& scene, const Camera& camera) {
    Graphics::SetActiveTarget(camera.target.get());
    // Clip and projection are reset here and around each layer, so no callback's settings leak
    // into what is drawn next.
    Graphics::SetClipRect(std::nullopt);
    Graphics::Clear(camera.clearColor);
    const Mat4 world = camera.ViewProjection();
    // A snapshot: a layer may add or remove layers while drawing.
    const std::vector<Layer> layers = Layers();
    auto drawLayers = [&](bool before) {
        for (const Layer& layer : layers) {
            // Order -1 passes only in the first call, 0 and above only in the second.
            if ((layer.order < 0) != before) continue;
            Graphics::SetViewProjection(world);
            layer.draw(camera);
            Graphics::SetClipRect(std::nullopt);
        }
    };
    drawLayers(true);
    Graphics::SetViewProjection(world);
    for (const Drawer* drawer : DrawOrder(scene)) drawer->Draw();
    drawLayers(false);
    Graphics::SetViewProjection(world);
}

SceneRenderer::LayerHandle SceneRenderer::AddLayer(int order, std::function<void(const Camera&)> draw) {
    std::vector<Layer>& layers = Layers();
    const LayerHandle handle = nextLayer++;
    // upper_bound lands after equal orders: adding 0 to -1, 0, 5 inserts before the 5, which keeps
    // ties in the order added.
    const auto at = std::upper_bound(layers.begin(), layers.end(), order, [](int o, const Layer& l) { return o < l.order; });
    layers.insert(at, {handle, order, std::move(draw)});
    return handle;
}

// An unknown handle does nothing. A layer removed during Render is still called in that Render if
// its turn has not come, because the snapshot holds it.
void SceneRenderer::RemoveLayer(LayerHandle handle) {
    std::vector<Layer>& layers = Layers();
    std::erase_if(layers, [&](const Layer& l) { return l.handle == handle; });
}

}  // namespace Brimwell::Engine
