#pragma once
// The animated extras of a worn bottle skin, on their own object "SkinFx" under a bottle's "Visual":
// a shimmer over the front glass ("Shimmer", drawn with the art's shimmerMaterial) and a halo behind the
// bottle ("Halo", the art's fxGlow). Both start switched off. Show with no skin, or a skin whose look has
// no effects, switches the whole object off.
#include <cstdint>

#include "engine/core/Component.h"

namespace Brimwell::Engine {
class SceneObject;
class SpriteDrawer;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

struct ArtCatalog;
struct BottleMetrics;
struct BottleSkin;

class BottleSkinFx final : public Engine::Component {
public:
    // Builds "SkinFx" under `visual` with its two parts at the given sorting orders. Never fails on
    // missing art.
    static BottleSkinFx& Create(Engine::SceneObject& visual, const ArtCatalog& art, int shimmerOrder, int haloOrder);

    // Shows the extras of `skin` (null: none) for a bottle of `capacity` units; `index` only seeds the
    // per-bottle variation.
    void Show(const BottleSkin* skin, const BottleMetrics& metrics, std::int32_t capacity, std::int32_t index);

    bool IsShowing() const noexcept { return showing_; }
    Engine::SpriteDrawer* Shimmer() const noexcept { return shimmer_; }
    Engine::SpriteDrawer* Halo() const noexcept { return halo_; }

private:
    Engine::SpriteDrawer* shimmer_ = nullptr;
    Engine::SpriteDrawer* halo_ = nullptr;
    float seed_ = 0;
    bool showing_ = false;
};

}  // namespace Brimwell::View
