#pragma once
// The screen over the board in every stage state: home button, stage number, coin pill and (for a
// move limit) the moves pill along the top; undo, restart, hint and extra bottle along the bottom,
// the three assists with a badge of free undos left or the coin price. It follows the bound play and
// the wallet, dims the buttons that cannot act, routes every paid assist through the offer popup and
// shows every refusal (a wobble, a flash of the coin pill), never a silent no-op.
//
// Every animation that moves a transform puts it back at its end, and hiding the HUD straightens and
// rescales its buttons and the coin pill. Main thread only; purchase outcomes may arrive frames later
// and re-read the HUD's state when they do.
#include "core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/economy/AssistPayment.h"
#include "game/economy/AssistStatus.h"
#include "game/economy/AssistType.h"
#include "view/screens/ScreenView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Brimwell::Gameplay {
class PuzzleSession;
}
namespace Brimwell::Engine {
class Button;
class Label;
class RectNode;
class SceneObject;
class Sprite;
class Transform;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class OfferPopup;

class HudScreen final : public ScreenView {
public:
    static constexpr float TopBarHeight = 236;
    static constexpr float MovesBarHeight = 124;
    static constexpr float BottomBarHeight = 330;
    static constexpr int CoinFontSize = 58;
    static constexpr float CoinX = 112.0f;
    static constexpr float CoinScale = 0.9f;
    static constexpr float PlusX = -128.0f;
    static constexpr float PlusScale = 0.82f;
    static constexpr float CoinTextWidth = 136.0f;
    static constexpr Engine::Color LowMoves{1.0f, 0.45f, 0.4f, 1.0f};
    static constexpr Engine::Color BadgeInk{0.478f, 0.055f, 0.031f, 1.0f};
    static constexpr Engine::Color DimTint{0.62f, 0.62f, 0.72f, 1.0f};
    static constexpr float WobbleDegrees = 9.0f;

    using Session = std::shared_ptr<Gameplay::PuzzleSession>;
    using BuyFunction = std::function<void(Economy::AssistPayment, std::function<void(Economy::AssistStatus)>)>;

    // The coin pill every screen shares: "Coins" with "Coin", "Plus" and "Amount" (handed out).
    static Engine::Button& CoinCounterButton(Engine::SceneObject& parent, const ArtCatalog& art, std::function<void()> onClick,
                                             Engine::Label*& amount, bool left);
    // Grouped Persian digits at size 58, shrunk until they fit 136 units.
    static void ShowBalance(Engine::Label& amount, std::int64_t balance);
    // Tints every active graphic under the button: labels white, the rest grey-blue when dimmed.
    static void SetDimmed(Engine::Button& button, bool dimmed);

    Event<> HintRequested;

    void Connect(OfferPopup* popup);
    void Bind(Session newSession);
    void Refresh();
    void Undo(Engine::Button* source);
    void AddBottle(Engine::Button* source);
    void BuyMoves(Engine::Button* source);
    void OpenOffer(Economy::AssistType type, Engine::Button* source, BuyFunction buy);
    void Report(Economy::AssistStatus status, Engine::Button* button);
    void Suggest(Engine::Button* button);
    void FlashCoins();

    static Engine::Routine Wobble(Engine::Transform& target, float degrees = WobbleDegrees);
    static Engine::Routine Pulse(Engine::Transform& target);
    static Engine::Routine Flash(Engine::Transform& target);

    // Read-backs.
    Engine::Button* HomeButton() const { return home_.Get(); }
    Engine::Button* CoinsButton() const { return coinsButton_.Get(); }
    Engine::Button* UndoButton() const { return undo_.Get(); }
    Engine::Button* RestartButton() const { return restart_.Get(); }
    Engine::Button* HintButton() const { return hint_.Get(); }
    Engine::Button* AddBottleButton() const { return addBottle_.Get(); }
    Engine::RectNode* CoinCounter() const { return coinPill_.Get(); }
    Engine::RectNode* MovesPill() const { return movesPill_.Get(); }
    Engine::Label* MovesLabel() const { return movesLeft_.Get(); }
    std::optional<std::string> MovesText() const;
    bool NoBottleShown() const;
    float TopInset() const;
    const Session& BoundSession() const noexcept { return session_; }
    std::string StageText() const;
    std::string CoinsText() const;
    std::string UndoBadgeText() const;
    std::string HintBadgeText() const;
    std::string BottleBadgeText() const;

protected:
    void Build() override;
    void OnShown() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    void Subscribe(const Session& session);
    void Unsubscribe(const Session& session);
    void OnMovesGranted(int count);
    Engine::Button& AddBottomButton(const char* name, std::shared_ptr<Engine::Sprite> sprite, float x, std::function<void()> onClick);

    Session session_;
    OfferPopup* offer_ = nullptr;
    std::uint64_t coinsShortHandle_ = 0;
    std::uint64_t balanceHandle_ = 0;
    std::uint64_t moveAppliedHandle_ = 0, moveUndoneHandle_ = 0, restartedHandle_ = 0, bottleHandle_ = 0, grantedHandle_ = 0;

    Engine::Ref<Engine::Label> stageNumber_, coins_, undoBadge_, hintBadge_, bottleBadge_, movesLeft_;
    Engine::Ref<Engine::UiImage> noBottle_;
    Engine::Ref<Engine::RectNode> coinPill_, movesPill_;
    Engine::Ref<Engine::Button> home_, coinsButton_, undo_, restart_, hint_, addBottle_;
};

}  // namespace Brimwell::View
