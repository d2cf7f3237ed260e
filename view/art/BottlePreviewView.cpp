/*
 * Draws a bottle look into an off-screen target and shows it in a UI rectangle, with an optional
 * halo, shimmer and twinkling glints on top of the still picture. Create must run first, since it
 * sets the pointers the other methods use. Show then bakes the picture, sets up the effects and
 * places the glints, and each frame Animate changes only colours, scale and rotation. The target
 * is dropped on disable and baked again from the kept look on enable.
 */
#include "view/art/BottlePreviewView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BackdropRenderer.h"
#include "view/art/BottleLook.h"
#include "view/art/BottleSkinRenderer.h"
#include "view/kit/Ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace Brimwell::View {

namespace {

constexpr const char* ShimmerShader = "Brimwell/UiShimmer";

// Lies in 0 to 1 for negative input too: -0.25 gives 0.75. Rounding can yield exactly 1 for a tiny
// negative, so callers clamp.
float Frac(float x) { return x - std::floor(x); }

// Half to even, so a side of 300.5 pixels stays 300 as the shop's other pictures do.
int Side(float units) { return std::max(BottlePreviewView::MinSide, static_cast<int>(std::nearbyint(units))); }

Engine::RawImage& FilledRaw(const char* name, Engine::SceneObject& parent) {
    Engine::RectNode& node = Ui::Fill(name, &parent);
    auto& raw = node.Object().Add<Engine::RawImage>();
    raw.raycastTarget = false;
    return raw;
}

}  // namespace

const int BottlePreviewView::SweepId = Engine::PropertyId("_Sweep");
const int BottlePreviewView::SweepColorId = Engine::PropertyId("_SweepColor");

BottlePreviewView& BottlePreviewView::Create(Engine::SceneObject* parent, const ArtCatalog& art, Engine::Vec2 position,
                                             Engine::Vec2 size) {
    Engine::RectNode& rect = Ui::Place(Ui::Node("BottlePreview", parent), Ui::Center, position, size);
    Engine::SceneObject& node = rect.Object();
    BottlePreviewView& view = node.Add<BottlePreviewView>();
    view.art_ = &art;
    view.rect_ = &rect;
    view.halo_ = &Ui::AddImage("Halo", &node, art.fxGlow, Ui::Center, {0, 0}, Engine::Vec2{size.x * 2.2f, size.y * 1.3f});
    view.picture_ = &FilledRaw("Picture", node);
    view.shine_ = &FilledRaw("Shine", node);
    // A copy, because Show writes this look's sweep values into the material and the catalog's own
    // must not change. If the fallback finds no shader either, Show leaves the shimmer off.
    if (art.uiShimmerMaterial) view.shineMaterial_ = art.uiShimmerMaterial->Copy();
    else view.shineMaterial_ = Engine::Material::Find(ShimmerShader);
    if (view.shineMaterial_) view.shine_->material = view.shineMaterial_;
    view.shine_->Object().SetActive(false);
    view.halo_->Object().SetActive(false);
    return view;
}

void BottlePreviewView::Show(std::shared_ptr<const BottleLook> look) {
    look_ = std::move(look);
    // Bakes before the shine is set up, because Bake may replace the target whose texture the
    // shine shares.
    Bake();
    const BottleFx* fx = look_ && look_->Fx ? &*look_->Fx : nullptr;
    halo_->Object().SetActive(fx != nullptr && fx->Glow > 0 && art_->fxGlow != nullptr);
    const bool shimmer = fx != nullptr && fx->Shimmer > 0 && shineMaterial_ != nullptr;
    shine_->Object().SetActive(shimmer);
    if (shimmer) {
        shine_->texture = target_ ? target_->ColorTexture() : nullptr;
        shineMaterial_->SetVector(SweepId, Engine::Vec4{fx->ShimmerPeriod, 0.08f, fx->Shimmer * 1.1f, fx->Hue});
        shineMaterial_->SetColor(SweepColorId, fx->ShimmerColor);
    }
    // A look with effects gets at least two glints, so Sparkles 0 gives 2 and 3 gives 5; a look
    // without effects gets 0, which hides those left from the previous look.
    PlaceGlints(fx != nullptr ? std::max(0, fx->Sparkles) + 2 : 0);
    Animate();
}

