#pragma once
// Draws a sprite in the world on its object's transform, tinted.
//   Plain:  the sprite's rectangle at its own size (pixels / pixels per unit), the pivot on the
//           object's origin.
//   Sliced: nine pieces filling `size` (local units): corners keep their size (border / pixels per
//           unit), edges stretch one way, the centre both. The pivot fraction applies to `size`, so a
//           bottom-centre pivot puts the drawing at y 0..size.y. When `size` is smaller than the two
//           borders along an axis, both borders shrink in proportion to fit.
// With no material it uses the default sprite shader ("Brimwell/Sprite"): texture times tint.
#include "engine/core/Math.h"
#include "engine/render/Drawer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Vertex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Brimwell::Engine {

enum class SpriteDrawMode { Plain, Sliced };

class SpriteDrawer : public Drawer {
public:
    std::shared_ptr<Sprite> sprite;  // none: draws nothing
    Color color = Color::White();    // multiplies the texture, alpha included
    SpriteDrawMode mode = SpriteDrawMode::Plain;
    Vec2 size{1.0f, 1.0f};  // used when Sliced

    bool Draw() const override;
    // The local-space geometry Draw would send (empty without a sprite).
    void BuildGeometry(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices) const;
    // The material drawn with: `material`, or the default sprite material.
    const Material* EffectiveMaterial() const;

    // The material on "Brimwell/Sprite" that every drawer without a material of its own shares
    // (null when that shader is missing).
    static const std::shared_ptr<Material>& DefaultMaterial();
};

}  // namespace Brimwell::Engine
