// The overlays of the temporary mechanics: ice counting down the moves until it thaws, a padlock in the
// key colour, and a bomb counting down to its explosion.
#include "view/board/BottleView.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteDrawer.h"
#include "view/art/ArtCatalog.h"
#include "view/board/Effects.h"
#include "view/kit/Ease.h"
#include "view/kit/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Brimwell::View {

using Engine::Color;
using Engine::Quat;
using Engine::SpriteDrawer;
using Engine::Vec3;

namespace {

// Shows ice, padlock and bomb by switching prebuilt parts and running one routine at a time for
// each mechanic. Removing a mechanic either hides its parts at once or starts a routine that ends
// by hiding them; without animation, or on an inactive component, they are hidden at once. A
// closing routine can be stopped halfway and leave parts faded, moved or scaled, so showing the
// mechanic again first resets what that routine changed. ShowIce, Shatter and AnimateFrost share
// iceAlpha_, which fades glow and flakes together with the ice.
constexpr Color ExplodedTint{1, 0.45f, 0.4f, 1};
constexpr Color BlastColor{1, 0.55f, 0.15f, 1};

void Switch(SpriteDrawer* part, bool on) { part->Object().SetActive(on); }

}  // namespace

// ---- ice

void BottleView::ShowIce(bool on) {
    Switch(frostGlow_, on);
    Switch(iceBadge_, on);
    Switch(cracks_, on);
    Switch(ice_, on);
    for (SpriteDrawer* digit : digits_) Switch(digit, on);
    for (SpriteDrawer* flake : flakes_) Switch(flake, on);
    if (!on) return;
    iceAlpha_ = 1;
    ice_->color = Color::White();
    ice_->Transform().SetLocalScale(Vec3::One());
    // A thaw cut short leaves the cracks grown; fresh ice starts at its own size.
    cracks_->Transform().SetLocalScale(Vec3::One());
}

// AnimateFrost multiplies this into the frost glow and the flakes on the next frame; cracks, badge
// and digits keep their own alpha.
void BottleView::SetIceAlpha(float alpha) {
    iceAlpha_ = alpha;
    ice_->color = {1, 1, 1, alpha};
}

void BottleView::SetFrozen(int movesLeft, int total, bool animate) {
    const int previous = FrozenShown;
    FrozenShown = movesLeft;
    if (total > 0) iceTotal_ = total;
    StopIn(iceRoutine_);
    if (movesLeft <= 0) {
        // Ice breaks only when it was showing a count before. A second call with 0 finds previous
        // at 0, so it ends a thaw under way and hides the ice at once.
        if (previous > 0 && animate && IsActiveAndEnabled()) StartIn(iceRoutine_, Shatter());
        else ShowIce(false);
        return;
    }
    ShowIce(true);
    // Opacity grows as moves run out: total 5 with 2 left gives 1 - 0.4 = 0.6. More moves left
    // than the total, or no known total, gives 0.
    const float crack =
        iceTotal_ > 0 ? std::clamp(1.0f - static_cast<float>(movesLeft) / static_cast<float>(iceTotal_), 0.0f, 1.0f) : 0.0f;
    cracks_->color = {1, 1, 1, crack};
    ShowCounter(movesLeft);
    if (animate && movesLeft != previous && IsActiveAndEnabled()) StartIn(iceRoutine_, BumpBadge());
}

void BottleView::SetDigits(std::span<SpriteDrawer* const> parts, int value, Vec3 origin, float single, float pair) {
    const std::string text = std::to_string(value);
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        SpriteDrawer& digit = *parts[static_cast<std::size_t>(i)];
        digit.Object().SetActive(i < n);
        if (i >= n) continue;
        // The value must not be negative: a minus sign would become digit -3. SetBomb clamps its
        // count for this, and SetFrozen comes here with counts above zero.
        digit.sprite = art_->Digit(text[static_cast<std::size_t>(i)] - '0');
        // Centres the row on the origin with digits 0.2 apart: one sits at 0, two at -0.1 and 0.1.
        digit.Transform().SetLocalPosition(origin + Vec3{static_cast<float>(1 - n) * 0.1f + 0.2f * static_cast<float>(i), 0.02f, 0});
        digit.Transform().SetLocalScale(Vec3::One() * (n == 1 ? single : pair));
    }
}

void BottleView::ShowCounter(int value) { SetDigits(digits_, value, iceBadge_->Transform().LocalPosition(), 1.0f, 0.8f); }

Engine::Routine BottleView::BumpBadge() {
    Engine::Transform& badge = iceBadge_->Transform();
    co_await Tween::Run(0.25f, Ease::Linear,
                        [&badge](float t) { badge.SetLocalScale(Vec3::One() * (1 + 0.3f * std::sin(Engine::Pi * t))); });
    badge.SetLocalScale(Vec3::One());
}

