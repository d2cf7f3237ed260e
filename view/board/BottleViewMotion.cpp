// The bottle's motion: lift, easing "Visual" to a pose, the shake of a refused pour, the hint's hop, the
// completion glow with its celebration, the pour stream and the group order while pouring.
#include "view/board/BottleView.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SortGroup.h"
#include "engine/render/SpriteDrawer.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Ease.h"
#include "view/kit/Tween.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::View {

using Engine::Quat;
using Engine::Vec3;

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

Vec3 BottleView::RestPose() const { return {0, Lifted ? LiftHeight : 0.0f, 0}; }

// Lifted is stored first because RestPose reads it. The animated path eases position and rotation
// only; the immediate path also resets the scale.
void BottleView::SetLifted(bool lifted, bool animate) {
    Lifted = lifted;
    const Vec3 rest = RestPose();
    if (animate) {
        MoveVisual(rest, Quat::Identity(), 0.12f, Ease::OutCubic);
        return;
    }
    // A motion still running would write its own pose over this one on its next step.
    StopMotion();
    Engine::Transform& t = visual_->Transform();
    t.SetLocalPosition(rest);
    t.SetLocalRotation(Quat::Identity());
    t.SetLocalScale(Vec3::One());
}

void BottleView::MoveVisual(Vec3 position, Quat rotation, float duration, EaseFunction ease) {
    StartIn(motion_, MoveRoutine(position, rotation, duration, std::move(ease)));
}

// The start pose is read inside the routine, so the move sets out from wherever the visual stands
// then. At v = 1.1 it is a tenth of the way past the target.
Engine::Routine BottleView::MoveRoutine(Vec3 position, Quat rotation, float duration, EaseFunction ease) {
    Engine::Transform& t = visual_->Transform();
    const Vec3 p0 = t.LocalPosition();
    const Quat r0 = t.LocalRotation();
    // Unclamped both ways: an overshooting ease overshoots the pose.
    co_await Tween::Run(duration, std::move(ease), [&t, p0, r0, position, rotation](float v) {
        t.SetLocalPosition(p0 + (position - p0) * v);
        t.SetLocalRotation(Quat::Slerp(r0, rotation, v));
    });
}

void BottleView::StopMotion() { StopIn(motion_); }

void BottleView::Shake() { StartIn(motion_, ShakeRoutine()); }

Engine::Routine BottleView::ShakeRoutine() {
    const Vec3 rest = RestPose();
    Engine::Transform& t = visual_->Transform();
    co_await Tween::Run(0.32f, Ease::Linear, [&t, rest](float v) {
        // Three full sideways swings that fade to nothing: at v = 0.25 the sine is -1 and the
        // offset -0.0525. The offset is added to the rest pose, so a lifted bottle shakes at its
        // lifted height.
        t.SetLocalPosition(rest + Vec3{(1 - v) * 0.07f * std::sin(6 * Engine::Pi * v), 0, 0});
    });
    t.SetLocalPosition(rest);
}

void BottleView::Hop() { StartIn(motion_, HopRoutine()); }

Engine::Routine BottleView::HopRoutine() {
    const Vec3 rest = RestPose();
    Engine::Transform& t = visual_->Transform();
    // Two half-sine arcs of 0.34 s, each peaking 0.28 above rest at v = 0.5.
    for (int hop = 0; hop < 2; ++hop)
        co_await Tween::Run(0.34f, Ease::Linear,
                            [&t, rest](float v) { t.SetLocalPosition(rest + Vec3{0, 0.28f * std::sin(Engine::Pi * v), 0}); });
    t.SetLocalPosition(rest);
}

void BottleView::SetGlowAlpha(float alpha) { glow_->color = {glowColor_.r, glowColor_.g, glowColor_.b, alpha}; }

void BottleView::SetComplete(bool complete, bool celebrate, Engine::Color color) {
    // A celebration cut short can leave the flash part way, so it is stopped before the flash is
    // cleared.
    StopIn(celebration_);
    liquid_->SetFlash(0);
    glowColor_ = color;
    glow_->Object().SetActive(complete);
    if (!complete) return;
    if (celebrate) {
        // Motion and celebration both write the visual's position, so only one may run. Celebrate
        // sets the glow's alpha itself.
        StopIn(motion_);
        StartIn(celebration_, Celebrate());
    } else {
        SetGlowAlpha(GlowAlpha);
    }
}

// Each stage starts from the values the one before reaches at v = 1: height scale goes 1, 0.88,
// 1.1, 1 and flash 0, 0.55, 0.15, 0. Change an end value together with the next stage's start, or
// the bottle jumps.
Engine::Routine BottleView::Celebrate() {
    Engine::Transform& t = visual_->Transform();
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(Quat::Identity());
    // Squash.
    co_await Tween::Run(0.1f, Ease::OutCubic, [this, &t](float v) {
        t.SetLocalScale({1 + 0.1f * v, 1 - 0.12f * v, 1});
        liquid_->SetFlash(Clamp01(0.55f * v));
        SetGlowAlpha(Clamp01(0.8f * v));
    });
    // Stretch and rise.
    co_await Tween::Run(0.22f, Ease::OutCubic, [this, &t](float v) {
        t.SetLocalScale({1.1f - 0.16f * v, 0.88f + 0.22f * v, 1});
        t.SetLocalPosition({0, 0.22f * std::sin(Engine::Pi * v / 2), 0});
        liquid_->SetFlash(Clamp01(0.55f - 0.4f * Clamp01(v)));
    });
    // Settle, overshooting with the ease.
    co_await Tween::Run(0.34f, Ease::OutBack, [this, &t](float v) {
        t.SetLocalScale({0.94f + 0.06f * v, 1.1f - 0.1f * v, 1});
        t.SetLocalPosition({0, 0.22f * (1 - v), 0});
        liquid_->SetFlash(Clamp01(0.15f - 0.15f * Clamp01(v)));
        SetGlowAlpha(Clamp01(0.8f - 0.3f * Clamp01(v)));
    });
    t.SetLocalScale(Vec3::One());
    t.SetLocalPosition({0, 0, 0});
    liquid_->SetFlash(0);
}

void BottleView::PulseGlow(float time) {
    // Alpha swings between 0.3 and 0.5, with each index one radian out of step with the next.
    SetGlowAlpha(Clamp01(0.5f * (0.8f + 0.2f * std::sin(2.4f * time + static_cast<float>(Index())))));
}

void BottleView::SetStream(bool visible, std::int32_t color, float x, float fromY, float toY, float widthScale) {
    // A stream of zero or negative length is hidden, and its colour is then not looked up.
    const bool on = visible && fromY > toY;
    stream_->Object().SetActive(on);
    if (!on) return;
    stream_->color = art_->Liquid(color);
    stream_->Transform().SetLocalPosition({x, toY, 0});
    stream_->size = {StreamWidth * widthScale, fromY - toY};
}

void BottleView::SetOnTop(bool onTop) { sorting_->order = onTop ? OnTopOrder : 0; }

}  // namespace Brimwell::View
