/*
 * Cuts sprites out of textures and measures them. Both Create overloads end in the longer one,
 * which checks the arguments before it builds anything, so the divisions in Bounds can rely on a
 * positive, finite pixelsPerUnit.
 */
#include "engine/render/Sprite.h"

#include "core/Errors.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace Brimwell::Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       Vec4 border, std::string spriteName) {
    if (!texture) throw ArgumentNullError("texture");
    // The sizes are tested as !(x > 0) so that NaN is refused along with zero and negative
    // numbers.
    if (!(rect.width > 0) || !(rect.height > 0) || rect.x < 0 || rect.y < 0 || rect.XMax() > static_cast<float>(texture->Width()) ||
        rect.YMax() > static_cast<float>(texture->Height())) {
        throw ArgumentOutOfRangeError("rect", "The sprite's rectangle must lie inside its texture.");
    }
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) throw ArgumentOutOfRangeError("pixelsPerUnit");
    if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0 || border.x + border.z > rect.width ||
        border.y + border.w > rect.height) {
        throw ArgumentOutOfRangeError("border", "The sprite's border must fit inside its rectangle.");
    }
    std::shared_ptr<Sprite> sprite(new Sprite());
    sprite->name = std::move(spriteName);
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->border_ = border;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit, std::string spriteName) {
    if (!texture) throw ArgumentNullError("texture");
    // The size must be read before the call below moves the texture away.
    const Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit, {}, std::move(spriteName));
}

// The pivot lands on (0, 0), so the corner is the negated pivot in world units. A 200 x 100
// rectangle with pivot (0.5, 0) at 100 pixels per unit gives x -1, y 0, width 2, height 1.
Rect Sprite::Bounds() const {
    const Vec2 pivot = PivotPixels();
    return {-pivot.x / pixelsPerUnit_, -pivot.y / pixelsPerUnit_, rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_};
}

}  // namespace Brimwell::Engine
