/*
 * Builds a track button with a knob child and shows a state handed in from outside. Set records
 * the state, swaps the track picture and either starts a Slide routine or places the knob
 * directly. slide_ holds the running routine, so that a new Set can stop it before two slides move
 * the same knob; it is cleared when the slide ends or the switch is disabled.
 */
#include "view/kit/Switch.h"

#include "core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "view/kit/Ease.h"
#include "view/kit/Tween.h"
#include "view/kit/Ui.h"

namespace Brimwell::View {

Switch& Switch::Create(Engine::SceneObject* parent, SwitchArt art, Engine::Vec2 position, std::function<void()> onToggle) {
    Engine::Button& button = Ui::AddButton("Switch", parent, art.on, Ui::Center, position, std::move(onToggle));
    Switch& toggle = button.Object().Add<Switch>();
    toggle.button_ = button;
    toggle.track_ = button.Object().Get<Engine::UiImage>();
    Engine::UiImage& knob = Ui::AddImage("Knob", &button.Object(), art.knob, Ui::Center, KnobAt(true));
    toggle.knob_ = knob.Node();
    // Moved last, because the button and the knob above still read their pictures from art.
    toggle.art_ = std::move(art);
    return toggle;
}

void Switch::SetButton(Engine::Button* button) { button_ = button; }

void Switch::Set(bool on, bool animate) {
    isOn_ = on;
    if (Engine::UiImage* track = track_.Get()) track->sprite = on ? art_.on : art_.off;
    if (slide_) {
        StopRoutine(slide_);
        slide_ = {};
    }
    const Engine::Vec2 target = KnobAt(on);
    if (animate && IsActiveAndEnabled()) {
        const Engine::RoutineHandle handle = StartRoutine(Slide(target));
        // A slide that already finished inside its first advance is not remembered.
        if (IsRoutineRunning(handle)) slide_ = handle;
    } else if (Engine::RectNode* knob = knob_.Get()) {
        knob->SetAnchoredPosition(target);
    }
}

Engine::Routine Switch::Slide(Engine::Vec2 target) {
    Engine::RectNode* knob = knob_.Get();
    if (!knob) co_return;
    const Engine::Vec2 from = knob->AnchoredPosition();
    co_await Tween::Run(SlideSeconds, Ease::OutBack, [this, from, target](float value) {
        // The knob is looked up again on each step, since it may be gone by then. From x 40 to
        // -40, a value of 0.5 puts it at 0; a value above 1 carries it past the target for the
        // springy look.
        if (Engine::RectNode* k = knob_.Get()) k->SetAnchoredPosition(from + (target - from) * value);
    });
    slide_ = {};
}

void Switch::OnDisabled() {
    // A slide cut short makes no final step, so the knob is put here at the place isOn_ calls for.
    if (Engine::RectNode* knob = knob_.Get()) knob->SetAnchoredPosition(KnobAt(isOn_));
    slide_ = {};
}

}  // namespace Brimwell::View
