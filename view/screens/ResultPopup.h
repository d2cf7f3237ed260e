#pragma once
// The popup of a completed stage: stars, reward and Next. Not a dialog; the view root shows it after
// the board settles and hides it when the state leaves StageCompleted.
#include "core/Event.h"
#include "game/cosmetics/CosmeticCategory.h"
#include "game/flow/StageOutcome.h"
#include "view/screens/ScreenView.h"

namespace Brimwell::View {

class AchievementToast;

class ResultPopup final : public ScreenView {
public:
    Event<Cosmetics::CosmeticCategory> DesignsRequested;

    void Connect(AchievementToast* toast) { toast_ = toast; }
    void Show(const Core::StageOutcome& outcome) { (void)outcome; SetVisible(true); }

protected:
    void Build() override;

private:
    AchievementToast* toast_ = nullptr;
};

}  // namespace Brimwell::View
