#pragma once
// The animated extras of a worn bottle skin, on their own object "SkinFx" under a bottle's "Visual", so
// they move, lift and scale with the bottle: a shimmer over the front glass ("Shimmer": the skin's front
// sprite drawn with the art's shimmerMaterial, which paints only the moving band), a halo behind the
// bottle ("Halo", the art's fxGlow) and twinkling glints ("Glint0", "Glint1", ..., the art's fxSparkle).
//
// What shows comes from the look's effects record: Show with no skin, or a skin whose look has none,
// switches the whole object off and nothing runs per frame. Otherwise the halo breathes and the glints
// flash every frame on unscaled time; each bottle is out of step with the others through its index.
// All bottles share the one shimmer material; each bottle's values ("_BackTex", "_Sweep",
// "_SweepColor") travel in its drawer's property block. Glint parts are made on demand and only
// switched off, never destroyed; nothing allocates per frame. Missing art degrades silently. Main
// thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/PropertySheet.h"

namespace Brimwell::Engine {
class SceneObject;
class Sprite;
class SpriteDrawer;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

struct ArtCatalog;
struct BottleFx;
struct BottleMetrics;
struct BottleSkin;

class BottleSkinFx final : public Engine::Component {
public:
    // Sprite pixels per world unit of the glint layout.
    static constexpr float PixelsPerUnit = 160;

    // Builds "SkinFx" under `visual` with its two parts at the given sorting orders, both off. The
    // catalog must outlive the effects. Never fails on missing art.
    static BottleSkinFx& Create(Engine::SceneObject& visual, const ArtCatalog& art, int shimmerOrder, int haloOrder);

    // Shows the extras of `skin` (null: none) for a bottle of `capacity` units; `index` only seeds the
    // per-bottle variation.
    void Show(const BottleSkin* skin, const BottleMetrics& metrics, std::int32_t capacity, std::int32_t index);
    // Advances the halo and the glints to the current unscaled time.
    void Animate();
    // The per-glint hash in [0, 1].
    float Fraction(int i, float salt) const;

    bool IsShowing() const noexcept { return fx_ != nullptr; }
    // Glint parts made so far; 0 while nothing is shown.
    int SparkleCount() const noexcept { return fx_ ? static_cast<int>(sparkles_.size()) : 0; }
    bool ShimmerShown() const;
    bool HaloShown() const;
    Engine::SpriteDrawer* Shimmer() const noexcept { return shimmer_; }
    Engine::SpriteDrawer* Halo() const noexcept { return halo_; }
    const std::vector<Engine::SpriteDrawer*>& Glints() const noexcept { return sparkles_; }
    const std::vector<Engine::Vec3>& Spots() const noexcept { return spots_; }
    float Seed() const noexcept { return seed_; }

protected:
    void OnFrame() override;

private:
    Engine::SpriteDrawer* Part(const std::string& partName, std::shared_ptr<Engine::Sprite> sprite, int order);

    const ArtCatalog* art_ = nullptr;
    Engine::SpriteDrawer* shimmer_ = nullptr;
    Engine::SpriteDrawer* halo_ = nullptr;
    std::vector<Engine::SpriteDrawer*> sparkles_;
    std::vector<Engine::Vec3> spots_;
    Engine::PropertyBlock block_;
    const BottleFx* fx_ = nullptr;
    // Keeps the look (and so fx_) alive while it is shown.
    std::shared_ptr<const void> shownLook_;
    float seed_ = 0;
};

}  // namespace Brimwell::View
