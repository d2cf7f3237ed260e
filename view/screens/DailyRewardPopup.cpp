/*
 * Shows a run of daily coin rewards as cards, pays out today's and counts down to the next. Build
 * lays out the widgets once. Refresh then derives the whole picture from the reward status: which
 * card is today's, which are claimed, and whether buttons or countdown show. Both buttons end in
 * Claim, the doubling one after a rewarded ad, and a paid claim runs ClaimedRoutine, which
 * refreshes, animates and closes. OnFrame pulses today's card or advances the countdown, using the
 * status kept by the last Refresh. The busy_ flag is shared by the ad and the claim animation so
 * that a second press does nothing.
 */
#include "view/screens/DailyRewardPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "view/art/ArtCatalog.h"
#include "view/board/CoinFlight.h"
#include "view/kit/Ease.h"
#include "view/kit/Fa.h"
#include "view/kit/PersianLabel.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/Tween.h"
#include "view/kit/Ui.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::View {

using Engine::Vec2;
using Engine::Vec3;

namespace {

constexpr int LastCard = DailyRewardPopup::CardCount - 1;

// At least two digits, padded on the left with the Persian zero.
std::string TwoDigits(std::int64_t value) {
    std::string digits = PersianNumbers::Format(value);
    // Only 0 to 9 are padded: 7 gains a leading zero, 12 stays as it is, and 100 hours would keep
    // three digits.
    return value >= 0 && value < 10 ? "\u06F0" + digits : digits;
}

void SetScale(Engine::Transform& transform, float xy) { transform.SetLocalScale({xy, xy, 1}); }

}  // namespace

// Days past the last card share it: in a ten-day cycle, day index 8 maps to card 6. Negative
// indices land on card 0.
int DailyRewardPopup::CardOf(std::int32_t dayIndex) noexcept { return std::clamp(dayIndex, 0, LastCard); }

// Shrinks the sprite's native size to fit the box with its proportions kept. The scale starts at
// 1, so small art is not enlarged. A native size of 500 by 200 in a box of 250 by 170 gives
// min(0.5, 0.85) = 0.5, so 250 by 100. A side of zero is skipped to avoid dividing by it.
Vec2 DailyRewardPopup::Fit(const Engine::Sprite* sprite, Vec2 box) {
    const Vec2 native = Ui::NativeSize(sprite);
    float scale = 1;
    if (native.x > 0) scale = std::min(scale, box.x / native.x);
    if (native.y > 0) scale = std::min(scale, box.y / native.y);
    return native * scale;
}

void DailyRewardPopup::Build() {
    const ArtCatalog& art = *Art();
    Engine::SceneObject& content = BuildPage(art.dailyTitle).Object();
    coinTarget_ = AddCoinCounter(nullptr);

    Ui::AddPersian("Subtitle", &content, art.font, 50, Engine::Color::White(), Ui::Center, {0, 700}, {960, 80}, Fa::DailySubtitle,
                   Engine::TextAnchor::MiddleCenter, 3, Ui::OutlineColor, true);

    Engine::UiImage& pill = Ui::AddImage("Streak", &content, art.pillViolet, Ui::Center, {0, 604},
                                         Vec2{460, Ui::NativeSize(art.pillViolet).y});
    streakPill_ = pill.Node();
    Engine::UiImage& flame = Ui::AddImage("Flame", &pill.Object(), art.iconFlame, Ui::Center, {180, 4}, Ui::NativeSize(art.iconFlame) * 0.7f);
    flame.color = FlameColor;
    // Empty until Refresh fills it, which also hides the whole pill for a streak of 1 or less.
    streak_ = Ui::AddPersian("Days", &pill.Object(), art.font, 40, Engine::Color::White(), Ui::Center, {-24, 4}, {340, 60}, "",
                             Engine::TextAnchor::MiddleCenter, 2, Ui::OutlineColor, false);

    for (int index = 0; index < LastCard; ++index) {
        // Days run right to left: indices 0, 1 and 2 give x of +ColumnX, 0 and -ColumnX, and index
        // 3 starts the second row on the right again.
        const float x = static_cast<float>(1 - index % 3) * ColumnX;
        days_[static_cast<std::size_t>(index)] = BuildDay(index, {x, index < 3 ? Row1Y : Row2Y}, CardSize);
    }
    days_[LastCard] = BuildDay(LastCard, {0, GrandY}, GrandSize);

    double_ = Ui::AddButton("Double", &content, art.doubleButton, Ui::Center, {0, DoubleY}, [this] { OnDouble(); });
    // This position is provisional: Refresh moves the button up to DoubleY whenever doubling is
    // not on offer, so no gap is left above it.
    claim_ = Ui::AddButton("Claim", &content, art.claimButton, Ui::Center, {0, ClaimY}, [this] { Claim(false); });
    // This line and the countdown take the place of the buttons once nothing can be claimed;
    // Refresh switches between the two sets.
    tomorrow_ = Ui::AddPersian("Tomorrow", &content, art.font, 62, Engine::Color::White(), Ui::Center, {0, -520}, {900, 90},
                               Fa::ComeBackTomorrow, Engine::TextAnchor::MiddleCenter, 3, Ui::OutlineColor, true);
    countdown_ = Ui::AddPersian("Countdown", &content, art.font, 48, AmountColor, Ui::Center, {0, -624}, {900, 80}, "",
                                Engine::TextAnchor::MiddleCenter, 3, Ui::OutlineColor, false);
}

