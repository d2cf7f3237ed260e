/*
 * Lays out the pause panel and turns its buttons into calls on the game flow. Resume, restart and
 * home go straight to the flow, while settings only raises SettingsRequested and leaves the
 * response to its handlers. Build fills panel_, which OnShown dereferences, so Build has to run
 * first.
 */
#include "view/screens/PausePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "game/GameServices.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Ui.h"

namespace Brimwell::View {

void PausePopup::Build() {
    const ArtCatalog& art = *Art();
    constexpr Engine::Vec2 size{760, 620};
    Ui::AddDimmer(&Object(), 0.55f);
    Engine::RectNode& panel = Ui::Place(Ui::Node("Panel", &Object()), Ui::Center, {0, -20}, size);
    panel_ = panel;
    Ui::AddImage("Background", &panel.Object(), art.popupPanel, Ui::Center, {0, 0}, size);
    resume_ = Ui::AddButton("Resume", &panel.Object(), art.playButton, Ui::Center, {0, 90}, [this] {
        // Services are looked up at each press, not captured; without them the press does nothing.
        if (Services()) Services()->Flow().Resume();
    });
    Ui::AddButton("Restart", &panel.Object(), art.restartButton, Ui::Center, {210, -150}, [this] {
        if (Services()) Services()->Flow().Restart();
    });
    settings_ = Ui::AddButton("Settings", &panel.Object(), art.settingsButton, Ui::Center, {0, -150},
                              [this] { SettingsRequested.Raise(); });
    Ui::AddButton("Home", &panel.Object(), art.homeButton, Ui::Center, {-210, -150}, [this] {
        if (Services()) Services()->Flow().ExitStage(Core::GameState::Home);
    });
}

void PausePopup::OnShown() { StartRoutine(PopIn(*panel_, 0)); }

}  // namespace Brimwell::View
