#pragma once
// Shown while the game is paused: resume, restart, settings and home. Not a dialog: the back key's
// resume belongs to the game flow, and the view root shows and hides it with the Paused state. It has
// no state of its own.
#include "core/Event.h"
#include "engine/core/Ref.h"
#include "view/screens/ScreenView.h"

namespace Brimwell::Engine {
class Button;
class RectNode;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class PausePopup final : public ScreenView {
public:
    Event<> SettingsRequested;

    Engine::Button* ResumeButton() const { return resume_.Get(); }
    Engine::Button* SettingsButton() const { return settings_.Get(); }
    Engine::RectNode* PanelNode() const { return panel_.Get(); }

protected:
    void Build() override;
    void OnShown() override;

private:
    Engine::Ref<Engine::RectNode> panel_;
    Engine::Ref<Engine::Button> resume_, settings_;
};

}  // namespace Brimwell::View
