#pragma once
// The screen of the Home state: the logo, the stage pill, Play, the coin pill, settings and the menu
// with its notification dots. Not a dialog; the view root shows it in Boot and Home and turns its
// events into dialogs.
#include "core/Event.h"
#include "view/screens/ScreenView.h"

namespace Brimwell::View {

class HomeScreen final : public ScreenView {
public:
    Event<> SettingsRequested;
    Event<> DailyRequested;
    Event<> AchievementsRequested;
    Event<> ThemesRequested;
    Event<> IntroFinished;

    // True once the intro of this run has played (or was cut short into its end state).
    bool IntroDone() const noexcept { return introDone_; }

    void RefreshDailyDot() {}
    void RefreshAchievementsDot() {}
    void RefreshDesignsDot() {}

protected:
    void Build() override;

private:
    bool introDone_ = false;
};

}  // namespace Brimwell::View
