#pragma once
// The screen of the Home state: the logo with its moving shine, the pill with the stage Play starts,
// the pulsing Play button, the coin pill, settings, and the menu (stage map, daily reward,
// achievements, designs) with notification dots. Not a dialog; the view root shows it in Boot and Home
// and turns its events into dialogs.
//
// The first showing in a run plays the intro: the logo rises from mid-screen to its place and the
// stage pill, Play and the menu pop in one after the other (about 1.83 s), then IntroDone is set and
// IntroFinished raised. Later showings play no intro. An intro cut short by hiding the screen puts its
// end state in place at once, so the menu is never left half-grown and IntroDone still comes true.
//
// Every showing rereads the balance, the stage and the three dots; while shown, the coin amount follows
// the wallet. Main thread only.
#include "core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "view/screens/ScreenView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Brimwell::Engine {
class Button;
class Label;
class Material;
class RectNode;
class UiImage;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class HomeScreen final : public ScreenView {
public:
    // The logo's resting place under the top anchor.
    static constexpr Engine::Vec2 LogoPosition{0, -470};

    Event<> SettingsRequested;
    Event<> DailyRequested;
    Event<> AchievementsRequested;
    Event<> ThemesRequested;
    Event<> IntroFinished;

    // True once the intro of this run has played (or was cut short into its end state).
    bool IntroDone() const noexcept { return introDone_; }
    bool IsSettled() const noexcept override { return ScreenView::IsSettled() && introDone_; }
    // True once the intro has been started; it never starts again in this screen's life.
    bool IntroPlayed() const noexcept { return introPlayed_; }

    // The stage Play starts and the pill shows: the resumable stage when there is one, else the
    // progression's current stage.
    std::int32_t PlayStage() const;

    // Each sets its dot from its rule: the daily reward can be claimed; unseen unlocked achievements;
    // designs marked new in either category.
    void RefreshDailyDot();
    void RefreshAchievementsDot();
    void RefreshDesignsDot();

    // Read-backs.
    bool DailyDotShown() const;
    bool AchievementsDotShown() const;
    bool DesignsDotShown() const;
    bool LogoShimmers() const noexcept { return logoShine_ != nullptr; }
    const std::shared_ptr<Engine::Material>& LogoShine() const noexcept { return logoShine_; }
    Engine::RectNode* CoinCounter() const { return coinPill_.Get(); }
    Engine::RectNode* Logo() const { return logo_.Get(); }
    Engine::RectNode* StagePill() const { return stage_.Get(); }
    Engine::RectNode* PlayRoot() const { return playRoot_.Get(); }
    Engine::RectNode* Menu() const { return menu_.Get(); }
    Engine::Button* PlayButton() const { return play_.Get(); }
    Engine::Button* CoinsButton() const { return coinsButton_.Get(); }
    Engine::Button* SettingsButton() const { return settings_.Get(); }
    Engine::Button* MapButton() const { return map_.Get(); }
    Engine::Button* DailyButton() const { return daily_.Get(); }
    Engine::Button* AchievementsButton() const { return achievements_.Get(); }
    Engine::Button* ThemesButton() const { return themes_.Get(); }
    std::string StageText() const;
    std::string CoinsText() const;

protected:
    void Build() override;
    void OnShown() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void OnPlay();
    void ShowCoins();
    Engine::Routine Intro();
    // The intro's last state: logo in place, every popped part at scale 1, IntroDone set.
    void SettleIntro();
    static void SetDot(const Engine::Ref<Engine::UiImage>& dot, bool on);
    static bool DotShown(const Engine::Ref<Engine::UiImage>& dot);

    bool introPlayed_ = false;
    bool introDone_ = false;
    std::uint64_t balanceHandle_ = 0;
    std::shared_ptr<Engine::Material> logoShine_;

    Engine::Ref<Engine::RectNode> logo_, stage_, playRoot_, menu_, coinPill_;
    Engine::Ref<Engine::Label> stageNumber_, coins_;
    Engine::Ref<Engine::UiImage> shine_, dailyDot_, achievementsDot_, designsDot_;
    Engine::Ref<Engine::Button> play_, coinsButton_, settings_, map_, daily_, achievements_, themes_;
};

}  // namespace Brimwell::View
