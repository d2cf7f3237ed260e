#pragma once
// Announces a batch of newly unlocked achievements: a pill drops in from the top edge, holds for two
// seconds and slides back out (2.6 s in all, on unscaled time). A batch of more than one shows its
// size in Persian digits on a badge; the pill never names the achievements. A new batch during an
// announcement replaces it and starts again from above the screen; there is no queue. Tapping the
// pill raises Tapped. Not a dialog: no part in back navigation.
#include "core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "view/screens/ScreenView.h"

#include <span>
#include <string>
#include <vector>

namespace Brimwell::Achievements {
struct AchievementDefinition;
}
namespace Brimwell::Engine {
class Button;
class Label;
class RectNode;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class AchievementToast final : public ScreenView {
public:
    static constexpr float ShownY = -230;
    static constexpr float HiddenY = 160;
    static constexpr float HoldSeconds = 2;
    static constexpr Engine::Vec2 PillSize{430, 104};

    Event<> Tapped;

    // Null entries do not count; a batch of none is ignored.
    void Show(std::span<const Achievements::AchievementDefinition* const> achievements);
    void Show(const std::vector<Achievements::AchievementDefinition>& achievements);
    void Hide();

    int Announced() const noexcept { return announced_; }
    int ShownCount() const noexcept { return shownCount_; }
    Engine::Button* Button() const { return button_.Get(); }
    Engine::RectNode* Pill() const { return pill_.Get(); }
    bool BadgeShown() const;
    std::string CountText() const;

protected:
    void Build() override;

private:
    Engine::Routine Play();

    Engine::Ref<Engine::RectNode> pill_;
    Engine::Ref<Engine::UiImage> countBadge_;
    Engine::Ref<Engine::Label> count_;
    Engine::Ref<Engine::Button> button_;
    Engine::RoutineHandle running_{};
    int announced_ = 0;
    int shownCount_ = 0;
};

}  // namespace Brimwell::View
