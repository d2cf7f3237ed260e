#pragma once
// The popup of a solved stage: the stars earned (none to three), the coins gained, Next to the
// following stage and, when the clear granted designs, a button to the designs shop. Not a dialog: no
// back-navigator entry, no close button, and its dimmer only swallows taps. The view root shows it
// once the last pours have settled and hides it when the state leaves StageCompleted.
//
// Every Show rereads the outcome and runs the reveal from its start, a running reveal stopped first:
// the panel pops in, the earned stars pop one after another with their cues, the reward bumps, the
// design button pops, and the clear's achievements go to the connected toast. Hiding ends a reveal
// still running.
//
// Next runs through the flow's result continuation (a paced interstitial may come first) and starts
// the stage after the shown one, once however often it is pressed; when that stage cannot start the
// player goes home. A continuation that arrives after the game has left the result starts nothing.
// Main thread only.
#include "core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/achievements/AchievementDefinition.h"
#include "game/cosmetics/CosmeticCategory.h"
#include "game/flow/StageOutcome.h"
#include "view/screens/ScreenView.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brimwell::Engine {
class Button;
class Label;
class RectNode;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class AchievementToast;

class ResultPopup final : public ScreenView {
public:
    // Raised by the new-design button with the category of the clear's first design.
    Event<Cosmetics::CosmeticCategory> DesignsRequested;

    // The toast the clear's achievements are announced on; none announces nothing.
    void Connect(AchievementToast* toast);
    // Shows the popup (when hidden) and runs the reveal for `outcome`; none shows no stars, "+۰", no
    // design button and announces nothing.
    void Show(std::optional<Core::StageOutcome> outcome);

    // Read-backs.
    Engine::Button* NextButton() const { return next_.Get(); }
    Engine::Button* NewDesignButton() const { return newDesign_.Get(); }
    Engine::RectNode* Panel() const { return panel_.Get(); }
    Engine::UiImage* Star(int index) const;
    Engine::RectNode* Reward() const;
    std::int32_t StarsShown() const noexcept { return starsShown_; }
    std::string RewardText() const;
    bool IsRevealing() const;
    const std::optional<Core::StageOutcome>& ShownOutcome() const noexcept { return shownOutcome_; }

protected:
    void Build() override;
    void OnShown() override;

private:
    struct RevealPlan {
        int earned = 0;
        std::int32_t coins = 0;
        bool designs = false;
        std::vector<Achievements::AchievementDefinition> achievements;
    };

    Engine::Routine Reveal(RevealPlan plan);
    void OnNext();
    void Continue(std::uint64_t pressedOn);
    void OnNewDesign();

    Engine::Ref<AchievementToast> toast_;
    std::optional<Core::StageOutcome> shownOutcome_;
    std::int32_t starsShown_ = 0;
    std::uint64_t showing_ = 0;  // counts the Shows, so a late answer knows its result
    Engine::RoutineHandle reveal_{};

    Engine::Ref<Engine::RectNode> panel_;
    std::array<Engine::Ref<Engine::UiImage>, 3> stars_;
    Engine::Ref<Engine::Label> reward_;
    Engine::Ref<Engine::Button> next_, newDesign_;
};

}  // namespace Brimwell::View
