/*
 * Copies a cached mesh into the output, calling FillMesh first when the cache is dirty or was
 * filled for another rectangle.
 */
#include "engine/ui/MeshGraphic.h"

#include "engine/ui/RectNode.h"

namespace Brimwell::Engine {

void MeshGraphic::Populate(UiGeometry& out) const {
    const Rect rect = Node().Rect();
    if (dirty_ || !(rect == builtFor_)) {
        cache_.Clear();
        FillMesh(cache_, rect);
        // Recorded only after FillMesh returns, so a fill that throws is tried again on the next
        // call.
        builtFor_ = rect;
        dirty_ = false;
    }
    out.vertices.insert(out.vertices.end(), cache_.vertices.begin(), cache_.vertices.end());
    // Indices shift by whatever the geometry already held.
    const auto base = static_cast<std::uint32_t>(out.vertices.size() - cache_.vertices.size());
    for (const std::uint32_t i : cache_.indices) out.indices.push_back(base + i);
}

}  // namespace Brimwell::Engine
