// The overlays of the mechanics that shape what a container holds: stones in its lowest slots, a colour
// cap, a narrow neck, and the marks over hidden layers with the flip that reveals them.
#include "view/board/BottleView.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteDrawer.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Ease.h"
#include "view/kit/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Brimwell::View {

using Engine::Color;
using Engine::SpriteDrawer;
using Engine::Vec3;

namespace {

// 1 + (tint - 1) x share, channel by channel: that share of the way from white to the tint.
Color TowardsTint(Color tint, float share) {
    return {1 + (tint.r - 1) * share, 1 + (tint.g - 1) * share, 1 + (tint.b - 1) * share, 1 + (tint.a - 1) * share};
}

// A revealed mark, owned by the routine that flips it: the mark goes when the flip ends, and also when
// it is cut short (the bottle switched off or destroyed).
struct RevealedMark {
    Engine::Ref<SpriteDrawer> part;

    explicit RevealedMark(SpriteDrawer* drawer) : part(drawer) {}
    RevealedMark(RevealedMark&& other) noexcept : part(std::move(other.part)) { other.part.Reset(); }
    RevealedMark(const RevealedMark&) = delete;
    RevealedMark& operator=(const RevealedMark&) = delete;
    RevealedMark& operator=(RevealedMark&&) = delete;
    ~RevealedMark() {
        if (SpriteDrawer* p = part.Get(); p && !p->Object().IsDestroyed()) p->Object().Destroy();
    }
};

// Like a card turning over: the mark jumps to 1.3 times its size, then narrows to nothing while it
// stretches to 1.82 times its height and fades out.
Engine::Routine FlipAway(RevealedMark mark) {
    SpriteDrawer* const drawer = mark.part.Get();
    co_await Tween::Run(0.28f, Ease::Linear, [drawer, &mark](float e) {
        if (!mark.part) return;
        drawer->Transform().SetLocalScale({1.3f * std::cos(Engine::Pi * e / 2), 1.3f * (1 + 0.4f * e), 1});
        drawer->color = {1, 1, 1, 1 - e};
    });
}

}  // namespace

void BottleView::SetStones(int count) {
    Stones = std::max(count, 0);
    while (static_cast<int>(stoneSprites_.size()) < Stones)
        stoneSprites_.push_back(&Part("Stone" + std::to_string(stoneSprites_.size()), art_->stone, MarkOrder, false));
    for (std::size_t i = 0; i < stoneSprites_.size(); ++i) {
        stoneSprites_[i]->Object().SetActive(static_cast<int>(i) < Stones && marksVisible_);
        stoneSprites_[i]->Transform().SetLocalPosition(SlotCenter(static_cast<int>(i)));
    }
}

void BottleView::SetCap(std::int32_t color, Color tint) {
    CapShown = color;
    capRing_->Object().SetActive(color >= 0);
    capRing_->color = tint;
    back_->color = color >= 0 ? TowardsTint(tint, 0.75f) : Color::White();
    front_->color = color >= 0 ? TowardsTint(tint, 0.35f) : Color::White();
}

void BottleView::SetNarrow(bool narrow) { neckClamp_->Object().SetActive(narrow); }

void BottleView::ShowMarks(int count) {
    while (static_cast<int>(marks_.size()) < count)
        marks_.push_back(&Part("Hidden" + std::to_string(marks_.size()), art_->hiddenMark, MarkOrder, false));
    markCount_ = count;
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        SpriteDrawer& mark = *marks_[i];
        if (static_cast<int>(i) < count) {
            mark.Object().SetActive(marksVisible_);
            mark.Transform().SetLocalPosition(SlotCenter(Stones + static_cast<int>(i)));
            mark.Transform().SetLocalScale(Vec3::One());
        } else {
            mark.Object().SetActive(false);
        }
    }
}

void BottleView::SetMarksVisible(bool visible) {
    marksVisible_ = visible;
    for (std::size_t i = 0; i < marks_.size(); ++i) marks_[i]->Object().SetActive(visible && static_cast<int>(i) < markCount_);
    for (std::size_t i = 0; i < stoneSprites_.size(); ++i)
        stoneSprites_[i]->Object().SetActive(visible && static_cast<int>(i) < Stones);
}

void BottleView::Reveal(int fromSlot, int count) {
    if (count <= 0 || !IsActiveAndEnabled()) return;
    for (int s = fromSlot; s < fromSlot + count; ++s) {
        SpriteDrawer& mark = Part("Revealed", art_->hiddenMark, DigitOrder, false);
        mark.Transform().SetLocalPosition(SlotCenter(Stones + s));
        mark.Transform().SetLocalScale(Vec3::One());
        StartRoutine(FlipAway(RevealedMark(&mark)));
    }
}

}  // namespace Brimwell::View
