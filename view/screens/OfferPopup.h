#pragma once
// Asks how to pay for one in-stage assist: with coins or by a rewarded advertisement. It knows nothing
// of the assists: the opener gives it the assist type, a query for the current offer and a choice
// callback; the popup passes the chosen payment back at most once per outcome and is told the outcome
// through Report. Registered with the back navigator under "assist_offer" while shown.
//
// Every Show hands out a new ticket, passed along with the choice; a Report carrying an older ticket
// belongs to an earlier showing and is ignored, so a late outcome cannot close or shake a newer offer.
// Closing by any means, the back key included, drops the pending choice. Main thread only.
#include "core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/economy/AssistOffer.h"
#include "game/economy/AssistPayment.h"
#include "game/economy/AssistStatus.h"
#include "game/economy/AssistType.h"
#include "view/screens/ScreenView.h"

#include <cstdint>
#include <functional>

namespace Brimwell::Engine {
class Button;
class Label;
class RectNode;
class Sprite;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class OfferPopup final : public ScreenView {
public:
    static constexpr const char* DialogId = "assist_offer";
    static constexpr float CoinsY = -40;
    static constexpr float CoinsAloneY = -150;
    static constexpr float WobbleDegrees = 7.0f;
    static constexpr Engine::Color Unaffordable{0.7f, 0.7f, 0.78f, 1.0f};

    using Ticket = std::uint64_t;
    using Query = std::function<Economy::AssistOffer()>;
    using ChooseFunction = std::function<void(Economy::AssistPayment, Ticket)>;

    Event<> CoinsShort;

    void Show(Economy::AssistType type, Query currentOffer, ChooseFunction onChoose);
    void Refresh();
    void Choose(Economy::AssistPayment payment);
    // The outcome of the payment chosen under `ticket`; the current showing's when none is given.
    void Report(Economy::AssistStatus status);
    void Report(Economy::AssistStatus status, Ticket ticket);
    void Close();

    // Read-backs.
    Engine::Button* CoinsButton() const { return coins_.Get(); }
    Engine::Button* AdButton() const { return ad_.Get(); }
    Engine::Button* CloseButton() const { return close_.Get(); }
    Engine::RectNode* PanelNode() const { return panel_.Get(); }
    Economy::AssistType Type() const noexcept { return type_; }
    bool CanAffordCoins() const noexcept { return offer_.CanAffordCoins; }
    bool IsWaiting() const noexcept { return waiting_; }
    bool HasChoice() const noexcept { return static_cast<bool>(choose_); }
    Ticket CurrentTicket() const noexcept { return ticket_; }
    std::string PriceText() const;
    const Engine::Sprite* TitleSprite() const;

protected:
    void Build() override;
    void OnShown() override;

private:
    void OnCoins();
    void BackClose();
    void Shake(Engine::Button* button);

    Engine::Ref<Engine::RectNode> panel_;
    Engine::Ref<Engine::UiImage> title_, icon_;
    Engine::Ref<Engine::Label> price_;
    Engine::Ref<Engine::Button> coins_, ad_, close_;
    Economy::AssistOffer offer_{};
    Query query_;
    ChooseFunction choose_;
    bool waiting_ = false;
    Ticket ticket_ = 0;
    Economy::AssistType type_ = Economy::AssistType::Undo;
};

}  // namespace Brimwell::View