Engine::Routine BottleView::Shatter() {
    cracks_->color = Color::White();
    const float height = metrics_.Height(Capacity);
    Effects::Shatter(this, *art_, EffectParent(), visual_->Transform().LocalToWorld({0, height / 2, 0}), RootScale());
    Switch(iceBadge_, false);
    for (SpriteDrawer* digit : digits_) Switch(digit, false);
    co_await Tween::Run(0.3f, Ease::OutCubic, [this](float t) {
        // AnimateFrost keeps running while the ice is active and reads this, so glow and flakes
        // fade with the ice.
        iceAlpha_ = 1 - t;
        for (SpriteDrawer* part : {ice_, cracks_}) {
            part->color = {1, 1, 1, 1 - t};
            part->Transform().SetLocalScale(Vec3::One() * (1 + 0.08f * t));
        }
    });
    ShowIce(false);
    cracks_->Transform().SetLocalScale(Vec3::One());
}

void BottleView::AnimateFrost(float time) {
    const float index = static_cast<float>(Index());
    const Color frost = FrostColor;
    // The wave swings the factor between 0.6 and 1, so at full ice alpha the glow runs from 0.33
    // to 0.55; the index shifts the phase from bottle to bottle.
    frostGlow_->color = {frost.r, frost.g, frost.b,
                         std::clamp(iceAlpha_ * FrostGlowAlpha * (0.8f + 0.2f * std::sin(1.7f * time + index)), 0.0f, 1.0f)};
    const float width = metrics_.Width();
    const float height = metrics_.Height(Capacity);
    constexpr float n = static_cast<float>(Snowflakes);
    for (int i = 0; i < Snowflakes; ++i) {
        const float fi = static_cast<float>(i);
        // Share of the fall done, from 0 to 1. A round takes 2.8 for the first flake and 4.6 for
        // the last, with starts a fifth apart, so they don't drop in step.
        const float d = std::clamp(Engine::Frac(time / (2.8f + 0.45f * fi) + fi / n + 0.37f * index), 0.0f, 1.0f);
        SpriteDrawer& flake = *flakes_[static_cast<std::size_t>(i)];
        Engine::Transform& t = flake.Transform();
        t.SetLocalPosition({0.1f * std::sin(1.3f * fi + 2 * Engine::Pi * d) + (fi / (n - 1) - 0.5f) * width * 1.3f,
                            height + 0.35f - 0.75f * height * d, 0});
        t.SetLocalRotation(Quat::AboutZ(i % 2 == 0 ? 120 * d : -120 * d));
        t.SetLocalScale(Vec3::One() * (0.55f + 0.08f * static_cast<float>(i % 3)));
        // The sine is 0 at both ends of the fall, which hides the jump back to the top.
        flake.color = {1, 1, 1, std::sin(Engine::Pi * d) * iceAlpha_ * 0.9f};
    }
}

// ---- lock

void BottleView::SetLocked(bool locked, Color keyColor, bool animate) {
    const bool previous = LockedShown;
    LockedShown = locked;
    StopIn(lockRoutine_);
    lockBody_->color = keyColor;
    if (locked) {
        lockRoot_->SetActive(true);
        // An opening cut short leaves the node dropped and shrunk; a lock shown again is in its place.
        lockRoot_->Transform().SetLocalPosition(LockPlace());
        lockRoot_->Transform().SetLocalScale(Vec3::One() * 0.85f);
        lockShackle_->Transform().SetLocalPosition({0, 0.3f, 0});
        lockShackle_->Transform().SetLocalRotation(Quat::Identity());
        lockShackle_->color = Color::White();
        lockBody_->color = keyColor;
        return;
    }
    // A repeated unlock stops an opening under way and hides the lock, since previous is already
    // false.
    if (previous && animate && IsActiveAndEnabled()) StartIn(lockRoutine_, Open(keyColor));
    else lockRoot_->SetActive(false);
}

Engine::Routine BottleView::Open(Color keyColor) {
    Engine::Transform& shackle = lockShackle_->Transform();
    co_await Tween::Run(0.18f, Ease::OutBack, [&shackle](float t) {
        shackle.SetLocalPosition({0.06f * t, 0.3f + 0.16f * t, 0});
        shackle.SetLocalRotation(Quat::AboutZ(-28 * t));
    });
    Effects::Burst(this, *art_, EffectParent(), lockRoot_->Transform().Position(), keyColor, RootScale() * 0.8f);
    Engine::Transform& node = lockRoot_->Transform();
    const Vec3 start = node.LocalPosition();
    co_await Tween::Run(0.4f, Ease::Linear, [this, &node, start, keyColor](float t) {
        node.SetLocalPosition(start + Vec3{0, -0.6f * t * t, 0});
        node.SetLocalScale(Vec3::One() * (0.85f * (1 - 0.3f * t)));
        lockShackle_->color = {1, 1, 1, 1 - t};
        lockBody_->color = {keyColor.r, keyColor.g, keyColor.b, 1 - t};
    });
    // Position alone is restored here; scale, colours and shackle wait for SetLocked to show the
    // lock again.
    node.SetLocalPosition(start);
    lockRoot_->SetActive(false);
}

