#include "engine/render/SpriteDrawer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"

#include <array>

namespace Brimwell::Engine {

namespace {

void AddQuad(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, float x0, float y0, float x1, float y1,
             float u0, float v0, float u1, float v1, Color color) {
    // Pieces squeezed to nothing (a zero border) add no triangles.
    if (x1 <= x0 || y1 <= y0) return;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({{x0, y0, 0}, color, {u0, v0}});
    vertices.push_back({{x1, y0, 0}, color, {u1, v0}});
    vertices.push_back({{x1, y1, 0}, color, {u1, v1}});
    vertices.push_back({{x0, y1, 0}, color, {u0, v1}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The three cut points along one axis of a sliced drawing of `length`, the borders shrunk to fit.
std::array<float, 4> Cuts(float start, float length, float lowBorder, float highBorder) {
    const float borders = lowBorder + highBorder;
    const float shrink = borders > length && borders > 0 ? length / borders : 1.0f;
    return {start, start + lowBorder * shrink, start + length - highBorder * shrink, start + length};
}

}  // namespace

void SpriteDrawer::BuildGeometry(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) const {
    vertices.clear();
    indices.clear();
    if (!sprite || !sprite->GetTexture()) return;
    const Texture& texture = *sprite->GetTexture();
    const Rect r = sprite->TextureRect();
    const float tw = static_cast<float>(texture.Width());
    const float th = static_cast<float>(texture.Height());
    const float ppu = sprite->PixelsPerUnit();
    if (mode == SpriteDrawMode::Plain) {
        const Rect b = sprite->Bounds();
        AddQuad(vertices, indices, b.x, b.y, b.XMax(), b.YMax(), r.x / tw, r.y / th, r.XMax() / tw, r.YMax() / th, color);
        return;
    }
    if (!(size.x > 0) || !(size.y > 0)) return;
    const Vec4 border = sprite->Border();
    const Vec2 pivot = sprite->PivotFraction();
    const auto xs = Cuts(-pivot.x * size.x, size.x, border.x / ppu, border.z / ppu);
    const auto ys = Cuts(-pivot.y * size.y, size.y, border.y / ppu, border.w / ppu);
    const std::array<float, 4> us{r.x / tw, (r.x + border.x) / tw, (r.XMax() - border.z) / tw, r.XMax() / tw};
    const std::array<float, 4> vs{r.y / th, (r.y + border.y) / th, (r.YMax() - border.w) / th, r.YMax() / th};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            AddQuad(vertices, indices, xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row], us[column + 1],
                    vs[row + 1], color);
        }
    }
}

const Material* SpriteDrawer::EffectiveMaterial() const { return material ? material.get() : DefaultMaterial().get(); }

bool SpriteDrawer::Draw() const {
    if (!sprite) return false;
    thread_local std::vector<Vertex> vertices;
    thread_local std::vector<std::uint32_t> indices;
    BuildGeometry(vertices, indices);
    if (indices.empty()) return false;
    const PropertyBlock* block = Block().Empty() ? nullptr : &Block();
    return Graphics::DrawVertices(vertices, indices, Object().Transform().LocalToWorldMatrix(), EffectiveMaterial(), 0, block,
                                  sprite->GetTexture());
}

const std::shared_ptr<Material>& SpriteDrawer::DefaultMaterial() { return Material::Shared("Brimwell/Sprite"); }

}  // namespace Brimwell::Engine
