#include "engine/ui/UiImage.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"

#include <array>

namespace Brimwell::Engine {

namespace {

// Cut points along one axis of a sliced drawing, the borders shrunk to fit the length.
std::array<float, 4> Cuts(float start, float length, float low, float high) {
    const float borders = low + high;
    const float shrink = borders > length && borders > 0 ? length / borders : 1.0f;
    return {start, start + low * shrink, start + length - high * shrink, start + length};
}

}  // namespace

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
        uv0 = {t.x / tw, t.y / th};
        uv1 = {t.XMax() / tw, t.YMax() / th};
        border = sprite->Border();
        ppu = sprite->PixelsPerUnit();
    }
    if (type == ImageType::Filled) {
        const float amount = Clamp01(fillAmount);
        if (amount <= 0.0f) return;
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
    const float unitsPerPixel = (canvas ? canvas->referencePixelsPerUnit : 100.0f) / ppu;
    const auto xs = Cuts(r.x, r.width, border.x * unitsPerPixel, border.z * unitsPerPixel);
    const auto ys = Cuts(r.y, r.height, border.y * unitsPerPixel, border.w * unitsPerPixel);
    const Rect t = sprite->TextureRect();
    const float tw = static_cast<float>(sprite->GetTexture()->Width());
    const float th = static_cast<float>(sprite->GetTexture()->Height());
    const std::array<float, 4> us{uv0.x, (t.x + border.x) / tw, (t.XMax() - border.z) / tw, uv1.x};
    const std::array<float, 4> vs{uv0.y, (t.y + border.y) / th, (t.YMax() - border.w) / th, uv1.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out.AddQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]}, {us[column + 1], vs[row + 1]},
                        color);
}

}  // namespace Brimwell::Engine
