/*
 * Subscribes a label to the wallet's balance changes and writes each new balance through
 * HudScreen::ShowBalance; Bind and the enable and disable hooks share one handle, where 0 means
 * not subscribed.
 */
#include "view/screens/CoinCounterLabel.h"

#include "engine/ui/Label.h"
#include "game/GameServices.h"
#include "view/screens/HudScreen.h"

namespace Brimwell::View {

void CoinCounterLabel::Bind(std::shared_ptr<Core::GameServices> services, Engine::Label* amount) {
    services_ = std::move(services);
    amount_ = amount;
    if (IsActiveAndEnabled()) OnEnabled();
}

void CoinCounterLabel::OnEnabled() {
    if (!services_) return;
    // Enabling again without a disable in between, as a repeated Bind does, would otherwise add a
    // second handler for the same label.
    Unsubscribe();
    handle_ = services_->Wallet().BalanceChanged.Add(
        [this](std::int64_t before, std::int64_t after, const std::string& reason) { OnChanged(before, after, reason); });
    if (Engine::Label* amount = amount_.Get()) HudScreen::ShowBalance(*amount, services_->Wallet().Balance());
}

void CoinCounterLabel::OnDisabled() { Unsubscribe(); }

void CoinCounterLabel::Unsubscribe() {
    if (services_ && handle_ != 0) services_->Wallet().BalanceChanged.Remove(handle_);
    handle_ = 0;
}

void CoinCounterLabel::OnChanged(std::int64_t /*before*/, std::int64_t after, const std::string& /*reason*/) {
    if (Engine::Label* amount = amount_.Get()) HudScreen::ShowBalance(*amount, after);
}

}  // namespace Brimwell::View
