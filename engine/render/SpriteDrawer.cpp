/*
 * Turns a sprite into tinted quads in local space and submits them with the object's matrix. Draw
 * calls BuildGeometry and takes an empty index list as nothing to draw, so each reason to skip a
 * sprite's geometry is decided there.
 */
#include "engine/render/SpriteDrawer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Quads.h"
#include "engine/render/Texture.h"

#include <array>

namespace Brimwell::Engine {


void SpriteDrawer::BuildGeometry(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) const {
    // Cleared before the early returns, because Draw passes in vectors that still hold the
    // previous sprite's quads.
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
        AppendQuad(vertices, indices, {b.x, b.y}, {b.XMax(), b.YMax()}, {r.x / tw, r.y / th}, {r.XMax() / tw, r.YMax() / th}, color);
        return;
    }
    // Also refuses a NaN size.
    if (!(size.x > 0) || !(size.y > 0)) return;
    const Vec4 border = sprite->Border();
    const Vec2 pivot = sprite->PivotFraction();
    // The border goes in twice: in local units for the corners' drawn size and in pixels for the
    // texture cut. 20 pixels at 100 per unit draw 0.2 units wide.
    AppendSliced(vertices, indices, {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y},
                 {border.x / ppu, border.y / ppu, border.z / ppu, border.w / ppu}, r, {tw, th}, border, color);
}

const Material* SpriteDrawer::EffectiveMaterial() const { return material ? material.get() : DefaultMaterial().get(); }

bool SpriteDrawer::Draw() const {
    if (!sprite) return false;
    // Kept per thread so that their capacity is reused from one draw to the next.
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