// ---- bomb

void BottleView::SetBomb(bool pending, int movesLeft, bool animate) {
    if (!pending) {
        const bool shown = bombRoot_->IsActiveSelf();
        BombShown = 0;
        BombExplodedShown = false;
        // A fling under way is left to finish when the call is repeated.
        if (!shown || Running(bombRoutine_)) return;
        if (animate && IsActiveAndEnabled()) StartIn(bombRoutine_, FlingBomb());
        else bombRoot_->SetActive(false);
        return;
    }
    // Stopped before the resets, or the old routine would overwrite them on its next step.
    StopIn(bombRoutine_);
    bombRoot_->SetActive(true);
    Engine::Transform& node = bombRoot_->Transform();
    // A fling cut short leaves the node aside and faded; a bomb shown again is whole and in its place.
    node.SetLocalPosition(BombPlace());
    node.SetLocalRotation(Quat::Identity());
    node.SetLocalScale(Vec3::One() * BombScale);
    bombBody_->color = Color::White();
    for (SpriteDrawer* digit : bombDigits_) digit->color = Color::White();
    bombSpark_->color = SparkColor;
    BombShown = movesLeft;
    // A pending bomb with no moves left is the exploded one: it shows 0 without a spark, takes the
    // tint below and gets no idle animation.
    BombExplodedShown = movesLeft <= 0;
    Switch(bombSpark_, movesLeft > 0);
    SetDigits(bombDigits_, std::max(movesLeft, 0), {0, 0, 0}, 1.2f, 1.0f);
    if (BombExplodedShown) bombBody_->color = ExplodedTint;
}

// Plays the burst and the swell but does not mark the bomb as exploded. SetBomb with a pending
// bomb stops the bomb's routine, so calling it after this cuts the swell short.
void BottleView::Explode() {
    if (!IsActiveAndEnabled() || !bombRoot_->IsActiveSelf()) return;
    Effects::Burst(this, *art_, EffectParent(), bombRoot_->Transform().Position(), BlastColor, RootScale() * 1.4f);
    StartIn(bombRoutine_, Blast());
}

Engine::Routine BottleView::Blast() {
    Engine::Transform& node = bombRoot_->Transform();
    co_await Tween::Run(0.35f, Ease::OutCubic,
                        [&node](float t) { node.SetLocalScale(Vec3::One() * (BombScale * (1 + 0.35f * std::sin(Engine::Pi * t)))); });
    node.SetLocalScale(Vec3::One() * BombScale);
}

Engine::Routine BottleView::FlingBomb() {
    Engine::Transform& node = bombRoot_->Transform();
    const Vec3 start = node.LocalPosition();
    const float side = Index() % 2 != 0 ? -1.0f : 1.0f;
    Effects::Burst(this, *art_, EffectParent(), node.Position(), Color::White(), RootScale());
    co_await Tween::Run(0.55f, Ease::OutCubic, [this, &node, start, side](float t) {
        // The height follows 0.9t - 0.6t x t: highest at t = 0.75 with 0.3375, ending at 0.3. Even
        // indexes fly towards positive x, odd ones the other way.
        node.SetLocalPosition({start.x + 0.9f * side * t, start.y + 0.9f * t - 0.6f * t * t, start.z});
        node.SetLocalRotation(Quat::AboutZ(-200 * side * t));
        bombBody_->color = {1, 1, 1, 1 - t};
        for (SpriteDrawer* digit : bombDigits_) digit->color = {1, 1, 1, 1 - t};
        bombSpark_->color = {SparkColor.r, SparkColor.g, SparkColor.b, 1 - t};
    });
    bombRoot_->SetActive(false);
    node.SetLocalPosition(start);
    node.SetLocalRotation(Quat::Identity());
    bombBody_->color = Color::White();
    for (SpriteDrawer* digit : bombDigits_) digit->color = Color::White();
    bombSpark_->color = SparkColor;
}

void BottleView::AnimateBombIdle(float time) {
    Engine::Transform& spark = bombSpark_->Transform();
    spark.SetLocalScale(Vec3::One() * (0.5f + 0.25f * std::sin(23 * time) + 0.12f * std::sin(37 * time + static_cast<float>(Index()))));
    spark.SetLocalRotation(Quat::AboutZ(240 * time));
    // In the last three moves the bomb throbs up to 7 percent larger, from 0.78 to about 0.83.
    const bool last = BombShown >= 1 && BombShown <= 3;
    bombRoot_->Transform().SetLocalScale(Vec3::One() * (last ? BombScale * (1 + 0.07f * std::abs(std::sin(6 * time))) : BombScale));
}

}  // namespace Brimwell::View
