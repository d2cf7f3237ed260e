#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"

namespace Brimwell::Engine {

void UiGeometry::AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color) {
    if (!(p1.x > p0.x) || !(p1.y > p0.y)) return;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({{p0.x, p0.y, 0}, color, {uv0.x, uv0.y}});
    vertices.push_back({{p1.x, p0.y, 0}, color, {uv1.x, uv0.y}});
    vertices.push_back({{p1.x, p1.y, 0}, color, {uv1.x, uv1.y}});
    vertices.push_back({{p0.x, p1.y, 0}, color, {uv0.x, uv1.y}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Graphic::OnCreate() { Object().GetOrAdd<RectNode>(); }

RectNode& Graphic::Node() const { return Object().GetOrAdd<RectNode>(); }

Canvas* Graphic::OwnerCanvas() const { return Canvas::RootOf(Object()); }

void Graphic::BuildGeometry(UiGeometry& out, float groupAlpha) const {
    out.Clear();
    Populate(out);
    for (const MeshEffect* effect : Object().GetAll<MeshEffect>()) {
        if (effect->IsEnabled()) effect->ModifyMesh(out);
    }
    if (groupAlpha != 1.0f) {
        for (Vertex& v : out.vertices) v.color.a *= groupAlpha;
    }
}

bool Graphic::Draw(float groupAlpha) const {
    thread_local UiGeometry geometry;
    BuildGeometry(geometry, groupAlpha);
    if (geometry.indices.empty()) return false;
    const Material* drawWith = material ? material.get() : DefaultMaterial().get();
    return Graphics::DrawVertices(geometry.vertices, geometry.indices, Node().LocalToWorldMatrix(), drawWith, 0, nullptr,
                                  MainTexture());
}

const std::shared_ptr<Material>& Graphic::DefaultMaterial() { return Material::Shared("Brimwell/UI"); }

}  // namespace Brimwell::Engine
