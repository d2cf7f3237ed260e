/*
 * Turns a background id into a picture and keeps that picture current. Show resolves the look and
 * hands it to the particles, then Bake sizes the target, renders into it and raises Changed. From
 * then on OnLateFrame compares the target with the current pixel size each frame and calls Bake
 * again when they differ, when the target is lost or when dirty_ is set. Create must come first,
 * because it sets up the renderer whose readiness decides between a real picture and the plain
 * colour.
 */
#include "view/art/BackgroundView.h"

#include "engine/core/Screen.h"
#include "engine/core/StartupTimes.h"
#include "engine/core/Time.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectNode.h"
#include "engine/render/Sprite.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BackdropParticles.h"
#include "view/art/BackdropRenderer.h"
#include "view/art/BackgroundLooks.h"
#include "view/kit/Ui.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Brimwell::View {

BackgroundView& BackgroundView::Create(Engine::SceneObject& parent, const ArtCatalog* art) {
    BackdropRenderer::Setup(art);
    Engine::RectNode& node = Ui::Fill("Background", &parent);
    Engine::SceneObject& object = node.Object();
    BackgroundView& view = object.Add<BackgroundView>();
    view.picture_ = &object.Add<Engine::RawImage>();
    view.picture_->raycastTarget = false;
    Engine::RectNode& layer = Ui::Fill("Particles", &object);
    view.particles_ = &layer.Object().Add<BackdropParticles>();
    view.particles_->Setup(art != nullptr && art->motifs ? art->motifs->GetTexture() : nullptr);
    return view;
}

void BackgroundView::Show(std::optional<std::string_view> id) {
    const BackgroundLook& look = BackgroundLooks::Get(id);
    // Copied into an owned string, since the caller's view may not outlive this call. It is stored
    // before the early return, so a second unknown id updates ShownId without a new bake.
    shownId_ = id ? std::optional<std::string>(std::string(*id)) : std::nullopt;
    // Without a material there is never a target; the same look is then already shown as well as it
    // can be, so neither the particles nor the listeners are disturbed.
    const bool intact = target_ ? target_->IsCreated() : !BackdropRenderer::IsReady();
    // Comparing addresses is enough because the catalog holds one unchanging object per look.
    if (&look == look_ && intact) return;
    look_ = &look;
    if (particles_ != nullptr) particles_->Show(look_);
    Bake();
}

void BackgroundView::Bake() {
    dirty_ = false;
    if (BackdropRenderer::IsReady()) {
        // bakes_ counts only rendered bakes, so passes in fallback mode do not use up the reduced
        // one. At scale 0.25, 1920x1080 bakes at 480x270.
        const bool reduce = bakes_ == 0 && firstBakeScale_ < 1.0f;
        const BakeSize size = reduce ? ReducedSize(PixelSize(), firstBakeScale_) : PixelSize();
        std::optional<Engine::StartupTimes::Timer> timer;
        if (bakes_ == 0) timer.emplace("first bake");
        if (!target_ || target_->Width() != size.width || target_->Height() != size.height) {
            Release();
            target_ = BackdropRenderer::CreateTarget(size.width, size.height, "Background");
        } else if (!target_->IsCreated()) {
            target_->Create();
        }
        BackdropRenderer::Bake(look_, target_.get(), false);
        if (picture_ != nullptr) {
            picture_->texture = target_->ColorTexture();
            picture_->color = Engine::Color::White();
        }
        ++bakes_;
        reduced_ = reduce;
        // OnLateFrame waits for a later frame number than this, so the reduced picture gets its
        // frame on screen.
        reducedFrame_ = Engine::Time::FrameCount();
    } else if (picture_ != nullptr) {
        picture_->texture = nullptr;
        picture_->color = Fallback;
    }
    // Raised last, so handlers already see the new texture, count and reduced state.
    if (Changed.HasHandlers()) Changed.Raise();
}

void BackgroundView::ReduceFirstBake(float scale) {
    firstBakeScale_ = std::clamp(scale, 0.05f, 1.0f);
}

BakeSize BackgroundView::ReducedSize(BakeSize full, float scale) {
    return RoundPixelSize(static_cast<float>(full.width) * scale, static_cast<float>(full.height) * scale);
}

BakeSize BackgroundView::RoundPixelSize(float width, float height) {
    // nearbyint follows the current rounding mode, by default half to even: 341.5 and 342.5 both
    // give 342.
    const auto side = [](float v) { return std::max(8, static_cast<int>(std::nearbyint(v))); };
    return {side(width), side(height)};
}

BakeSize BackgroundView::PixelSize() const {
    if (const Engine::Canvas* canvas = Engine::Canvas::RootOf(Object())) {
        const Engine::Rect rect = canvas->PixelRect();
        return RoundPixelSize(rect.width, rect.height);
    }
    return RoundPixelSize(static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()));
}

void BackgroundView::Release() {
    if (!target_) return;
    // Clears the picture only if it still shows this target's texture; another texture is left in
    // place.
    if (picture_ != nullptr && picture_->texture == target_->ColorTexture()) {
        picture_->texture = nullptr;
    }
    target_->Release();
    target_.reset();
}

std::shared_ptr<Engine::Texture> BackgroundView::Texture() const {
    return target_ ? target_->ColorTexture() : nullptr;
}

void BackgroundView::OnLateFrame() {
    if (look_ == nullptr) return;
    // While the reduced picture is up, the expected size is reduced too; otherwise the mismatch
    // would count as a resize and bake the full size in the same frame.
    const BakeSize size = reduced_ ? ReducedSize(PixelSize(), firstBakeScale_) : PixelSize();
    const bool resized = target_ && (target_->Width() != size.width || target_->Height() != size.height);
    if (dirty_ || resized) {
        Bake();
    } else if (target_ && !target_->IsCreated()) {
        Bake();
    } else if (reduced_ && Engine::Time::FrameCount() > reducedFrame_) {
        // The reduced picture has been on screen for a frame: the full size now.
        Bake();
    }
}

void BackgroundView::OnAppFocus(bool focused) {
    // Only marks the picture, so several focus events before the late pass cost one bake.
    if (focused) dirty_ = true;
}

void BackgroundView::OnDestroyed() { Release(); }

}  // namespace Brimwell::View