// Depends on the index alone, so a glint keeps the same spot each time a look is shown.
float BottlePreviewView::GlintHash(int i) {
    return std::clamp(Frac(std::sin(12.9898f * static_cast<float>(i + 1)) * 43758.5453f), 0.0f, 1.0f);
}

void BottlePreviewView::PlaceGlints(int count) {
    Engine::SceneObject& node = Object();
    // The pool only grows; glints beyond count are switched off below and reused by a later look.
    while (static_cast<int>(glints_.size()) < count) {
        const std::string name = "Glint" + std::to_string(glints_.size());
        glints_.push_back(&Ui::AddImage(name, &node, art_->fxSparkle, Ui::Center, {0, 0}));
    }
    spots_.clear();
    const BottleMetrics& metrics = art_->bottle;
    const BottleSkinRenderer::Size canvas = BottleSkinRenderer::CanvasSize(metrics.baseCapacity);
    const float cw = static_cast<float>(canvas.width);
    const float ch = static_cast<float>(canvas.height);
    const Engine::Vec2 size = rect_->Size();
    // The bake fits the canvas by its tighter side, so the glints follow that side too; for the shop's
    // tall preview this is the width.
    const float l = std::min(size.x / cw, size.y / ch);
    const float liquid = metrics.liquidWidth;
    const float top = metrics.interiorTop;
    const BottleFx* fx = look_ && look_->Fx ? &*look_->Fx : nullptr;
    for (int i = 0; i < static_cast<int>(glints_.size()); ++i) {
        Engine::UiImage& glint = *glints_[static_cast<std::size_t>(i)];
        const bool on = i < count;
        glint.Object().SetActive(on);
        if (!on) continue;
        const float u = GlintHash(i);
        float x = 0, y = 0;
        // Glints take turns between the bottle's side, a line just above the interior top and one
        // just below it. With the default metrics the side glint sits at x 70 and y 80 to 421.
        switch (i % 3) {
        case 0:
            x = liquid / 2 + 8;
            y = 80 + (top - 40 - 80) * u;
            break;
        case 1:
            x = 10 + 56 * u;
            y = top + 9;
            break;
        default:
            x = 40 * u;
            y = top - 24;
            break;
        }
        // Even indices go to the left half, so glint 0 lands at x -70 with the default metrics.
        if (i % 2 == 0) x = -x;
        // Moves the origin from the bottle's bottom to the canvas centre, which the anchored
        // position is measured from, then scales canvas pixels to UI units.
        const Engine::Vec2 spot{l * x, l * (y + static_cast<float>(BottleSkinRenderer::MarginBottom) - ch / 2)};
        glint.Object().Get<Engine::RectNode>()->SetAnchoredPosition(spot);
        // Active glints are the first count entries, so spots_ and glints_ share indices and
        // Animate never reaches a hidden one.
        spots_.push_back(spot);
        glint.color = fx != nullptr ? fx->SparkleColor(i) : Engine::Color::White();
    }
}

void BottlePreviewView::Bake() {
    if (!look_) return;
    BottleSkinRenderer::Setup(art_);
    const float scale = Scale();
    const Engine::Vec2 size = rect_->Size();
    const int width = Side(size.x * scale);
    const int height = Side(size.y * scale);
    // The target is reused while its pixel size stays the same; one that has lost its storage is
    // created again before drawing.
    if (!target_ || target_->Width() != width || target_->Height() != height) {
        Release();
        // New picture targets start transparent, so a look the skin cannot draw shows nothing.
        target_ = BackdropRenderer::CreateTarget(width, height, "BottlePreview");
    } else if (!target_->IsCreated()) {
        target_->Create();
    }
    BottleSkinRenderer::BakePreview(look_.get(), target_.get());
    picture_->texture = target_->ColorTexture();
    // Needed when OnFrame bakes again without Show; on a first Show the shine is still inactive
    // and gets its texture there.
    if (shine_->Object().IsActiveSelf()) shine_->texture = target_->ColorTexture();
}

