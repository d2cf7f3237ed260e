#include "view/art/BottleSkinFx.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteDrawer.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BottleSkins.h"

namespace Brimwell::View {

BottleSkinFx& BottleSkinFx::Create(Engine::SceneObject& visual, const ArtCatalog& art, int shimmerOrder, int haloOrder) {
    Engine::SceneObject& root = visual.CreateChild("SkinFx");
    BottleSkinFx& fx = root.Add<BottleSkinFx>();

    Engine::SceneObject& shimmer = root.CreateChild("Shimmer");
    fx.shimmer_ = &shimmer.Add<Engine::SpriteDrawer>();
    fx.shimmer_->order = shimmerOrder;
    fx.shimmer_->material = art.shimmerMaterial;
    shimmer.SetActive(false);

    Engine::SceneObject& halo = root.CreateChild("Halo");
    fx.halo_ = &halo.Add<Engine::SpriteDrawer>();
    fx.halo_->sprite = art.fxGlow;
    fx.halo_->order = haloOrder;
    if (art.spriteMaterial) fx.halo_->material = art.spriteMaterial;
    halo.SetActive(false);

    root.SetActive(false);
    return fx;
}

void BottleSkinFx::Show(const BottleSkin* /*skin*/, const BottleMetrics& /*metrics*/, std::int32_t /*capacity*/, std::int32_t index) {
    seed_ = static_cast<float>(index) * 1.37f;
    // Looks carry no effects until skins are baked, so a skin shows nothing beyond its sprites either.
    showing_ = false;
    Object().SetActive(false);
}

}  // namespace Brimwell::View
