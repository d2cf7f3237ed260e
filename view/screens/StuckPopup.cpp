/*
 * Builds a panel with undo, restart and two assist buttons that share one slot, then chooses
 * between those two at each showing. Restart goes straight to the flow, while the other buttons
 * call the connected HUD and do nothing until Connect has supplied one. OnShown reads the session
 * and the assistance settings before starting the panel's pop-in.
 */
#include "view/screens/StuckPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/session/PuzzleSession.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/Ui.h"
#include "view/screens/HudScreen.h"

namespace Brimwell::View {

namespace {
constexpr Engine::Vec2 PanelSize{860, 600};
constexpr float ButtonsY = -80;
}  // namespace

void StuckPopup::Build() {
    const ArtCatalog& art = *Art();
    Ui::AddDimmer(&Object(), 0.5f);
    Engine::RectNode& panel = Ui::Place(Ui::Node("Panel", &Object()), Ui::Center, {0, -40}, PanelSize);
    panel_ = panel;
    Ui::AddImage("Background", &panel.Object(), art.popupPanel, Ui::Center, {0, 0}, PanelSize);
    Ui::AddImage("Title", &panel.Object(), art.stuckTitle, Ui::Center, {0, 180}, Ui::NativeSize(art.stuckTitle) * 1.3f);
    // The button passes itself along so that the HUD knows which one to wobble.
    undo_ = Ui::AddButton("Undo", &panel.Object(), art.undoButton, Ui::Center, {230, ButtonsY}, [this] {
        if (hud_) hud_->Undo(undo_.Get());
    });
    restart_ = Ui::AddButton("Restart", &panel.Object(), art.restartButton, Ui::Center, {0, ButtonsY}, [this] {
        if (Services()) Services()->Flow().Restart();
    });
    addBottle_ = Ui::AddButton("AddBottle", &panel.Object(), art.addBottleButton, Ui::Center, {-230, ButtonsY}, [this] {
        if (hud_) hud_->AddBottle(addBottle_.Get());
    });
    // Takes the same place as the extra-bottle button; OnShown keeps exactly one of the two
    // active.
    moves_ = Ui::AddButton("Moves", &panel.Object(), art.movesButton, Ui::Center, {-230, ButtonsY}, [this] {
        if (hud_) hud_->BuyMoves(moves_.Get());
    });
    // Being a child of the moves button, the badge and its count hide along with it.
    Engine::UiImage& badge = Ui::AddImage("Badge", &moves_->Object(), art.countBadge, Ui::TopRight, {-24, -30});
    movesCount_ = Ui::AddLabel("Count", &badge.Object(), art.font, 32, Engine::Color::White(), Ui::Center, {0, 5}, {90, 60},
                               Engine::TextAnchor::MiddleCenter, 1.4f, BadgeInk, false);
}

void StuckPopup::OnShown() {
    // A wobble cut short by hiding the popup could leave a button tilted, so all are straightened
    // first.
    for (Engine::Button* button : {undo_.Get(), restart_.Get(), addBottle_.Get(), moves_.Get()}) {
        if (button) button->Transform().SetLocalRotation(Engine::Quat::Identity());
    }
    const auto& session = Services()->Flow().Session();
    // Without a session this is false, and the extra bottle is offered.
    const bool outOfMoves = session && session->IsOutOfMoves();
    addBottle_->Object().SetActive(!outOfMoves);
    moves_->Object().SetActive(outOfMoves);
    // Read at each showing, so the badge follows the configured count: 5 appears as a plus sign
    // and a Persian five.
    movesCount_->text = "+" + PersianNumbers::Format(Services()->Assistance().Config().extraMovesCount);
    StartRoutine(PopIn(*panel_, 0));
}

std::string StuckPopup::MovesCountText() const { return movesCount_ ? movesCount_->text : std::string(); }

}  // namespace Brimwell::View
