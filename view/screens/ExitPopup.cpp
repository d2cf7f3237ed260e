/*
 * Shows a confirmation panel over a dimmed screen and ends the application when the player agrees.
 * Show registers a back entry before the popup appears, and Close takes it out again; the stay
 * button and a tap on the dimmer lead to Close, the exit button to Quit. Quit closes first, then
 * saves, then leaves, in that order.
 */
#include "view/screens/ExitPopup.h"

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Ui.h"

namespace Brimwell::View {

void ExitPopup::Build() {
    const ArtCatalog& art = *Art();
    constexpr Engine::Vec2 size{820, 640};
    Engine::UiImage& dimmer = Ui::AddDimmer(&Object(), 0.55f);
    dimmer.Object().Add<Engine::Button>().onClick.Add([this] { Close(); });
    // Low enough that the title, in the logo's face, stands well clear of the dimmed logo and stage line
    // above it and reads as the popup's own.
    Engine::RectNode& panel = Ui::Place(Ui::Node("Panel", &Object()), Ui::Center, {0, -290}, size);
    panel_ = panel;
    Ui::AddImage("Background", &panel.Object(), art.popupPanel, Ui::Center, {0, 0}, size, true);
    // With a panel 640 high the top edge is at 320, so the title at 300 straddles it.
    Ui::AddImage("Title", &panel.Object(), art.exitTitle, Ui::Center, {0, 300});
    stay_ = Ui::AddButton("Stay", &panel.Object(), art.stayButton, Ui::Center, {0, 90}, [this] { Close(); });
    exit_ = Ui::AddButton("Exit", &panel.Object(), art.exitButton, Ui::Center, {0, -140}, [this] { Quit(); });
}

void ExitPopup::Show() {
    // The back key's action just hides the popup, since the navigator has already dropped the
    // entry by then. Calling Show while shown registers nothing twice.
    if (!IsShown()) Services()->Back().PushDialog(DialogId, [this] { SetVisible(false); });
    SetVisible(true);
}

void ExitPopup::Close() {
    if (!IsShown()) return;
    Services()->Back().RemoveDialog(DialogId);
    SetVisible(false);
}

void ExitPopup::Quit() {
    Close();
    // Saved before quitting, as no later step here would write the changes. Data that is not dirty
    // costs no write.
    if (Services() && Services()->Store().IsDirty()) Services()->Store().SaveNow();
    if (QuitOverride) {
        QuitOverride();
    } else {
        Engine::Application::Quit();
    }
}

void ExitPopup::OnShown() { StartRoutine(PopIn(*panel_, 0)); }

}  // namespace Brimwell::View
