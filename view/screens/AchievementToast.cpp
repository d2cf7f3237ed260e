/*
 * Announces a batch of achievements with one pill that drops in, holds and rises again. Build has
 * to run before Show, which uses the badge and the label it creates. Show counts the batch,
 * updates the badge and starts Play; a finished Play and Hide both clear running_ and announced_
 * and make the toast invisible. A new Show stops the routine still running, so two of them never
 * move the pill at once.
 */
#include "view/screens/AchievementToast.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/achievements/AchievementDefinition.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Ease.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/Tween.h"
#include "view/kit/Ui.h"

#include <algorithm>

namespace Brimwell::View {

void AchievementToast::Build() {
    const ArtCatalog& art = *Art();
    Engine::Button& pill = Ui::AddButton("Pill", &Object(), art.hudPill, Ui::Top, {0, HiddenY}, [this] { Tapped.Raise(); }, PillSize);
    button_ = pill;
    pill_ = pill.Object().Get<Engine::RectNode>();
    Ui::AddImage("Medal", &pill.Object(), art.medal, Ui::Center, {PillSize.x / 2 - 58, 2}, Ui::NativeSize(art.medal) * 0.62f);
    Ui::AddImage("Title", &pill.Object(), art.newAchievementTitle, Ui::Center, {-34, 4},
                 Ui::NativeSize(art.newAchievementTitle) * 0.62f);
    // Off the medal's ribbon: on the pill's end, beside the medal.
    countBadge_ = Ui::AddImage("CountBadge", &pill.Object(), art.countBadge, Ui::Center, {PillSize.x / 2 + 6, 30},
                               Ui::NativeSize(art.countBadge) * 0.5f);
    count_ = Ui::AddLabel("Count", &countBadge_->Object(), art.font, 34, Engine::Color::White(), Ui::Center, {0, 3}, {60, 50});
}

void AchievementToast::Show(std::span<const Achievements::AchievementDefinition* const> achievements) {
    // Null entries do not count: three entries with one null show 2. An empty or all-null batch
    // returns at once and leaves a toast in progress alone.
    const int n = static_cast<int>(std::count_if(achievements.begin(), achievements.end(), [](auto* a) { return a != nullptr; }));
    if (n == 0) return;
    if (running_) StopRoutine(running_);
    running_ = {};
    announced_ = n;
    ++shownCount_;
    countBadge_->Object().SetActive(n > 1);
    count_->text = PersianNumbers::Format(n);
    SetVisible(true);
    running_ = StartRoutine(Play());
}

void AchievementToast::Show(const std::vector<Achievements::AchievementDefinition>& achievements) {
    std::vector<const Achievements::AchievementDefinition*> batch;
    batch.reserve(achievements.size());
    // The other Show only counts these pointers and keeps none, so the caller's vector need not
    // outlive the call.
    for (const auto& achievement : achievements) batch.push_back(&achievement);
    Show(std::span<const Achievements::AchievementDefinition* const>(batch));
}

void AchievementToast::Hide() {
    // Stopping leaves the pill where it was; the first step of the next Play takes it back to
    // HiddenY.
    if (running_) StopRoutine(running_);
    running_ = {};
    announced_ = 0;
    SetVisible(false);
}

Engine::Routine AchievementToast::Play() {
    // Without services the toast still plays, just without its feedback cue.
    if (Services()) Services()->Feedback().Emit(Core::FeedbackCue::Achievement);
    co_await Tween::Run(0.35f, Ease::OutBack, [this](float e) { pill_->SetAnchoredPosition({0, HiddenY - 390 * e}); });
    co_await Tween::Wait(HoldSeconds);
    co_await Tween::Run(0.25f, Ease::OutCubic, [this](float e) {
        // The drop ends at HiddenY - 390 and this rise starts at ShownY, so the two constants must
        // stay 390 apart or the pill jumps between them.
        pill_->SetAnchoredPosition({0, ShownY + 390 * std::clamp(e, 0.0f, 1.0f)});
    });
    running_ = {};
    announced_ = 0;
    SetVisible(false);
}

// This reads the badge's own active flag, so it can stay true after the toast is hidden; before
// Build it is false.
bool AchievementToast::BadgeShown() const { return countBadge_ && countBadge_->Object().IsActiveSelf(); }

std::string AchievementToast::CountText() const { return count_ ? count_->text : std::string(); }

}  // namespace Brimwell::View
