#include "view/screens/ResultPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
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
#include "view/screens/AchievementToast.h"

#include <algorithm>

namespace Brimwell::View {

namespace {

constexpr Engine::Vec2 PanelSize{860, 880};
constexpr Engine::Color RewardColor{1, 0.93f, 0.55f, 1};
// The first star sits on the right, as the interface reads; the middle one is larger and higher.
constexpr Engine::Vec2 StarPositions[3] = {{210, 176}, {0, 210}, {-210, 176}};
constexpr float StarScales[3] = {0.9f, 1.1f, 0.9f};

void SetScale(Engine::Component* c, float s) {
    if (c) c->Transform().SetLocalScale({s, s, s});
}

}  // namespace

void ResultPopup::Build() {
    const ArtCatalog& art = *Art();
    Ui::AddDimmer(&Object(), 0.58f);
    Engine::RectNode& panel = Ui::Place(Ui::Node("Panel", &Object()), Ui::Center, {0, -20}, PanelSize);
    panel_ = panel;
    Engine::SceneObject* p = &panel.Object();
    Ui::AddImage("Background", p, art.popupPanel, Ui::Center, {0, 0}, PanelSize);
    Ui::AddImage("Title", p, art.winTitle, Ui::Center, {0, 404}, Ui::NativeSize(art.winTitle) * 1.25f);
    for (int i = 0; i < 3; ++i) {
        const std::string digit = std::to_string(i);
        const Engine::Vec2 size = Ui::NativeSize(art.starFull) * StarScales[i];
        Ui::AddImage("StarSlot" + digit, p, art.starEmpty, Ui::Center, StarPositions[i], size);
        stars_[static_cast<std::size_t>(i)] = Ui::AddImage("Star" + digit, p, art.starFull, Ui::Center, StarPositions[i], size);
    }
    Ui::AddImage("Coin", p, art.coin, Ui::Center, {92, -6}, Ui::NativeSize(art.coin) * 1.2f);
    reward_ = Ui::AddLabel("Reward", p, art.font, 84, RewardColor, Ui::Center, {-50, 6}, {260, 120});
    next_ = Ui::AddButton("Next", p, art.nextButton, Ui::Center, {0, -250}, [this] { OnNext(); });
    Engine::Button& design = Ui::AddButton("NewDesign", p, art.hudPill, Ui::Center, {0, -122}, [this] { OnNewDesign(); },
                                           Engine::Vec2{330, 104});
    Ui::AddImage("Title", &design.Object(), art.newDesignTitle, Ui::Center, {0, 6}, Ui::NativeSize(art.newDesignTitle) * 0.8f);
    design.Object().SetActive(false);
    newDesign_ = design;
}

void ResultPopup::Connect(AchievementToast* toast) { toast_ = toast; }

void ResultPopup::Show(std::optional<Core::StageOutcome> outcome) {
    shownOutcome_ = std::move(outcome);
    if (!IsShown()) SetVisible(true);
    else OnShown();
}

void ResultPopup::OnShown() {
    // A reveal still running from an earlier Show would fight this one over the same scales and
    // play its cues twice.
    if (reveal_) StopRoutine(reveal_);
    reveal_ = {};
    // A continuation that never came back (the game left the result while an advertisement showed)
    // must not leave Next dead for the next stage's result.
    if (next_) next_->interactable = true;
    ++showing_;

    RevealPlan plan;
    if (shownOutcome_) {
        plan.earned = std::clamp<std::int32_t>(shownOutcome_->Stars, 0, 3);
        plan.coins = shownOutcome_->Coins;
        plan.designs = !shownOutcome_->Cosmetics.empty();
        plan.achievements = shownOutcome_->Achievements;
    }
    starsShown_ = plan.earned;
    if (reward_) reward_->text = "+" + PersianNumbers::Format(plan.coins);
    // A reveal cut short in its bump (Next pressed, or a second Show) leaves the amount swollen;
    // the bump comes only after the pop and the stars.
    SetScale(reward_.Get(), 1);
    for (int i = 0; i < 3; ++i) {
        if (Engine::UiImage* star = stars_[static_cast<std::size_t>(i)].Get()) star->Object().SetActive(plan.earned > i);
    }
    if (newDesign_) newDesign_->Object().SetActive(false);
    reveal_ = StartRoutine(Reveal(std::move(plan)));
}

Engine::Routine ResultPopup::Reveal(RevealPlan plan) {
    for (const auto& star : stars_) SetScale(star.Get(), 0);
    Core::FeedbackRouter& feedback = Services()->Feedback();
    if (feedback.PresentationTimesCues()) feedback.Emit(Core::FeedbackCue::StageComplete);
    co_await PopIn(*panel_, 0);

    for (int i = 0; i < plan.earned; ++i) {
        feedback.Emit(Core::FeedbackCues::ForStar(i));
        // Captures stay trivial: a closure holding a Ref, built inside co_await, is destroyed twice.
        const std::size_t index = static_cast<std::size_t>(i);
        co_await Tween::Run(0.3f, Ease::OutBack, [this, index](float e) { SetScale(stars_[index].Get(), e); });
    }

    if (feedback.PresentationTimesCues() && plan.coins > 0) feedback.Emit(Core::FeedbackCue::Coin);
    co_await Tween::Run(0.25f, Ease::OutBack, [this](float e) { SetScale(reward_.Get(), 1.25f - 0.25f * e); });

    if (plan.designs && newDesign_) {
        newDesign_->Object().SetActive(true);
        co_await Tween::Run(0.3f, Ease::OutBack, [this](float e) { SetScale(newDesign_.Get(), e); });
    }

    if (toast_ && !plan.achievements.empty()) {
        co_await Tween::Wait(0.25f);
        if (AchievementToast* toast = toast_.Get()) toast->Show(plan.achievements);
    }
    reveal_ = {};
}

void ResultPopup::OnNext() {
    if (!Services() || !next_) return;
    next_->interactable = false;
    Engine::Ref<ResultPopup> self = this;
    const std::uint64_t pressedOn = showing_;
    Services()->Flow().ContinueFromResult([self, pressedOn] {
        if (ResultPopup* popup = self.Get()) popup->Continue(pressedOn);
    });
}

void ResultPopup::Continue(std::uint64_t pressedOn) {
    // An answer for a result shown earlier must neither revive Next under a press still waiting on
    // this result nor start a stage from it.
    if (pressedOn != showing_) return;
    if (next_) next_->interactable = true;
    Core::GameFlow& flow = Services()->Flow();
    // The player may have left the result (the back key to the stage map) while an advertisement
    // showed; starting a stage from there would pull them out of wherever they went.
    if (flow.States().Current() != Core::GameState::StageCompleted) return;
    std::int32_t id = 1;
    if (const auto last = flow.LastOutcome()) id = last->StageId + 1;
    else if (const auto& play = flow.Session()) id = play->Stage().id + 1;
    if (!flow.StartStage(id, false)) flow.ExitStage(Core::GameState::Home);
}

void ResultPopup::OnNewDesign() {
    if (!shownOutcome_ || shownOutcome_->Cosmetics.empty() || !DesignsRequested.HasHandlers()) return;
    DesignsRequested.Raise(shownOutcome_->Cosmetics.front().category);
}

Engine::UiImage* ResultPopup::Star(int index) const {
    return index >= 0 && index < 3 ? stars_[static_cast<std::size_t>(index)].Get() : nullptr;
}

Engine::RectNode* ResultPopup::Reward() const {
    Engine::Label* label = reward_.Get();
    return label ? &label->Node() : nullptr;
}

std::string ResultPopup::RewardText() const { return reward_ ? reward_->text : std::string(); }

bool ResultPopup::IsRevealing() const { return reveal_ && IsRoutineRunning(reveal_); }

}  // namespace Brimwell::View
