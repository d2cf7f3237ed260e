#pragma once
// A picture cut from a texture for drawing in the world: the rectangle of the texture it uses, the
// point within it that sits on the object's origin (the pivot), how many texture pixels make one
// world unit, and a 9-slice border (left, bottom, right, top, in pixels) that stays unscaled when the
// sprite is drawn sliced at another size.
//
// Ownership: shared; drawers and art catalogs hold it. The texture is shared with it.
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace Brimwell::Engine {

class Texture;

class Sprite {
public:
    // A sprite over `rect` (texture pixels, origin lower-left) of `texture`, with the pivot given as a
    // fraction of the rectangle ((0.5, 0) = bottom centre). Throws ArgumentNullError for no texture,
    // ArgumentOutOfRangeError for a rectangle outside the texture or empty, pixelsPerUnit <= 0, or a
    // border that is negative or wider or taller than the rectangle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit = 100.0f,
                                          Vec4 border = {}, std::string name = {});
    // The whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f, std::string name = {});

    std::string name;
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    Rect TextureRect() const { return rect_; }
    // The pivot in pixels from the rectangle's lower-left corner, and as a fraction of its size.
    Vec2 PivotPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    Vec2 PivotFraction() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // (left, bottom, right, top) in pixels.
    Vec4 Border() const { return border_; }
    bool HasBorder() const { return border_.x != 0 || border_.y != 0 || border_.z != 0 || border_.w != 0; }
    // Size in world units when drawn plain.
    Vec2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // The box the plain sprite covers around the object's origin, in world units.
    Rect Bounds() const;

private:
    Sprite() = default;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_ = 100.0f;
    Vec4 border_;
};

}  // namespace Brimwell::Engine
