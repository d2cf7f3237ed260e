/*
 * Turns a graphic's own shapes into draw calls: the mesh is populated, reworked by the enabled
 * effects, faded, then submitted with the node's matrix and a material. Building and submitting
 * can be called apart, or Draw does both in one go.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Quads.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectNode.h"

#include <algorithm>
#include <span>

namespace Brimwell::Engine {

void UiGeometry::AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color) {
    AppendQuad(vertices, indices, p0, p1, uv0, uv1, color);
}

void Graphic::OnCreate() { Object().GetOrAdd<RectNode>(); }

RectNode& Graphic::Node() const { return Object().GetOrAdd<RectNode>(); }

Canvas* Graphic::OwnerCanvas() const { return Node().RootCanvas(); }

void Graphic::BuildGeometry(UiGeometry& out, float groupAlpha) const {
    out.Clear();
    Populate(out);
    Object().ForEach<MeshEffect>([&out](const MeshEffect& effect) {
        if (effect.IsEnabled()) effect.ModifyMesh(out);
    });
    // Fading follows the effects, so the copies they add fade too. A vertex alpha of 0.5 in a
    // group at 0.5 ends at 0.25.
    if (groupAlpha != 1.0f) {
        for (Vertex& v : out.vertices) v.color.a *= groupAlpha;
    }
}

bool Graphic::Draw(float groupAlpha) const {
    // One buffer per thread, so its capacity is reused between calls; BuildGeometry clears the
    // contents first.
    thread_local UiGeometry geometry;
    BuildGeometry(geometry, groupAlpha);
    if (geometry.indices.empty()) return false;
    // Drawn on its own, outside a canvas's frame: glyphs it placed just now go up first.
    GlyphAtlas::Shared().Upload();
    return Submit(geometry);
}

bool Graphic::Submit(const UiGeometry& geometry) const {
    if (geometry.indices.empty()) return false;
    const Material* drawWith = material ? material.get() : DefaultMaterial().get();
    const Mat4 model = Node().LocalToWorldMatrix();
    if (geometry.runs.empty())
        return Graphics::DrawVertices(geometry.vertices, geometry.indices, model, drawWith, 0, nullptr, MainTexture());
    bool drawn = false;
    const std::span<const std::uint32_t> all(geometry.indices);
    for (std::size_t r = 0; r < geometry.runs.size(); ++r) {
        // A run lasts until the next one starts: starts 0 and 12 in 30 indices draw 0 to 11 and 12
        // to 29. Clamping keeps the subspan in range if an effect left fewer indices, and a run
        // left empty is skipped.
        const std::size_t first = std::min(geometry.runs[r].firstIndex, all.size());
        const std::size_t end = r + 1 < geometry.runs.size() ? std::min(geometry.runs[r + 1].firstIndex, all.size()) : all.size();
        if (end <= first) continue;
        drawn |= Graphics::DrawVertices(geometry.vertices, all.subspan(first, end - first), model, drawWith, 0, nullptr,
                                        geometry.runs[r].texture);
    }
    return drawn;
}

const std::shared_ptr<Material>& Graphic::DefaultMaterial() { return Material::Shared("Brimwell/UI"); }

}  // namespace Brimwell::Engine
