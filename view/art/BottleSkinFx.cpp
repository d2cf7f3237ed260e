/*
 * Builds and animates the extra sprites of a worn bottle skin. Create makes the parts switched
 * off. Show picks what a look needs, keeps a pointer to its effects record, lays out the glints
 * and calls Animate once, and the frame hook calls Animate from then on. A null effects pointer
 * means nothing is shown and ends Animate early. Glint parts and spots share one index, and the
 * seed feeds both placement and timing, so Show stores it before either runs.
 */
#include "view/art/BottleSkinFx.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BottleLook.h"
#include "view/art/BottleMetrics.h"
#include "view/art/BottleSkins.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::View {

namespace {

struct Ids {
    int backTex = Engine::PropertyId("_BackTex");
    int sweep = Engine::PropertyId("_Sweep");
    int sweepColor = Engine::PropertyId("_SweepColor");
};

const Ids& TheIds() {
    static const Ids ids;
    return ids;
}

// Negatives wrap upwards: -0.25 gives 0.75. A tiny negative can round to exactly 1, so callers
// clamp the result.
float Frac(float x) { return x - std::floor(x); }

// The glint families by index mod 4: the hash salt of each.
constexpr float Salts[4] = {0.3f, 0.6f, 0.8f, 0.2f};

}  // namespace

BottleSkinFx& BottleSkinFx::Create(Engine::SceneObject& visual, const ArtCatalog& art, int shimmerOrder, int haloOrder) {
    Engine::SceneObject& root = visual.CreateChild("SkinFx");
    BottleSkinFx& fx = root.Add<BottleSkinFx>();
    // Set before the first Part call, because Part reads the catalog for the sprite material.
    fx.art_ = &art;
    fx.shimmer_ = fx.Part("Shimmer", nullptr, shimmerOrder);
    if (art.shimmerMaterial) fx.shimmer_->material = art.shimmerMaterial;
    fx.halo_ = fx.Part("Halo", art.fxGlow, haloOrder);
    fx.shimmer_->Object().SetActive(false);
    fx.halo_->Object().SetActive(false);
    root.SetActive(false);
    return fx;
}

Engine::SpriteDrawer* BottleSkinFx::Part(const std::string& partName, std::shared_ptr<Engine::Sprite> sprite, int order) {
    Engine::SceneObject& part = Object().CreateChild(partName);
    auto& drawer = part.Add<Engine::SpriteDrawer>();
    drawer.sprite = std::move(sprite);
    drawer.order = order;
    if (art_ != nullptr && art_->spriteMaterial) drawer.material = art_->spriteMaterial;
    return &drawer;
}

void BottleSkinFx::Show(const BottleSkin* skin, const BottleMetrics& metrics, std::int32_t capacity, std::int32_t index) {
    // The raw pointer is cleared before the look holding the record is let go, so it never
    // outlives that look.
    fx_ = nullptr;
    shownLook_.reset();
    if (skin != nullptr && skin->Look && skin->Look->Fx) {
        fx_ = &*skin->Look->Fx;
        shownLook_ = skin->Look;
    }
    seed_ = static_cast<float>(index) * 1.37f;
    Object().SetActive(fx_ != nullptr);
    if (fx_ == nullptr) return;
    const BottleFx& fx = *fx_;
    const Ids& ids = TheIds();

    const bool shimmerOn = fx.Shimmer > 0 && art_ != nullptr && art_->shimmerMaterial;
    shimmer_->Object().SetActive(shimmerOn);
    if (shimmerOn) {
        shimmer_->sprite = skin->Front;
        shimmer_->GetPropertyBlock(block_);
        block_.SetTexture(ids.backTex, skin->BackTexture());
        block_.SetVector(ids.sweep, {fx.ShimmerPeriod, 0.05f, fx.Shimmer, fx.Hue});
        block_.SetColor(ids.sweepColor, fx.ShimmerColor);
        shimmer_->SetPropertyBlock(block_);
    }

    // Widened to 64 bits so the subtraction cannot overflow; a capacity below the base gives a
    // negative stretch.
    const float stretch = metrics.unit * static_cast<float>(static_cast<std::int64_t>(capacity) - metrics.baseCapacity);
    const bool haloOn = fx.Glow > 0 && art_ != nullptr && art_->fxGlow;
    halo_->Object().SetActive(haloOn);
    if (haloOn) {
        const float h = metrics.spriteHeight + stretch;
        const float w = metrics.spriteWidth;
        const float p = metrics.pixelsPerUnit;
        // A glow sprite of no width would scale to infinity: size it as if it were one unit wide.
        const float width = art_->fxGlow->Bounds().width;
        const float g = width > 0 ? width : 1.0f;
        Engine::Transform& t = halo_->Object().Transform();
        // Centred at half the stretched bottle height. Dividing by the glow's own width turns a
        // wanted size into a scale: a bottle 1 unit wide with a glow 2 units wide gets 1.15, which
        // spans 2.3 units.
        t.SetLocalPosition({0, h / p / 2, 0});
        t.SetLocalScale({w / p * 2.3f / g, h / p * 1.45f / g, 1});
    }

    while (static_cast<int>(sparkles_.size()) < fx.Sparkles) {
        sparkles_.push_back(Part("Glint" + std::to_string(sparkles_.size()), art_ ? art_->fxSparkle : nullptr, shimmer_->order));
    }
    spots_.clear();
    const float top = (metrics.interiorTop + stretch) / PixelsPerUnit;
    const float side = (metrics.liquidWidth / 2 + 8) / PixelsPerUnit;
    // Walks all parts made so far, not just the wanted ones: with 6 made and 4 wanted, parts 4 and
    // 5 are switched off and only 4 spots are stored.
    for (std::size_t i = 0; i < sparkles_.size(); ++i) {
        const int n = static_cast<int>(i);
        Engine::SpriteDrawer& glint = *sparkles_[i];
        const bool on = n < fx.Sparkles;
        glint.Object().SetActive(on);
        if (!on) continue;
        const int family = n % 4;
        const float u = Fraction(n, Salts[family]);
        float x = 0, y = 0;
        switch (family) {
            case 0: x = side; y = 0.35f + (0.8f * top - 0.35f) * u; break;
            case 1: x = 0.1f + 0.32f * u; y = top + 0.05625f; break;
            case 2: x = side; y = 0.4f * top + (0.95f * top - 0.4f * top) * u; break;
            default: x = 0.05f + 0.25f * u; y = top - 0.15f; break;
        }
        // Even indices are families 0 and 2, so the glints beside the glass sit at -side, while
        // families 1 and 3, near the top, keep a positive x.
        if (n % 2 == 0) x = -x;
        const Engine::Vec3 spot{x, y, 0};
        spots_.push_back(spot);
        glint.Object().Transform().SetLocalPosition(spot);
        glint.color = fx.SparkleColor(n);
    }
    Animate();
}