DailyRewardPopup::Day DailyRewardPopup::BuildDay(int index, Vec2 position, Vec2 size) {
    const ArtCatalog& art = *Art();
    Engine::SceneObject* content = &Panel()->Object();
    const int n = index + 1;
    const bool grand = index == LastCard;
    Day day;

    // The glow is a sibling of the card, not its child, so it doesn't inherit the card's scale and
    // OnFrame has to pulse both. The extra 22 units give a rim of 11 on each side.
    Engine::UiImage& glow = Ui::AddImage("Glow " + std::to_string(n), content, art.cardGlow, Ui::Center, position, size + Vec2{22, 22});
    glow.color = GlowColor;
    day.Glow = glow;
    Engine::UiImage& face = Ui::AddImage("Day " + std::to_string(n), content, art.dayCard, Ui::Center, position, size);
    day.Face = face;
    day.Card = face.Node();
    Engine::SceneObject* card = &face.Object();

    PersianLabel& label = Ui::AddPersian("Label", card, art.font, grand ? 50 : 46, Ui::Ink, Ui::Center, {0, size.y / 2 - 58},
                                         {size.x - 40, 64}, Fa::Day(n), Engine::TextAnchor::MiddleCenter);
    day.Label = label;

    // Piles grow every second day; the grand prize has the largest.
    const Ui::SpritePtr& pileSprite = art.CoinPile(grand ? 4 : std::min(index / 2, 3));
    // The check mark uses this same spot, so on a claimed card it sits on the faded pile.
    const Vec2 pileAt = grand ? Vec2{-190, -8} : Vec2{0, -4};
    day.Pile = Ui::AddImage("Coins", card, pileSprite, Ui::Center, pileAt, Fit(pileSprite.get(), grand ? Vec2{250, 170} : Vec2{170, 130}));
    // Offsets are from the card's centre: on a normal card, 46 - size.y / 2 puts the amount 46
    // units above the bottom edge.
    day.Amount = Ui::AddLabel("Amount", card, art.font, grand ? 72 : 52, AmountColor, Ui::Center,
                              grand ? Vec2{170, -24} : Vec2{0, 46 - size.y / 2}, grand ? Vec2{320, 90} : Vec2{240, 90},
                              Engine::TextAnchor::MiddleCenter, -1, std::nullopt, true);
    day.Check = Ui::AddImage("Check", card, art.checkIcon, Ui::Center, pileAt, Ui::NativeSize(art.checkIcon) * 1.2f);

    const Ui::SpritePtr& ribbonSprite = grand ? art.pillRed : art.pillGreen;
    const float ribbonWidth = grand ? 300.0f : 190.0f;
    // Centred 14 units above the card's top edge, so the ribbon straddles it.
    Engine::UiImage& ribbon = Ui::AddImage("Ribbon", card, ribbonSprite, Ui::Center, {0, size.y / 2 + 14},
                                           Vec2{ribbonWidth, Ui::NativeSize(ribbonSprite).y * 0.9f});
    day.Ribbon = ribbon.Node();
    Ui::AddPersian("Word", &ribbon.Object(), art.font, 40, Engine::Color::White(), Ui::Center, {0, 4}, {ribbonWidth - 40, 56},
                   grand ? Fa::GrandPrize : Fa::Today, Engine::TextAnchor::MiddleCenter, 2, Ui::OutlineColor, false);

    // On the wide card the name and amount share the right half; the pile has the left.
    if (grand) label.Text()->Node().SetAnchoredPosition({170, 48});
    return day;
}

void DailyRewardPopup::OnShown() {
    // An earlier showing may have ended during an ad or the claim animation with the flag still
    // set, which would block both buttons.
    busy_ = false;
    Refresh();
    DialogView::OnShown();
}

