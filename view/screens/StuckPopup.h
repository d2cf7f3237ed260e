#pragma once
// Shown when the stage has failed: offers undo, restart and either an extra bottle (no productive move
// left) or extra moves (the move limit used up or a bomb gone off). The assist buttons act through the
// HUD, which owns the assist logic and the offer popup and wobbles the button passed to it on a
// refusal. Not a dialog: no back-navigator entry, no close button, no dimmer that reacts to taps.
// Every showing re-reads the play, so the variant always matches the current stage.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "view/screens/ScreenView.h"

#include <string>

namespace Brimwell::Engine {
class Button;
class Label;
class RectNode;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class HudScreen;

class StuckPopup final : public ScreenView {
public:
    static constexpr Engine::Color BadgeInk{0.4784f, 0.0549f, 0.0314f, 1.0f};

    void Connect(HudScreen* owner) noexcept { hud_ = owner; }

    Engine::Button* UndoButton() const { return undo_.Get(); }
    Engine::Button* RestartButton() const { return restart_.Get(); }
    Engine::Button* AddBottleButton() const { return addBottle_.Get(); }
    Engine::Button* MovesButton() const { return moves_.Get(); }
    Engine::RectNode* PanelNode() const { return panel_.Get(); }
    std::string MovesCountText() const;

protected:
    void Build() override;
    void OnShown() override;

private:
    HudScreen* hud_ = nullptr;
    Engine::Ref<Engine::RectNode> panel_;
    Engine::Ref<Engine::Label> movesCount_;
    Engine::Ref<Engine::Button> undo_, restart_, addBottle_, moves_;
};

}  // namespace Brimwell::View