// Pixels baked per UI unit, so the picture stays sharp on a scaled canvas; 1 when no canvas is
// above this node.
float BottlePreviewView::Scale() const {
    const Engine::Canvas* canvas = Object().GetInAncestors<Engine::Canvas>();
    if (canvas == nullptr) return 1;
    return std::clamp(canvas->ScaleFactor(), MinScale, MaxScale);
}

void BottlePreviewView::Animate() {
    if (!look_ || !look_->Fx) return;
    const BottleFx& fx = *look_->Fx;
    const float t = Engine::Time::UnscaledTime();
    if (halo_->Object().IsActiveSelf()) {
        // Swings between 1 - Pulse and 1: Pulse 0.4 moves between 0.6 and 1, about once every
        // three seconds.
        const float breath = (1 - fx.Pulse) + fx.Pulse * (0.5f + 0.5f * std::sin(2.1f * t));
        halo_->color = {fx.GlowColor.r, fx.GlowColor.g, fx.GlowColor.b, std::clamp(breath * fx.Glow * 1.3f, 0.0f, 1.0f)};
    }
    const std::size_t n = std::min(spots_.size(), glints_.size());
    for (std::size_t k = 0; k < n; ++k) {
        const int i = static_cast<int>(k);
        // Cycles last 1.7 to 3.02 seconds and start at different phases, so the glints do not
        // blink together.
        const float cycle = 1.7f + 0.33f * static_cast<float>(i % 5);
        const float p = std::clamp(Frac(0.37f * static_cast<float>(i) + t / cycle), 0.0f, 1.0f);
        // One half sine wave in the first 35% of the cycle, then dark. Glint 0 peaks at p 0.175,
        // where d is 1 and the scale 0.75.
        const float d = p < 0.35f ? std::sin(std::numbers::pi_v<float> * p / 0.35f) : 0.0f;
        Engine::UiImage& glint = *glints_[k];
        Engine::Transform& transform = glint.Object().Transform();
        const float s = 0.25f + 0.5f * d;
        transform.SetLocalScale({s, s, 1});
        transform.SetLocalRotation(Engine::Quat::AboutZ(p * 90));
        // Only alpha changes; the colour set by PlaceGlints stays.
        glint.color = {glint.color.r, glint.color.g, glint.color.b, d};
    }
}

// Both images let go of the texture before the target is released, so neither is left pointing at
// it.
void BottlePreviewView::Release() {
    if (!target_) return;
    picture_->texture = nullptr;
    shine_->texture = nullptr;
    target_->Release();
    target_.reset();
}

bool BottlePreviewView::ShimmerShown() const { return shine_ != nullptr && shine_->Object().IsActiveSelf(); }

// Counts glints switched on, including those faded to alpha 0 between twinkles.
int BottlePreviewView::GlintCount() const {
    return static_cast<int>(std::count_if(glints_.begin(), glints_.end(),
                                          [](const Engine::UiImage* g) { return g->Object().IsActiveSelf(); }));
}

void BottlePreviewView::OnFrame() {
    // A target can lose its storage while the view is showing; baking again restores the picture.
    if (target_ && !target_->IsCreated()) Bake();
    Animate();
}

// Does nothing until a look has been shown. Show takes its pointer by value, so passing look_
// itself does not lose the look.
void BottlePreviewView::OnEnabled() {
    if (look_) Show(look_);
}

void BottlePreviewView::OnDisabled() { Release(); }

void BottlePreviewView::OnDestroyed() {
    Release();
    // Detached before the view gives up its hold on the material; the null check covers a view
    // destroyed before Create filled it in.
    if (shine_ != nullptr) shine_->material = nullptr;
    shineMaterial_.reset();
}

}  // namespace Brimwell::View
