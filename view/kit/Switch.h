#pragma once
// The on/off control of the settings page: a pill-shaped track that shows toggleOn or toggleOff and a
// knob that slides between two places with a short springy motion. The interface reads right to left,
// so the knob stands on the left when the switch is on.
//
// A tap never changes the state: it only calls the action given at creation (and gets the kit's
// pressed look); the owner decides and shows the new state with Set. A new switch looks "on" while
// IsOn is still false, so its owner calls Set right after Create.
//
// The caller hands over the three pictures, which the switch keeps. Disabling it (hiding its page)
// snaps the knob to its resting place.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>

namespace Brimwell::Engine {
class Button;
class RectNode;
class SceneObject;
class Sprite;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

struct SwitchArt {
    std::shared_ptr<Engine::Sprite> on;    // the track when on
    std::shared_ptr<Engine::Sprite> off;   // the track when off
    std::shared_ptr<Engine::Sprite> knob;
};

class Switch : public Engine::Component {
public:
    static constexpr float Travel = 40.0f;
    static constexpr float SlideSeconds = 0.18f;

    // A centre-anchored "Switch" button (track art.on, at its native size, clicks call onToggle) with a
    // "Knob" image (art.knob) at the "on" place.
    static Switch& Create(Engine::SceneObject* parent, SwitchArt art, Engine::Vec2 position, std::function<void()> onToggle);
    // The knob's anchored position relative to the track's centre: (-40, 2) on, (40, 2) off.
    static constexpr Engine::Vec2 KnobAt(bool on) { return {on ? -Travel : Travel, 2.0f}; }

    // Shows the state: the track at once, the knob sliding from wherever it is (when animate and the
    // switch is active and enabled) or jumping there. A slide in progress is stopped where it is.
    void Set(bool on, bool animate);

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { isOn_ = on; }
    Engine::Button* Button() const { return button_.Get(); }
    void SetButton(Engine::Button* button);
    Engine::RectNode* Knob() const { return knob_.Get(); }
    bool IsSliding() const { return static_cast<bool>(slide_); }

protected:
    void OnDisabled() override;

private:
    Engine::Routine Slide(Engine::Vec2 target);

    SwitchArt art_;
    Engine::Ref<Engine::UiImage> track_;
    Engine::Ref<Engine::RectNode> knob_;
    Engine::Ref<Engine::Button> button_;
    Engine::RoutineHandle slide_;
    bool isOn_ = false;
};

}  // namespace Brimwell::View