void DailyRewardPopup::Refresh() {
    if (!Services()) return;
    const auto& rewards = Services()->DailyRewards();
    status_ = rewards.GetStatus();
    const std::int32_t claims = Services()->Store().Data().dailyReward.totalClaims;
    // After the last day of a cycle is claimed the index is back at 0, just as it is before any
    // claim. The claim total tells the two apart; without it a finished cycle would show no card
    // as claimed.
    const bool cycleDone = !status_.CanClaim && status_.DayIndex == 0 && claims > 0;
    // With nothing to claim, -1 matches no card.
    const int todayCard = status_.CanClaim ? CardOf(status_.DayIndex) : -1;
    // The last card shows the seventh day, or in a longer cycle today's day or the one claimed last.
    const std::int32_t lastClaimed = cycleDone ? rewards.CycleLength() - 1 : status_.DayIndex - 1;
    // In a ten-day cycle with index 8 claimable, the last card shows day 9. Once that is claimed
    // the index is 9, lastClaimed is 8, and the card still shows day 9, now checked. Up to the
    // seventh day, LastCard is the larger value and wins.
    const std::int32_t lastShown = std::max(LastCard, status_.CanClaim ? status_.DayIndex : lastClaimed);

    for (int i = 0; i < CardCount; ++i) {
        const Day& day = days_[static_cast<std::size_t>(i)];
        const bool today = i == todayCard;
        // Today's card is excluded first. When nothing is claimable, an index beyond the last card
        // marks all cards claimed.
        const bool claimed = !today && (cycleDone || i < status_.DayIndex);
        const std::int32_t shown = i == LastCard ? lastShown : i;
        day.Face->sprite = today ? Art()->dayCardToday : Art()->dayCard;
        day.Face->color = claimed ? ClaimedTint : Engine::Color::White();
        day.Glow->Object().SetActive(today);
        day.Check->Object().SetActive(claimed);
        day.Pile->color = claimed ? FadedPile : Engine::Color::White();
        day.Amount->text = PersianNumbers::FormatGrouped(rewards.RewardForDay(shown));
        day.Amount->color = claimed ? ClaimedAmount : AmountColor;
        if (day.Label->Value() != Fa::Day(shown + 1)) day.Label->Set(Fa::Day(shown + 1));
        // The last card keeps its grand prize ribbon until it is claimed; the others carry theirs
        // only on their own day.
        day.Ribbon->Object().SetActive(i == LastCard ? !claimed : today);
        // Undoes whatever size the pulse in OnFrame left on a card that is no longer today's.
        day.Card->Transform().SetLocalScale({1, 1, 1});
    }

    const std::int32_t streak = Services()->Streak().CurrentStreak();
    streakPill_->Object().SetActive(streak > 1);
    if (streak > 1) streak_->Set(Fa::Streak(streak));

    // Needs an unclaimed reward, the reward service's offer and an ad ready at this moment.
    // Availability is read only here, so the button does not follow later changes until the next
    // Refresh.
    const bool doubling = status_.CanClaim && status_.DoublingOffered && Services()->Ads().IsRewardedAvailable(DoublePlacement);
    claim_->Object().SetActive(status_.CanClaim);
    double_->Object().SetActive(doubling);
    claim_->Object().Get<Engine::RectNode>()->SetAnchoredPosition({0, doubling ? ClaimY : DoubleY});
    tomorrow_->Object().SetActive(!status_.CanClaim);
    countdown_->Object().SetActive(!status_.CanClaim);
    UpdateCountdown();
}

void DailyRewardPopup::UpdateCountdown() {
    if (!Services() || !countdown_) return;
    // Clamped at zero, so a moment already reached reads 00:00:00 and not a negative time.
    const std::int64_t ticks = std::max<std::int64_t>(0, (status_.NextClaimLocal - Services()->Clock().LocalNow()).Ticks);
    const std::int64_t seconds = ticks / Core::TimeSpan::TicksPerSecond;
    // Called each frame while counting down, but the text is rebuilt only when the whole second
    // changes. The empty check forces the first write whatever shownSecond_ holds.
    if (seconds == shownSecond_ && !countdown_->Value().empty()) return;
    shownSecond_ = seconds;
    // Hours are not wrapped into days: 3661 seconds gives 01:01:01 and 90000 gives 25:00:00, in
    // Persian digits.
    countdown_->Set(std::string(Fa::NextRewardIn) + " " + TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
                    TwoDigits(seconds % 60));
}

