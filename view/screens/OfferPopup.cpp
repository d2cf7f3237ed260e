/*
 * Shows one reusable payment dialog that Show refits for each assist. Show stores the opener's
 * query and callback and advances the ticket; a tap then goes through Choose to the callback, and
 * Report brings the outcome back. While an outcome is awaited, waiting_ blocks a second choice.
 * Failures that can be retried leave the popup open, and other outcomes close it.
 */
#include "view/screens/OfferPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/Ui.h"
#include "view/screens/HudScreen.h"

namespace Brimwell::View {

using Economy::AssistPayment;
using Economy::AssistStatus;
using Economy::AssistType;

namespace {

constexpr Engine::Color PriceOutline{0.1216f, 0.3529f, 0.0314f, 1.0f};
// Shared by the panel node and its background so that the two always match.
constexpr Engine::Vec2 PanelSize{820, 860};

}  // namespace

// The undo sprites are only a starting look, replaced by Show. The icon's size, however, is fixed
// here at 1.25 times the undo button's.
void OfferPopup::Build() {
    const ArtCatalog& art = *Art();
    Engine::UiImage& dimmer = Ui::AddDimmer(&Object(), 0.55f);
    // A tap on the dimmed area cancels, just like the close button.
    dimmer.Object().Add<Engine::Button>().onClick.Add([this] { Close(); });

    Engine::RectNode& panel = Ui::Place(Ui::Node("Panel", &Object()), Ui::Center, {0, -30}, PanelSize);
    panel_ = panel;
    Ui::AddImage("Background", &panel.Object(), art.popupPanel, Ui::Center, {0, 0}, PanelSize, true);
    title_ = Ui::AddImage("Title", &panel.Object(), art.undoTitle, Ui::Center, {0, 410});
    icon_ = Ui::AddImage("Icon", &panel.Object(), art.undoButton, Ui::Center, {0, 200}, Ui::NativeSize(art.undoButton) * 1.25f);

    Engine::Button& coins = Ui::AddButton("Coins", &panel.Object(), art.coinsButton, Ui::Center, {0, CoinsY}, [this] { OnCoins(); });
    coins_ = coins;
    price_ = Ui::AddLabel("Price", &coins.Object(), art.font, 76, Engine::Color::White(), Ui::Center, {-52, 14}, {260, 120},
                          Engine::TextAnchor::MiddleCenter, 3, PriceOutline, true);
    ad_ = Ui::AddButton("Ad", &panel.Object(), art.adButton, Ui::Center, {0, -270}, [this] { Choose(AssistPayment::RewardedAd); });
    close_ = Ui::AddButton("Close", &panel.Object(), art.closeButton, Ui::Center, {372, 392}, [this] { Close(); });
}

// May be called while already shown: the new query, callback and ticket replace the old ones, and
// the dialog entry is not pushed twice.
void OfferPopup::Show(AssistType type, Query currentOffer, ChooseFunction onChoose) {
    type_ = type;
    query_ = std::move(currentOffer);
    choose_ = std::move(onChoose);
    waiting_ = false;
    ++ticket_;
    const ArtCatalog& art = *Art();
    std::shared_ptr<Engine::Sprite> title = art.undoTitle, icon = art.undoButton;
    switch (type) {
    case AssistType::Hint: title = art.hintTitle; icon = art.hintButton; break;
    case AssistType::ExtraBottle: title = art.bottleTitle; icon = art.addBottleButton; break;
    case AssistType::ExtraMoves: title = art.movesTitle; icon = art.movesButton; break;
    // Undo keeps the sprites chosen above.
    default: break;
    }
    title_->sprite = title;
    title_->Node().SetSize(Ui::NativeSize(title));
    icon_->sprite = icon;  // the icon keeps its built size
    Refresh();
    // A wobble cut off by hiding could have left either button tilted.
    coins_->Transform().SetLocalRotation(Engine::Quat::Identity());
    ad_->Transform().SetLocalRotation(Engine::Quat::Identity());
    // Must come before SetVisible, since IsShown tells whether an entry is already registered.
    if (!IsShown()) Services()->Back().PushDialog(DialogId, [this] { BackClose(); });
    SetVisible(true);
}

// Asks the query anew, so price, affordability and advertisement state are current. Without an
// advertisement the coins button moves from -40 down to -150, towards the space left by the hidden
// button at -270.
void OfferPopup::Refresh() {
    if (!query_) return;
    offer_ = query_();
    price_->text = PersianNumbers::Format(offer_.CoinCost);
    if (auto* image = coins_->Object().Get<Engine::UiImage>()) {
        image->color = offer_.CanAffordCoins ? Engine::Color::White() : Unaffordable;
    }
    ad_->Object().SetActive(offer_.AdAvailable);
    coins_->Object().Get<Engine::RectNode>()->SetAnchoredPosition({0, offer_.AdAvailable ? CoinsY : CoinsAloneY});
}

// waiting_ is set before the callback runs, because the outcome may arrive inside that call and
// Report must be able to clear it.
void OfferPopup::Choose(AssistPayment payment) {
    if (waiting_ || !choose_) return;
    waiting_ = true;
    // The callback may close this popup (which drops choose_) or open it anew: call a copy.
    const ChooseFunction choose = choose_;
    choose(payment, ticket_);
}

// The balance may have changed since the offer was drawn, so it is read again before deciding. Too
// few coins never reach Choose; the button shakes and CoinsShort lets the HUD flash its pill.
void OfferPopup::OnCoins() {
    Refresh();
    if (offer_.CanAffordCoins) {
        Choose(AssistPayment::Coins);
        return;
    }
    Shake(coins_.Get());
    CoinsShort.Raise();
}

void OfferPopup::Report(AssistStatus status) { Report(status, ticket_); }

// If showing 4 is replaced by showing 5, a late report with ticket 4 changes nothing, not even
// waiting_. For the current ticket, waiting_ is cleared first and choose_ is kept on a coin or
// advertisement failure, so the player can choose again.
void OfferPopup::Report(AssistStatus status, Ticket ticket) {
    if (ticket != ticket_) return;
    waiting_ = false;
    switch (status) {
    case AssistStatus::InsufficientCoins:
        Shake(coins_.Get());
        CoinsShort.Raise();
        break;
    case AssistStatus::AdUnavailable:
    case AssistStatus::AdNotCompleted: Shake(ad_.Get()); break;
    default: Close(); break;
    }
}

// WobbleDegrees here is this class's own 7, not the HUD's 9.
void OfferPopup::Shake(Engine::Button* button) {
    if (button && IsActiveAndEnabled()) StartRoutine(HudScreen::Wobble(button->Transform(), WobbleDegrees));
}

// Does nothing when already hidden. Closing leaves the ticket unchanged, so a late Granted for a
// closed popup still matches and ends at this check.
void OfferPopup::Close() {
    if (!IsShown()) return;
    choose_ = nullptr;
    waiting_ = false;
    Services()->Back().RemoveDialog(DialogId);
    SetVisible(false);
}

void OfferPopup::BackClose() {
    // The navigator has already dropped the entry; the pending choice goes with the popup.
    choose_ = nullptr;
    waiting_ = false;
    SetVisible(false);
}

void OfferPopup::OnShown() {
    if (Engine::RectNode* panel = panel_.Get()) StartRoutine(PopIn(*panel, 0));
}

std::string OfferPopup::PriceText() const { return price_ ? price_->text : std::string(); }

// The pointer is not owned; it is null before Build, and the next Show may replace the sprite.
const Engine::Sprite* OfferPopup::TitleSprite() const { return title_ ? title_->sprite.get() : nullptr; }

}  // namespace Brimwell::View
