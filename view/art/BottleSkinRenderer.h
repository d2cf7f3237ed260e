#pragma once
// Turns a bottle look into pixels with the skin shader "Brimwell/BottleSkin": pass 0 paints the back
// of the bottle (behind the liquid), pass 1 the front (over it), pass 2 a whole preview picture with
// the look's preview liquids. The board's skins are the back and front baked into textures with a full
// mip chain and trilinear filtering; previews are drawn straight into a target the caller owns.
//
// Every bake works on a canvas of sprite pixels: the bottle sprite of the capacity plus MarginX on
// each side, MarginBottom below and MarginTop above, the bottle centred with its bottom edge
// MarginBottom above the canvas' bottom.
//
// The renderer is process-wide: one skin material, made by the first Setup that finds the art's
// skinMaterial or the shader; the bottle metrics of the last Setup (the defaults before). Apply writes
// every property of a look on every call, so nothing of an earlier look survives, and allocates
// nothing. Main thread only; nothing here is re-entrant.
#include "engine/core/Math.h"
#include "view/art/BottleMetrics.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brimwell::Engine {
class Material;
class RenderTarget;
class Texture;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

struct ArtCatalog;
struct BottleLook;

class BottleSkinRenderer {
public:
    static constexpr int MarginX = 16;
    static constexpr int MarginBottom = 16;
    static constexpr int MarginTop = 30;
    static constexpr int BackPass = 0;
    static constexpr int FrontPass = 1;
    static constexpr int PreviewPass = 2;
    static constexpr int MaxOrnaments = 8;
    static constexpr const char* ShaderName = "Brimwell/BottleSkin";

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    // Takes the art's bottle metrics and motif atlas, and makes the material when there is none yet (a
    // copy of the art's skinMaterial, else one on the shader). `art` may be null. The shader draws the
    // default bottle frame only; a catalog whose metrics differ is warned about once.
    static void Setup(const ArtCatalog* art);
    // True once the material exists.
    static bool IsReady();
    static const std::shared_ptr<Engine::Material>& SkinMaterial();
    static const BottleMetrics& Metrics();

    // The bottle's height and its interior top above its bottom edge, sprite pixels, for capacity c.
    static float SpriteHeight(std::int32_t capacity);
    static float InteriorTop(std::int32_t capacity);
    // The canvas of capacity c in pixels, each side rounded half to even.
    static Size CanvasSize(std::int32_t capacity);
    // The bottle's bottom edge as a fraction of the canvas height.
    static float PivotY(std::int32_t capacity);

    // Writes every property of the look but the motif atlas into `material` for capacity c. The target
    // shows the canvas area (0, 0) to `covered`, perPixel canvas pixels to a target pixel, the bottle
    // centred in it with its bottom marginBottom above the area's bottom.
    static void Apply(const BottleLook& look, Engine::Material& material, std::int32_t capacity, Engine::Vec2 covered,
                      float perPixel, float marginBottom);
    // Bakes the back and front of a look at capacity c into new textures. False (both null) without a
    // look or a material.
    static bool Bake(const BottleLook* look, std::int32_t capacity, std::shared_ptr<Engine::Texture>& back,
                     std::shared_ptr<Engine::Texture>& front);
    // Draws one pass into `target` and copies it into a new texture named `name` (full mip chain,
    // trilinear, clamped); the active target is kept. Null when nothing could be drawn.
    static std::shared_ptr<Engine::Texture> Render(Engine::RenderTarget& target, int pass, const std::string& name);
    // Draws the preview of a look at the base capacity into `target`, fitted and centred. False without
    // a look, a target or a material.
    static bool BakePreview(const BottleLook* look, Engine::RenderTarget* target);

private:
    static float Stretch(std::int32_t capacity);
};

}  // namespace Brimwell::View
