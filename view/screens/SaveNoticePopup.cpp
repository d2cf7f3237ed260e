/*
 * Keeps a dialog about failing saves in step with the player data store. Build subscribes to the
 * store's events: a failure opens the notice or refreshes its text, and a working save or reload
 * closes it. Two flags steer this: putAway_ holds back reopening after the player's close, and
 * closingItself_ marks closes made by the code.
 */
#include "view/screens/SaveNoticePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/save/PlayerDataStore.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/Ui.h"
#include "view/screens/HudScreen.h"

namespace Brimwell::View {

namespace {

constexpr int TitleSize = 64;
constexpr int MessageSize = 48;
constexpr float TextWidth = 900;
constexpr Engine::Vec2 RetrySize{520, 140};
constexpr float RetryY = -250;
constexpr Engine::Color RetryOutline{0.1216f, 0.3529f, 0.0314f, 1.0f};

}  // namespace

void SaveNoticePopup::Build() {
    const ArtCatalog& art = *Art();
    Engine::RectNode& panel = BuildPanel(Size, 0, nullptr);
    Ui::AddPersian("Title", &panel.Object(), art.font, TitleSize, Ui::Ink, Ui::Center, {0, 270}, {TextWidth - 160, 100}, Title,
                   Engine::TextAnchor::MiddleCenter);
    message_ = Ui::AddPersian("Message", &panel.Object(), art.font, MessageSize, Ui::Ink, Ui::Center, {0, 40}, {TextWidth, 250},
                              CannotWrite, Engine::TextAnchor::MiddleCenter, 0, std::nullopt, false, true);
    Engine::Button& retry = Ui::AddButton("Retry", &panel.Object(), art.pillGreen, Ui::Center, {0, RetryY}, [this] { RetryNow(); },
                                          RetrySize);
    retry_ = retry;
    Ui::AddPersian("Word", &retry.Object(), art.font, MessageSize, Engine::Color::White(), Ui::Center, {0, 6},
                   {RetrySize.x - 60, RetrySize.y - 30}, Retry, Engine::TextAnchor::MiddleCenter, -1, RetryOutline, true);

    Save::PlayerDataStore& store = Services()->Store();
    failed_ = store.SaveFailed.Add([this] { OnSaveFailed(); });
    saved_ = store.Saved.Add([this] { OnSaveWorks(); });
    reloaded_ = store.Reloaded.Add([this] { OnSaveWorks(); });
    subscribed_ = true;
}

// subscribed_ is false until the end of Build, so a popup destroyed before that removes nothing;
// clearing it makes a second call return early.
void SaveNoticePopup::OnDestroyed() {
    if (!subscribed_ || !Services()) return;
    subscribed_ = false;
    Save::PlayerDataStore& store = Services()->Store();
    store.SaveFailed.Remove(failed_);
    store.Saved.Remove(saved_);
    store.Reloaded.Remove(reloaded_);
    // The navigator outlives the screens; its entry would call back into a popup that is gone.
    if (IsShown()) Services()->Back().RemoveDialog(Id);
}

// A failed load takes precedence over a failed write; only then does the backup decide between the
// two reading messages.
std::string_view SaveNoticePopup::Message() const {
    const Save::PlayerDataStore& store = Services()->Store();
    if (!store.LoadFailed()) return CannotWrite;
    return store.PlaysOnBackup() ? CannotReadUsingLast : CannotRead;
}

std::string SaveNoticePopup::MessageText() const {
    const PersianLabel* label = message_.Get();
    return label ? label->Value() : std::string();
}

void SaveNoticePopup::ShowIfFailing() {
    if (putAway_ || !Services()->Store().SaveFailing()) return;
    // The text is set before opening because the reason may have changed since the notice was last
    // shown.
    if (PersianLabel* label = message_.Get()) label->Set(Message());
    Open();
}

void SaveNoticePopup::RetryNow() {
    if (Services()->Flow().RetrySave()) {
        // The store's Saved or Reloaded has closed the notice already; a retry that found nothing
        // failing closes it here.
        closingItself_ = true;
        Close();
        closingItself_ = false;
        return;
    }
    // Still failing, perhaps for another reason now (the save reads again but cannot be written).
    if (PersianLabel* label = message_.Get()) label->Set(Message());
    // RetryNow is public and may be called while the popup is inactive, so the wobble starts only
    // on an active one.
    if (Engine::Button* retry = retry_.Get(); retry && IsActiveAndEnabled()) {
        StartRoutine(HudScreen::Wobble(retry->Transform(), HudScreen::WobbleDegrees));
    }
}

void SaveNoticePopup::OnShown() {
    // A wobble cut short by a close can leave the button tilted, so each showing starts upright.
    if (Engine::Button* retry = retry_.Get()) retry->Transform().SetLocalRotation(Engine::Quat::Identity());
    DialogView::OnShown();
}

void SaveNoticePopup::OnClosed() {
    // Relies on Close reaching this while closingItself_ is still set; a later call would count as
    // the player's close.
    if (!closingItself_) putAway_ = true;
}

void SaveNoticePopup::OnSaveFailed() {
    if (IsShown()) {
        if (PersianLabel* label = message_.Get()) label->Set(Message());
        return;
    }
    ShowIfFailing();
}

void SaveNoticePopup::OnSaveWorks() {
    // Cleared even when the notice is hidden. After fail, player's close, fail, the notice stays
    // away; one successful save later, the next failure opens it again.
    putAway_ = false;
    closingItself_ = true;
    Close();
    closingItself_ = false;
}

}  // namespace Brimwell::View
