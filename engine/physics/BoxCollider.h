#pragma once
// An axis-aligned 2D box on a scene object, found by Physics2D::PointQuery. The box is centred on the
// object's transform of `offset` and spans `size` times the object's world scale (x and y). Rotation
// plays no part: the boxes are only placed on unrotated objects.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Brimwell::Engine {

class BoxCollider : public Component {
public:
    Vec2 Size() const noexcept { return size_; }
    void SetSize(Vec2 size) noexcept { size_ = size; }
    Vec2 Offset() const noexcept { return offset_; }
    void SetOffset(Vec2 offset) noexcept { offset_ = offset; }

    // The box in world units (x, y bottom-left); width or height 0 for a flattened object.
    Rect WorldBounds() const;
    Vec2 WorldCenter() const;

private:
    Vec2 size_{1, 1};
    Vec2 offset_{};
};

}  // namespace Brimwell::Engine
