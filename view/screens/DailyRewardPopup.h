#pragma once
// The daily reward calendar, a full page with the coin pill: seven day cards (six small ones in two
// rows of three, right to left, and a wide grand-prize card), the play streak, a plain claim and a claim
// doubled by a rewarded advertisement, and, once today is claimed, a come-back-tomorrow line with a
// live countdown to the next local midnight. Registered with the back navigator as "daily_reward".
//
// It keeps no game data: every show, every claim and the change of the local day re-read the daily
// reward service's status, and only its Claim pays. A claim plays the check mark's pop and a coin flight
// from the day's card to the page's pill, then closes the page; a close by any road clears the coins in
// flight and puts the pill and the check marks back at scale 1.
//
// Each frame while shown: today's card and its glow pulse while the reward can be claimed; otherwise the
// countdown is rewritten when its second changes, and the page turns claimable by itself at midnight.
// In a cycle longer than seven days the last card stands for every day from the seventh on.
//
// Reads the clock only through the services' IClock. Main thread only; the advertisement's answer may
// come inside the request or frames later, and claims nothing once the page is closed.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/rewards/DailyRewardStatus.h"
#include "view/screens/DialogView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Engine {
class Button;
class Label;
class RectNode;
class SceneObject;
class Sprite;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class PersianLabel;

class DailyRewardPopup final : public DialogView {
public:
    static constexpr int CardCount = 7;
    static constexpr Engine::Vec2 CardSize{300, 300};
    static constexpr Engine::Vec2 GrandSize{960, 270};
    static constexpr float Row1Y = 390;
    static constexpr float Row2Y = 60;
    static constexpr float GrandY = -262;
    static constexpr float ColumnX = 324;
    static constexpr float DoubleY = -540;
    static constexpr float ClaimY = -730;
    static constexpr Engine::Color AmountColor{1.0f, 0.86f, 0.3f, 1.0f};
    static constexpr Engine::Color ClaimedTint{0.8f, 0.78f, 0.86f, 1.0f};
    static constexpr Engine::Color ClaimedAmount{0.86f, 0.84f, 0.9f, 1.0f};
    static constexpr Engine::Color GlowColor{1.0f, 0.84f, 0.3f, 0.9f};
    static constexpr Engine::Color FlameColor{1.0f, 0.6901961f, 0.22745098f, 1.0f};
    static constexpr Engine::Color FadedPile{1.0f, 1.0f, 1.0f, 0.35f};
    static constexpr std::string_view DoublePlacement = "daily_reward_double";
    // After the last coin has landed, before the page closes.
    static constexpr float CloseDelay = 0.5f;

    // One card; index 0 is day 1.
    struct Day {
        Engine::Ref<Engine::RectNode> Card;
        Engine::Ref<Engine::UiImage> Face;
        Engine::Ref<Engine::UiImage> Glow;
        Engine::Ref<Engine::UiImage> Check;
        Engine::Ref<Engine::UiImage> Pile;
        Engine::Ref<Engine::Label> Amount;
        Engine::Ref<PersianLabel> Label;
        Engine::Ref<Engine::RectNode> Ribbon;
    };

    std::string_view DialogId() const override { return "daily_reward"; }

    // Re-reads the status and redraws cards, streak, buttons and countdown.
    void Refresh();
    // Rewrites the countdown only when the whole second it shows has changed.
    void UpdateCountdown();
    // Asks for the doubling advertisement; a watched one claims twice the coins.
    void OnDouble();
    // Claims today's reward as the service sees it now and starts the claimed sequence; nothing while
    // busy, while hidden, or when the service pays nothing.
    void Claim(bool doubled);

    // The sprite's native size shrunk, keeping its proportions, to fit `box`; never enlarged.
    static Engine::Vec2 Fit(const Engine::Sprite* sprite, Engine::Vec2 box);
    // The card that shows a cycle position: the seventh stands for every day from the seventh on.
    static int CardOf(std::int32_t dayIndex) noexcept;

    // Read-backs.
    Engine::Button* ClaimButton() const { return claim_.Get(); }
    Engine::Button* DoubleButton() const { return double_.Get(); }
    Engine::RectNode* CoinTarget() const { return coinTarget_.Get(); }
    // The cycle position claimable today, -1 when today is claimed.
    std::int32_t TodayIndex() const noexcept { return status_.CanClaim ? status_.DayIndex : -1; }
    // Whether that card (0 .. 6) shows its check mark.
    bool IsClaimed(int day) const;
    bool TomorrowShown() const;
    std::string CountdownText() const;
    bool StreakShown() const;
    // That card's (0 .. 6) day name, in logical order; empty outside the cards.
    std::string DayLabel(int day) const;
    const Day* DayAt(int day) const;
    bool IsBusy() const noexcept { return busy_; }
    std::size_t CoinsInFlight() const noexcept { return flying_.size(); }

protected:
    void Build() override;
    void OnShown() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    Engine::Routine ClaimedRoutine(std::int32_t day);
    Day BuildDay(int index, Engine::Vec2 position, Engine::Vec2 size);

    std::array<Day, CardCount> days_{};
    std::vector<Engine::SceneObject*> flying_;
    Engine::Ref<PersianLabel> streak_, tomorrow_, countdown_;
    Engine::Ref<Engine::RectNode> streakPill_;
    Engine::Ref<Engine::Button> claim_, double_;
    Engine::Ref<Engine::RectNode> coinTarget_;
    DailyRewards::DailyRewardStatus status_{};
    bool busy_ = false;
    std::int64_t shownSecond_ = -1;
};

}  // namespace Brimwell::View