void DailyRewardPopup::OnFrame() {
    if (status_.CanClaim) {
        const Day& today = days_[static_cast<std::size_t>(CardOf(status_.DayIndex))];
        // Unscaled time keeps the pulse going when game time is slowed or paused. The scale swings
        // between 0.965 and 1.035, the glow's alpha between 0.55 and 0.95.
        const float t = Engine::Time::UnscaledTime();
        const float pulse = 1 + 0.035f * std::sin(3.4f * t);
        SetScale(today.Card->Transform(), pulse);
        SetScale(today.Glow->Transform(), pulse);
        today.Glow->color.a = 0.55f + 0.4f * std::fabs(std::sin(2.2f * t));
        return;
    }
    if (!countdown_ || !countdown_->Object().IsActiveSelf()) return;
    UpdateCountdown();
    // Asks the service afresh, since status_ is only a snapshot. When the next reward falls due
    // with the popup open, Refresh brings the buttons back.
    if (Services()->DailyRewards().GetStatus().CanClaim) Refresh();
}

void DailyRewardPopup::OnDouble() {
    if (busy_ || !Services()) return;
    busy_ = true;
    // The popup may be destroyed before the ad reports back, so the callback holds a Ref and
    // checks it instead of capturing this.
    const Engine::Ref<DailyRewardPopup> self(this);
    Services()->Assistance().ShowRewarded(DoublePlacement, [self](bool watched) {
        DailyRewardPopup* popup = self.Get();
        if (!popup) return;
        // Must be cleared before Claim, which returns at once while the flag is set. It is cleared
        // for an unwatched ad too, so the player can try again or claim the plain reward.
        popup->busy_ = false;
        if (watched) popup->Claim(true);
    });
}

void DailyRewardPopup::Claim(bool doubled) {
    if (busy_ || !IsShown() || !Services()) return;
    // The status of the last refresh may be from before midnight; the card must be the one paid.
    const std::int32_t day = Services()->DailyRewards().GetStatus().DayIndex;
    const std::int32_t coins = Services()->DailyRewards().Claim(doubled);
    // Nothing was paid, so the popup stays open and its buttons stay usable.
    if (coins <= 0) return;
    // If the routine cannot start, the cards are still brought up to date, without the animation
    // or the automatic close.
    if (!StartRoutine(ClaimedRoutine(day))) Refresh();
}

Engine::Routine DailyRewardPopup::ClaimedRoutine(std::int32_t day) {
    busy_ = true;
    // Switches on the check mark of the paid card, which the tween below then grows from nothing.
    // It also ends the pulse, as the new status is no longer claimable.
    Refresh();
    const Day& card = days_[static_cast<std::size_t>(CardOf(day))];
    const Engine::Ref<Engine::UiImage> check = card.Check;
    // Not awaited, so the check mark pops while the coins are already flying.
    StartRoutine(Tween::Run(0.3f, Ease::OutBack, [check](float t) {
        if (check) check->Transform().SetLocalScale({t, t, t});
    }));

    const Vec3 world = card.Card->LocalToWorld({});
    const auto* own = Object().Get<Engine::RectNode>();
    // The coins are parented to the popup's own object, so the card's centre is converted from
    // world space into that object's space.
    const Vec3 start = own ? own->WorldToLocal(world) : Transform().WorldToLocal(world);
    // Passing flying_ lets OnDisabled clear coins still in the air if the popup is hidden midway.
    co_await CoinFlight::Run(this, *Art(), &Object(), start, coinTarget_.Get(), CardOf(day) + 6, &flying_);
    co_await Tween::Wait(CloseDelay);
    busy_ = false;
    Close();
}

void DailyRewardPopup::OnDisabled() {
    CoinFlight::Clear(flying_, coinTarget_.Get());
    // A pop cut short by the close must not leave a check mark half grown for the next show.
    for (const Day& day : days_)
        if (Engine::UiImage* check = day.Check.Get()) check->Transform().SetLocalScale({1, 1, 1});
}

// Takes a card index from 0, not a day number, and reads the check mark on screen, so it reflects
// the last Refresh and not the service. An index out of range gives false.
bool DailyRewardPopup::IsClaimed(int day) const {
    const Day* card = DayAt(day);
    return card && card->Check && card->Check->Object().IsActiveSelf();
}

bool DailyRewardPopup::TomorrowShown() const { return tomorrow_ && tomorrow_->Object().IsActiveSelf(); }

std::string DailyRewardPopup::CountdownText() const { return countdown_ ? countdown_->Value() : std::string(); }

bool DailyRewardPopup::StreakShown() const { return streakPill_ && streakPill_->Object().IsActiveSelf(); }

std::string DailyRewardPopup::DayLabel(int day) const {
    const Day* card = DayAt(day);
    return card && card->Label ? card->Label->Value() : std::string();
}

// Bounds check shared by the query methods: any index outside 0 to CardCount - 1 gives null, which
// they turn into false or an empty string.
const DailyRewardPopup::Day* DailyRewardPopup::DayAt(int day) const {
    if (day < 0 || day >= CardCount) return nullptr;
    return &days_[static_cast<std::size_t>(day)];
}

}  // namespace Brimwell::View