float BottleSkinFx::Fraction(int i, float salt) const {
    const float x = 78.233f * salt + 12.9898f * static_cast<float>(i + 1) + 7.233f * seed_;
    // The hash magnifies the last bits of the sine 43758-fold: take it in double, as every platform
    // rounds that the same way.
    const float s = static_cast<float>(std::sin(static_cast<double>(x)));
    return std::clamp(Frac(s * 43758.5453f), 0.0f, 1.0f);
}

void BottleSkinFx::Animate() {
    if (fx_ == nullptr) return;
    const BottleFx& fx = *fx_;
    const double t = Engine::Time::UnscaledTimePrecise();
    if (halo_->Object().IsActiveSelf()) {
        const float breath = 0.5f + 0.5f * static_cast<float>(std::sin(2.1 * t + seed_));
        // The alpha swings between Glow * (1 - Pulse) and Glow: 0.6 with a pulse of 0.5 moves
        // between 0.3 and 0.6.
        const float a = fx.Glow * ((1 - fx.Pulse) + fx.Pulse * breath);
        halo_->color = {fx.GlowColor.r, fx.GlowColor.g, fx.GlowColor.b, a};
    }
    const std::size_t count = std::min(spots_.size(), sparkles_.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int n = static_cast<int>(i);
        // Cycles last 1.9 to 3.38 seconds. The time is reduced in double before the cast to float,
        // so a long session does not make the phase coarse.
        const double cycle = 1.9 + 0.37 * (n % 5);
        const float phase = std::clamp(
            Frac(static_cast<float>(std::fmod(0.1 * seed_ + t / cycle + Fraction(n, 0.5f), 1.0))), 0.0f, 1.0f);
        // The flash fills the first 35% of a cycle and peaks at phase 0.175. Alpha is 0 for the
        // rest, which hides the rotation's jump back when the phase wraps.
        const float d = phase < 0.35f ? std::sin(Engine::Pi * phase / 0.35f) : 0.0f;
        Engine::SpriteDrawer& glint = *sparkles_[i];
        Engine::Transform& tr = glint.Object().Transform();
        const float s = 0.18f + 0.34f * d;
        tr.SetLocalScale({s, s, s});
        tr.SetLocalRotation(Engine::Quat::AboutZ(phase * 90.0f));
        glint.color.a = d;
    }
}

bool BottleSkinFx::ShimmerShown() const { return shimmer_ != nullptr && shimmer_->Object().IsActiveSelf(); }

bool BottleSkinFx::HaloShown() const { return halo_ != nullptr && halo_->Object().IsActiveSelf(); }

void BottleSkinFx::OnFrame() { Animate(); }

}  // namespace Brimwell::View
