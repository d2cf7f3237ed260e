/*
 * Populate works out the sprite's texture coordinates once, then emits a cropped quad, a full quad
 * or a nine-slice grid over the node's rectangle. Those coordinates refer to the texture that
 * MainTexture answers; without one they span 0..1.
 */
#include "engine/ui/UiImage.h"

#include "engine/render/Quads.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"

#include <array>

namespace Brimwell::Engine {


std::shared_ptr<Texture> UiImage::MainTexture() const { return sprite ? sprite->GetTexture() : nullptr; }

void UiImage::Populate(UiGeometry& out) const {
    const Rect r = Node().Rect();
    Vec2 uv0{0, 0};
    Vec2 uv1{1, 1};
    Vec4 border{};
    float ppu = 100.0f;
    if (sprite && sprite->GetTexture()) {
        const Rect t = sprite->TextureRect();
        const float tw = static_cast<float>(sprite->GetTexture()->Width());
        const float th = static_cast<float>(sprite->GetTexture()->Height());
        // Pixels become fractions of the whole texture: a sprite 64 wide at x 128 in a texture 512
        // wide spans 0.25 to 0.375.
        uv0 = {t.x / tw, t.y / th};
        uv1 = {t.XMax() / tw, t.YMax() / th};
        border = sprite->Border();
        ppu = sprite->PixelsPerUnit();
    }
    if (type == ImageType::Filled) {
        const float amount = Clamp01(fillAmount);
        if (amount <= 0.0f) return;
        // Width and texture span shrink by the same fraction, which crops instead of squashing:
        // 0.25 of a 200-wide rectangle draws 50 units with a quarter of the sprite.
        const float w = r.width * amount;
        const float du = (uv1.x - uv0.x) * amount;
        if (fillOrigin == FillOrigin::Right)
            out.AddQuad({r.XMax() - w, r.y}, {r.XMax(), r.YMax()}, {uv1.x - du, uv0.y}, uv1, color);
        else
            out.AddQuad({r.x, r.y}, {r.x + w, r.YMax()}, uv0, {uv0.x + du, uv1.y}, color);
        return;
    }
    const bool sliced = type == ImageType::Sliced && sprite && sprite->HasBorder();
    if (!sliced) {
        out.AddQuad({r.x, r.y}, {r.XMax(), r.YMax()}, uv0, uv1, color);
        return;
    }
    const Canvas* canvas = OwnerCanvas();
    // With 100 reference pixels per unit and a sprite at 200, the factor is 0.5, so a 20-pixel
    // border is 10 units thick.
    const float unitsPerPixel = (canvas ? canvas->referencePixelsPerUnit : 100.0f) / ppu;
    const Texture& texture = *sprite->GetTexture();
    AppendSliced(out.vertices, out.indices, r,
                 {border.x * unitsPerPixel, border.y * unitsPerPixel, border.z * unitsPerPixel, border.w * unitsPerPixel},
                 sprite->TextureRect(), {static_cast<float>(texture.Width()), static_cast<float>(texture.Height())}, border, color);
}

}  // namespace Brimwell::Engine
