#pragma once
// The pressed look of every kit button: while the pointer holds it, the button shrinks to 0.92 of its
// rest scale; release, dragging off it, disabling it or Release() put it back at once. The rest scale
// is read again at each fresh press, so an animation that changes the scale between presses is kept;
// one that changes it while pressed is overwritten on release.
//
// Lives on the button's object and changes only that object's local scale. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace Brimwell::View {

class PressFeedback : public Engine::Component,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerExitHandler {
public:
    static constexpr float PressedScale = 0.92f;

    bool IsPressed() const { return pressed_; }
    Engine::Vec3 Rest() const { return rest_; }
    // Back to the rest scale when pressed; nothing otherwise.
    void Release();

    void OnPointerDown(const Engine::PointerEvent& event) override;
    void OnPointerUp(const Engine::PointerEvent& event) override;
    void OnPointerExit(const Engine::PointerEvent& event) override;

protected:
    void OnStart() override;
    void OnDisabled() override;

private:
    Engine::Vec3 rest_ = Engine::Vec3::One();
    bool pressed_ = false;
};

}  // namespace Brimwell::View
