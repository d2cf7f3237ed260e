#pragma once
// Asks before the game is quit with the back key on the home screen. Registered with the back
// navigator under "exit_confirmation" while shown, so the back key closes it first. Quit saves unsaved
// player data, then ends the application (or calls QuitOverride when one is set).
#include "engine/core/Ref.h"
#include "view/screens/ScreenView.h"

#include <functional>

namespace Brimwell::Engine {
class Button;
class RectNode;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class ExitPopup final : public ScreenView {
public:
    static constexpr const char* DialogId = "exit_confirmation";

    std::function<void()> QuitOverride;

    void Show();
    void Close();
    void Quit();

    Engine::Button* StayButton() const { return stay_.Get(); }
    Engine::Button* ExitButton() const { return exit_.Get(); }
    Engine::RectNode* PanelNode() const { return panel_.Get(); }

protected:
    void Build() override;
    void OnShown() override;

private:
    Engine::Ref<Engine::RectNode> panel_;
    Engine::Ref<Engine::Button> stay_, exit_;
};

}  // namespace Brimwell::View
