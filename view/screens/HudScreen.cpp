/*
 * Builds the in-stage controls and keeps them in step with two sources, the bound puzzle session
 * and the wallet. Events from both lead to Refresh, which rereads the current state and ignores
 * the event's own arguments. A tap on undo or extra bottle asks the Assistance service or, when
 * payment is needed, goes through OpenOffer to the popup, whose choice comes back as a callback
 * that starts the purchase. Bind supplies the session and Connect the popup; until both are set,
 * no offer can open. Wobble, Pulse and Flash are the feedback animations, and each ends by
 * restoring the resting pose.
 */
#include "view/screens/HudScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/session/PuzzleSession.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Ease.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/Tween.h"
#include "view/kit/Ui.h"
#include "view/screens/OfferPopup.h"

#include <cmath>
#include <numbers>

namespace Brimwell::View {

using Economy::AssistPayment;
using Economy::AssistStatus;
using Economy::AssistType;

namespace {

// Height above the bottom anchor shared by the four bottom buttons.
constexpr float BottomY = 175;

// Walks the tree depth first and skips an inactive object with its whole subtree, so a hidden
// badge keeps whatever tint it had.
void CollectGraphics(Engine::SceneObject& object, std::vector<Engine::Graphic*>& out) {
    if (!object.IsActiveSelf()) return;
    for (Engine::Graphic* graphic : object.GetAll<Engine::Graphic>()) out.push_back(graphic);
    for (Engine::SceneObject* child : object.Children()) CollectGraphics(*child, out);
}

// Accepts null, so OnDisabled can pass button references that were never filled.
void Straighten(Engine::Button* button) {
    if (!button) return;
    button->Transform().SetLocalRotation(Engine::Quat::Identity());
    button->Transform().SetLocalScale({1, 1, 1});
}

}  // namespace

// The amount label is centred in the gap between the plus and the coin, worked out from the sprite
// sizes. With both sprites 100 wide, the plus ends at -128 + 41 = -87 and the coin starts at 112 -
// 45 = 67, so the label sits at x = -10. `amount` is an output: it is overwritten with the new
// label, which the caller needs for ShowBalance.
Engine::Button& HudScreen::CoinCounterButton(Engine::SceneObject& parent, const ArtCatalog& art, std::function<void()> onClick,
                                             Engine::Label*& amount, bool left) {
    Engine::Button& pill = Ui::AddButton("Coins", &parent, art.hudPill, left ? Ui::TopLeft : Ui::TopRight,
                                         left ? Engine::Vec2{175, -112} : Engine::Vec2{-175, -112}, std::move(onClick),
                                         Engine::Vec2{300, 128});
    const Engine::Vec2 coin = Ui::NativeSize(art.coin);
    const Engine::Vec2 plus = Ui::NativeSize(art.plusButton);
    Ui::AddImage("Coin", &pill.Object(), art.coin, Ui::Center, {CoinX, 4}, coin * CoinScale);
    Ui::AddImage("Plus", &pill.Object(), art.plusButton, Ui::Center, {PlusX, 2}, plus * PlusScale);
    const float plusRight = PlusX + PlusScale * plus.x / 2;
    const float coinLeft = CoinX - CoinScale * coin.x / 2;
    amount = &Ui::AddLabel("Amount", &pill.Object(), art.font, CoinFontSize, Engine::Color::White(), Ui::Center,
                           {(plusRight + coinLeft) / 2, 10}, {136, 100});
    return pill;
}

void HudScreen::ShowBalance(Engine::Label& amount, std::int64_t balance) {
    Ui::SetFitted(amount, PersianNumbers::FormatGrouped(balance), CoinTextWidth, CoinFontSize);
}

// Changes colours only; the button still takes taps, which is how a dimmed undo or extra bottle
// can answer with a wobble. Undimming sets every collected graphic to white, so a graphic that
// needs another colour of its own would lose it here.
void HudScreen::SetDimmed(Engine::Button& button, bool dimmed) {
    std::vector<Engine::Graphic*> graphics;
    CollectGraphics(button.Object(), graphics);
    for (Engine::Graphic* graphic : graphics) {
        const bool label = dynamic_cast<Engine::Label*>(graphic) != nullptr;
        graphic->color = (label || !dimmed) ? Engine::Color::White() : DimTint;
    }
}

Engine::Button& HudScreen::AddBottomButton(const char* name, std::shared_ptr<Engine::Sprite> sprite, float x,
                                           std::function<void()> onClick) {
    return Ui::AddButton(name, &Object(), std::move(sprite), Ui::Bottom, {x, BottomY}, std::move(onClick));
}

// Needs the art catalog to be set, since it is dereferenced at once. The badges come after the
// bottom buttons because they are added as their children.
void HudScreen::Build() {
    const ArtCatalog& art = *Art();
    home_ = Ui::AddButton("Home", &Object(), art.homeButton, Ui::TopLeft, {110, -118}, [this] {
        if (Services()) Services()->Flow().ExitStage(Core::GameState::Home);
    });

    Engine::UiImage& stage = Ui::AddImage("Stage", &Object(), art.hudPill, Ui::Top, {0, -112}, Engine::Vec2{380, 128});
    Ui::AddImage("Label", &stage.Object(), art.stageLabel, Ui::Center, {64, 6});
    stageNumber_ = Ui::AddLabel("Number", &stage.Object(), art.font, 70, Engine::Color::White(), Ui::Center, {-72, 12}, {170, 110});

    Engine::Label* coins = nullptr;
    // The pill gets an empty click handler here; CoinsButton() hands the button out.
    Engine::Button& pill = CoinCounterButton(Object(), art, {}, coins, false);
    coinsButton_ = pill;
    coinPill_ = pill.Object().Get<Engine::RectNode>();
    coins_ = coins;

    Engine::UiImage& moves = Ui::AddImage("Moves", &Object(), art.hudPill, Ui::Top, {0, -250}, Engine::Vec2{330, 110});
    movesPill_ = moves.Node();
    Ui::AddImage("Label", &moves.Object(), art.movesLabel, Ui::Center, {40, 6});
    movesLeft_ = Ui::AddLabel("Count", &moves.Object(), art.font, 62, Engine::Color::White(), Ui::Center, {-70, 10}, {140, 100});
    Ui::AddImage("Timer", &moves.Object(), art.challengeBadge, Ui::Center, {160, 4}, Ui::NativeSize(art.challengeBadge) * 0.9f);
    // Hidden until Refresh finds a bound session with a move limit.
    moves.Object().SetActive(false);

    // The four buttons stand 230 units apart, symmetric about the centre. The handler reads undo_
    // when tapped, not now, because the reference is assigned only after AddBottomButton returns;
    // capturing its present value would capture an empty one.
    undo_ = AddBottomButton("Undo", art.undoButton, -345, [this] { Undo(undo_.Get()); });
    restart_ = AddBottomButton("Restart", art.restartButton, -115, [this] {
        if (Services()) Services()->Flow().Restart();
    });
    hint_ = AddBottomButton("Hint", art.hintButton, 115, [this] { HintRequested.Raise(); });
    addBottle_ = AddBottomButton("AddBottle", art.addBottleButton, 345, [this] { AddBottle(addBottle_.Get()); });

    // The badge label is switched by hiding its parent image, so the label must stay a direct
    // child of the badge.
    const auto addBadge = [&](Engine::Button& button) -> Engine::Label& {
        Engine::UiImage& badge = Ui::AddImage("Badge", &button.Object(), art.countBadge, Ui::TopRight, {-24, -30});
        return Ui::AddLabel("Count", &badge.Object(), art.font, 32, Engine::Color::White(), Ui::Center, {0, 5}, {90, 60},
                            Engine::TextAnchor::MiddleCenter, 1.4f, BadgeInk, false);
    };
    undoBadge_ = addBadge(*undo_);
    hintBadge_ = addBadge(*hint_);
    bottleBadge_ = addBadge(*addBottle_);
    // Takes the same corner as the extra bottle badge; Refresh shows exactly one of the two.
    noBottle_ = Ui::AddImage("NoBottle", &addBottle_->Object(), art.noSign, Ui::TopRight, {-24, -30},
                             Ui::NativeSize(art.noSign) * 0.6f);
}

// Drops an earlier handle before adding a new one, so repeated enabling leaves a single wallet
// subscription. Zero stands for no subscription.
void HudScreen::OnEnabled() {
    if (!Services()) return;
    auto& wallet = Services()->Wallet();
    if (balanceHandle_ != 0) wallet.BalanceChanged.Remove(balanceHandle_);
    balanceHandle_ = wallet.BalanceChanged.Add([this](std::int64_t, std::int64_t, const std::string&) { Refresh(); });
}

// Only the wallet subscription ends here; the session handlers stay until Bind replaces the
// session.
void HudScreen::OnDisabled() {
    if (Services() && balanceHandle_ != 0) Services()->Wallet().BalanceChanged.Remove(balanceHandle_);
    balanceHandle_ = 0;
    // A wobble, pulse or flash cut off by hiding must leave nothing tilted or swollen.
    for (Engine::Button* button : {undo_.Get(), restart_.Get(), hint_.Get(), addBottle_.Get(), home_.Get()}) Straighten(button);
    if (Engine::RectNode* pill = coinPill_.Get()) pill->Transform().SetLocalScale({1, 1, 1});
    if (Engine::RectNode* moves = movesPill_.Get()) moves->Transform().SetLocalScale({1, 1, 1});
}

// The balance may have changed while the wallet handler was removed, so it is read again on
// showing.
void HudScreen::OnShown() { Refresh(); }

// The popup is held as a plain pointer and is not owned. The previous one must still exist when
// this is called, because its CoinsShort handler is removed first. Null disconnects, after which
// OpenOffer does nothing.
void HudScreen::Connect(OfferPopup* popup) {
    if (offer_ && coinsShortHandle_ != 0) offer_->CoinsShort.Remove(coinsShortHandle_);
    coinsShortHandle_ = 0;
    offer_ = popup;
    if (offer_) coinsShortHandle_ = offer_->CoinsShort.Add([this] { FlashCoins(); });
}

// There is one handle slot per event, so a second Subscribe without Unsubscribe would overwrite
// the handles and leave the first handlers impossible to remove.
void HudScreen::Subscribe(const Session& session) {
    moveAppliedHandle_ = session->MoveApplied.Add([this](Puzzle::PourRecord) { Refresh(); });
    moveUndoneHandle_ = session->MoveUndone.Add([this](Puzzle::PourRecord) { Refresh(); });
    restartedHandle_ = session->Restarted.Add([this] { Refresh(); });
    bottleHandle_ = session->ExtraBottleAdded.Add([this](int) { Refresh(); });
    grantedHandle_ = session->MovesGranted.Add([this](int count) { OnMovesGranted(count); });
}

void HudScreen::Unsubscribe(const Session& session) {
    session->MoveApplied.Remove(moveAppliedHandle_);
    session->MoveUndone.Remove(moveUndoneHandle_);
    session->Restarted.Remove(restartedHandle_);
    session->ExtraBottleAdded.Remove(bottleHandle_);
    session->MovesGranted.Remove(grantedHandle_);
}

// The old session is released before the new one is subscribed, since both use the same handle
// slots; this order also makes binding the same session again work. Null is allowed: the moves
// pill is hidden, while the stage number and badges keep their last text.
void HudScreen::Bind(Session newSession) {
    if (session_) Unsubscribe(session_);
    if (newSession) Subscribe(newSession);
    session_ = std::move(newSession);
    Refresh();
}

// The count is not needed because Refresh reads the moves left from the session.
void HudScreen::OnMovesGranted(int /*count*/) {
    Refresh();
    if (IsActiveAndEnabled() && movesPill_) StartRoutine(Flash(movesPill_->Transform()));
}

// Does nothing before Build has made the labels or while services are absent. The balance and the
// moves pill are updated even without a session; the rest needs one.
void HudScreen::Refresh() {
    if (!Services() || !coins_) return;
    ShowBalance(*coins_, Services()->Wallet().Balance());
    if (Engine::RectNode* moves = movesPill_.Get()) moves->Object().SetActive(session_ && session_->HasMoveLimit());
    if (!session_) return;
    const auto& config = Services()->Assistance().Config();
    stageNumber_->text = PersianNumbers::Format(session_->Stage().id);
    if (session_->HasMoveLimit()) movesLeft_->text = PersianNumbers::Format(session_->MovesLeft());
    const int undos = session_->UndosRemaining();
    // The same badge shows either a count or a price: with 2 undos remaining it reads 2, with 0 it
    // reads the coin cost of an undo.
    undoBadge_->text = PersianNumbers::Format(undos >= 1 ? undos : config.undoCoinCost);
    hintBadge_->text = PersianNumbers::Format(config.hintCoinCost);
    bottleBadge_->text = PersianNumbers::Format(config.extraBottleCoinCost);
    const int maxExtra = session_->Stage().maxExtraBottles;
    // A stage that allows no extra bottles shows the no sign in place of the price badge. Both
    // switches come before SetDimmed, which tints only active graphics; in the other order a badge
    // just made visible would miss its tint.
    noBottle_->Object().SetActive(maxExtra < 1);
    bottleBadge_->Object().Parent()->SetActive(maxExtra > 0);
    SetDimmed(*undo_, !session_->CanUndo());
    SetDimmed(*addBottle_, !session_->CanAddExtraBottle());
}

// Runs per frame because the low-moves pulse depends on time. At 3 moves or fewer the scale swings
// between 1 and 1.06, about once every 0.63 s, on unscaled time. Above 3 the colour and scale are
// put back, so an undo or granted moves end the warning.
void HudScreen::OnFrame() {
    if (!session_ || !session_->HasMoveLimit() || !movesPill_ || !movesLeft_) return;
    const int left = session_->MovesLeft();
    if (left <= 3) {
        movesLeft_->color = LowMoves;
        const float k = 1 + 0.06f * std::fabs(std::sin(5 * Engine::Time::UnscaledTime()));
        movesPill_->Transform().SetLocalScale({k, k, 1});
    } else {
        movesLeft_->color = Engine::Color::White();
        movesPill_->Transform().SetLocalScale({1, 1, 1});
    }
}

// The service decides first: a granted undo needs no popup, PaymentRequired opens the offer, and
// any other status is a refusal shown on the button.
void HudScreen::Undo(Engine::Button* source) {
    if (!session_ || !Services()) return;
    auto& assistance = Services()->Assistance();
    const AssistStatus status = assistance.RequestUndo(session_);
    if (status == AssistStatus::PaymentRequired) {
        // The purchase uses session_ as it is when the player chooses. OpenOffer's callback has by
        // then checked that it is still the session the offer was opened for.
        OpenOffer(AssistType::Undo, source, [this, &assistance](AssistPayment payment, std::function<void(AssistStatus)> done) {
            assistance.BuyUndo(session_, payment, std::move(done));
        });
    } else if (status != AssistStatus::Granted) {
        Report(status, source);
    }
    Refresh();
}

// The limit is tested before the offer opens, so the player is not asked to pay for a bottle the
// session would not take.
void HudScreen::AddBottle(Engine::Button* source) {
    if (!session_ || !Services()) return;
    if (!session_->CanAddExtraBottle()) {
        Report(AssistStatus::LimitReached, source);
        return;
    }
    auto& assistance = Services()->Assistance();
    OpenOffer(AssistType::ExtraBottle, source, [this, &assistance](AssistPayment payment, std::function<void(AssistStatus)> done) {
        assistance.BuyExtraBottle(session_, payment, std::move(done));
    });
}

// Extra moves are offered only if the stage has a move limit or its rules give a MaxBomb of at
// least 1; with neither, nothing opens.
void HudScreen::BuyMoves(Engine::Button* source) {
    if (!session_ || !Services()) return;
    if (!session_->HasMoveLimit() && session_->Rules().MaxBomb() < 1) return;
    auto& assistance = Services()->Assistance();
    OpenOffer(AssistType::ExtraMoves, source, [this, &assistance](AssistPayment payment, std::function<void(AssistStatus)> done) {
        assistance.BuyExtraMoves(session_, payment, std::move(done));
    });
}

// Only one offer can be open at a time, and only while playing or after a failed stage, where
// extra moves can still be bought.
void HudScreen::OpenOffer(AssistType type, Engine::Button* source, BuyFunction buy) {
    if (!session_ || !offer_ || offer_->IsShown() || !Services()) return;
    const Core::GameState state = Services()->States().Current();
    if (state != Core::GameState::Playing && state != Core::GameState::StageFailed) return;
    // A shared copy keeps the session alive for the callbacks and lets them notice that another
    // one has been bound since.
    Session asked = session_;
    auto services = Services();
    Engine::Ref<Engine::Button> sourceRef = source;
    offer_->Show(
        type, [services, asked, type] { return services->Assistance().GetOffer(asked, type); },
        [this, asked, buy = std::move(buy), sourceRef](AssistPayment payment, OfferPopup::Ticket ticket) {
            // The choice may come long after the offer opened. If the stage was replaced, paused
            // or solved meanwhile, the popup closes before any payment starts.
            if (session_ != asked || asked->IsPaused() || asked->IsSolved()) {
                offer_->Close();
                return;
            }
            buy(payment, [this, sourceRef, ticket](AssistStatus status) {
                // An old ticket makes the popup ignore the outcome, but the lines below still run,
                // so the HUD catches up with a late purchase.
                offer_->Report(status, ticket);
                // These two statuses close the popup, so the refusal is shown on the HUD button
                // instead. The popup shows coin and advertisement failures itself.
                if (status == AssistStatus::LimitReached || status == AssistStatus::NotNeeded) Report(status, sourceRef.Get());
                Refresh();
            });
        });
}

// A null button skips the wobble but not the coin flash.
void HudScreen::Report(AssistStatus status, Engine::Button* button) {
    if (status == AssistStatus::Granted) return;
    if (button && IsActiveAndEnabled()) StartRoutine(Wobble(button->Transform()));
    if (status == AssistStatus::InsufficientCoins) FlashCoins();
}

void HudScreen::Suggest(Engine::Button* button) {
    if (button && IsActiveAndEnabled()) StartRoutine(Pulse(button->Transform()));
}

void HudScreen::FlashCoins() {
    if (coinPill_ && IsActiveAndEnabled()) StartRoutine(Flash(coinPill_->Transform()));
}

// Three full swings that fade out: at t = 1/12 the sine is 1 and 9 degrees gives 8.25, and at t =
// 1 the angle is 0. The target is held by reference across frames, so it must outlive the routine.
Engine::Routine HudScreen::Wobble(Engine::Transform& target, float degrees) {
    co_await Tween::Run(0.35f, Ease::Linear, [&target, degrees](float t) {
        target.SetLocalRotation(Engine::Quat::AboutZ((1 - t) * degrees * std::sin(6 * std::numbers::pi_v<float> * t)));
    });
    target.SetLocalRotation(Engine::Quat::Identity());
}

// The absolute sine gives two swells, peaking at 1.16 when t is 0.25 and 0.75.
Engine::Routine HudScreen::Pulse(Engine::Transform& target) {
    co_await Tween::Run(0.9f, Ease::Linear, [&target](float t) {
        const float s = 1 + 0.16f * std::fabs(std::sin(2 * std::numbers::pi_v<float> * t));
        target.SetLocalScale({s, s, s});
    });
    target.SetLocalScale({1, 1, 1});
}

// Half a sine wave gives one swell, peaking at 1.15 when t is 0.5.
Engine::Routine HudScreen::Flash(Engine::Transform& target) {
    co_await Tween::Run(0.45f, Ease::Linear, [&target](float t) {
        const float s = 1 + 0.15f * std::sin(std::numbers::pi_v<float> * t);
        target.SetLocalScale({s, s, s});
    });
    target.SetLocalScale({1, 1, 1});
}

// No value means the pill is switched off, which differs from a text of zero moves left.
std::optional<std::string> HudScreen::MovesText() const {
    if (!movesPill_ || !movesPill_->Object().IsActiveSelf() || !movesLeft_) return std::nullopt;
    return movesLeft_->text;
}

bool HudScreen::NoBottleShown() const { return noBottle_ && noBottle_->Object().IsActiveSelf(); }

// Height taken by the top bars: 236, or 236 + 124 = 360 when the moves pill is in use.
float HudScreen::TopInset() const {
    return session_ && session_->HasMoveLimit() ? TopBarHeight + MovesBarHeight : TopBarHeight;
}

// These read the text on the labels themselves, and give an empty string while a label does not
// exist.
std::string HudScreen::StageText() const { return stageNumber_ ? stageNumber_->text : std::string(); }
std::string HudScreen::CoinsText() const { return coins_ ? coins_->text : std::string(); }
std::string HudScreen::UndoBadgeText() const { return undoBadge_ ? undoBadge_->text : std::string(); }
std::string HudScreen::HintBadgeText() const { return hintBadge_ ? hintBadge_->text : std::string(); }
std::string HudScreen::BottleBadgeText() const { return bottleBadge_ ? bottleBadge_->text : std::string(); }

}  // namespace Brimwell::View
