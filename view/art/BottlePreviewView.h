#pragma once
// One bottle look shown large on an interface canvas (the designs shop's bottle preview): the look is
// baked into a render texture at the canvas' real pixel density ("Picture"), a shine sweep runs over the
// same pixels through this preview's own copy of the interface shimmer material ("Shine"), a halo
// breathes behind it ("Halo") and glints flash around it ("Glint0", "Glint1", ...), all from the look's
// effects record.
//
// Hidden previews hold no video memory: the texture is released the moment the component is disabled
// and baked again when it is enabled; it is made anew only when its pixel size changes, and a texture
// whose contents the device lost is baked again on the next frame. Glint images are made on demand and
// only switched off, never destroyed. Missing art degrades silently (no halo, no shine, a transparent
// picture). Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace Brimwell::Engine {
class Material;
class RawImage;
class RectNode;
class RenderTarget;
class SceneObject;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

struct ArtCatalog;
struct BottleLook;

class BottlePreviewView final : public Engine::Component {
public:
    static constexpr float MinScale = 0.5f;
    static constexpr float MaxScale = 3.0f;
    static constexpr int MinSide = 8;
    static const int SweepId;
    static const int SweepColorId;

    // Builds "BottlePreview" under `parent`, centre-anchored at `position` with `size`, halo and shine
    // off and nothing baked. The catalog must outlive the preview.
    static BottlePreviewView& Create(Engine::SceneObject* parent, const ArtCatalog& art, Engine::Vec2 position,
                                     Engine::Vec2 size);

    // Bakes and shows a look with its effects; null switches halo, shine and glints off and leaves the
    // picture as it was. The look is kept until the next Show.
    void Show(std::shared_ptr<const BottleLook> look);
    // Bakes the stored look at the current size and scale; nothing without a look.
    void Bake();
    // Texture pixels per preview unit: the nearest canvas' scale factor in [MinScale, MaxScale], 1
    // outside a canvas.
    float Scale() const;
    // Advances the halo and the glints to the current unscaled time.
    void Animate();
    // Frees the render texture (the picture and the shine show nothing until the next bake).
    void Release();

    const std::shared_ptr<const BottleLook>& Look() const noexcept { return look_; }
    bool ShimmerShown() const;
    int GlintCount() const;

    // Inspection hooks for tests and the picture tool.
    const std::shared_ptr<Engine::RenderTarget>& Target() const noexcept { return target_; }
    const std::shared_ptr<Engine::Material>& ShineMaterial() const noexcept { return shineMaterial_; }
    Engine::RawImage& Picture() const noexcept { return *picture_; }
    Engine::RawImage& Shine() const noexcept { return *shine_; }
    Engine::UiImage& Halo() const noexcept { return *halo_; }
    const std::vector<Engine::UiImage*>& Glints() const noexcept { return glints_; }
    const std::vector<Engine::Vec2>& Spots() const noexcept { return spots_; }
    // The glint hash of index i in [0, 1], the same for every look.
    static float GlintHash(int i);

protected:
    void OnFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void PlaceGlints(int count);

    const ArtCatalog* art_ = nullptr;
    Engine::RectNode* rect_ = nullptr;
    Engine::RawImage* picture_ = nullptr;
    Engine::RawImage* shine_ = nullptr;
    Engine::UiImage* halo_ = nullptr;
    std::vector<Engine::UiImage*> glints_;
    std::vector<Engine::Vec2> spots_;
    std::shared_ptr<Engine::RenderTarget> target_;
    std::shared_ptr<Engine::Material> shineMaterial_;
    std::shared_ptr<const BottleLook> look_;
};

}  // namespace Brimwell::View
