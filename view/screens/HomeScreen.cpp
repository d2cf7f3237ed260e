/*
 * Builds the home page from catalog art and keeps its stage number, coins and notice dots in step
 * with the services. Build creates the nodes; each showing refreshes the values and the first one
 * also starts the intro, while OnFrame animates the play button and the visible dots. Play and map
 * act on the services directly, and the other menu buttons and settings raise events for a
 * listener to answer. The intro and OnDisabled share introPlayed_ and introDone_, so IntroFinished
 * is raised when the animation ends and also when hiding cuts it short.
 */
#include "view/screens/HomeScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/PropertySheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "view/art/ArtCatalog.h"
#include "view/kit/Ease.h"
#include "view/kit/PersianNumbers.h"
#include "view/kit/Tween.h"
#include "view/kit/Ui.h"
#include "view/screens/HudScreen.h"

#include <cmath>

namespace Brimwell::View {

namespace {

constexpr Engine::Vec4 ShineSweep{3, 0.075f, 0.9f, 0};
constexpr Engine::Color ShineColor{1, 0.98f, 0.88f, 1};
constexpr float ShineSpread = 0.21f;
constexpr float DotScale = 0.55f;
// Measured from the button's top right corner; the negative values move the dot left and down,
// into the button.
constexpr Engine::Vec2 DotPosition{-26, -32};

// Accepts null because the intro passes references that may have gone empty between frames.
void SetScale(Engine::RectNode* rect, float s) {
    if (rect) rect->Transform().SetLocalScale({s, s, s});
}

void SetScale(Engine::Button* button, float s) {
    if (button) button->Transform().SetLocalScale({s, s, s});
}

}  // namespace

void HomeScreen::Build() {
    const ArtCatalog& art = *Art();

    Engine::UiImage& logo = Ui::AddImage("Logo", &Object(), art.logo, Ui::Top, LogoPosition);
    logo_ = logo.Node();
    if (art.uiShimmerMaterial) {
        // A second logo of the same size laid over the first. As its child it follows the logo
        // through the intro.
        Engine::UiImage& shine = Ui::AddImage("Shine", &logo.Object(), art.logo, Ui::Center, {0, 0}, logo.Node().Size());
        // A copy, so the values set below stay out of the catalog's shared material.
        logoShine_ = art.uiShimmerMaterial->Copy();
        logoShine_->SetVector(Engine::PropertyId("_Sweep"), ShineSweep);
        logoShine_->SetColor(Engine::PropertyId("_SweepColor"), ShineColor);
        logoShine_->SetFloat(Engine::PropertyId("_Spread"), ShineSpread);
        shine.material = logoShine_;
        shine_ = shine;
    }

    Engine::UiImage& stage = Ui::AddImage("Stage", &Object(), art.hudPill, Ui::Center, {0, 130}, Engine::Vec2{380, 128});
    stage_ = stage.Node();
    Ui::AddImage("Label", &stage.Object(), art.stageLabel, Ui::Center, {64, 6});
    stageNumber_ = Ui::AddLabel("Number", &stage.Object(), art.font, 70, Engine::Color::White(), Ui::Center, {-72, 12}, {170, 110});

    const Engine::Vec2 playSize = Ui::NativeSize(art.playButton);
    // The button gets a root of its own because two animations scale it: OnFrame pulses the root,
    // the intro grows the button. On a single node the pulse would overwrite the intro's scale.
    Engine::RectNode& playRoot = Ui::Place(Ui::Node("PlayRoot", &Object()), Ui::Center, {0, -70}, playSize);
    playRoot_ = playRoot;
    play_ = Ui::AddButton("Play", &playRoot.Object(), art.playButton, Ui::Center, {0, 0}, [this] { OnPlay(); });

    Engine::Label* coins = nullptr;
    Engine::Button& pill = HudScreen::CoinCounterButton(Object(), art, {}, coins, false);
    coinsButton_ = pill;
    coinPill_ = pill.Object().Get<Engine::RectNode>();
    coins_ = coins;

    settings_ = Ui::AddButton("Settings", &Object(), art.settingsButton, Ui::TopLeft, {110, -118},
                              [this] { SettingsRequested.Raise(); });

    // One parent for the four buttons lets the intro grow the whole row with a single scale. They
    // stand 220 apart, centred on it.
    Engine::RectNode& menu = Ui::Place(Ui::Node("Menu", &Object()), Ui::Center, {0, -290}, {900, 180});
    menu_ = menu;
    // Right to left, as the interface reads.
    map_ = Ui::AddButton("Map", &menu.Object(), art.mapButton, Ui::Center, {330, 0}, [this] {
        if (Services()) Services()->States().TryTransition(Core::GameState::StageSelection);
    });
    daily_ = Ui::AddButton("Daily", &menu.Object(), art.dailyButton, Ui::Center, {110, 0}, [this] { DailyRequested.Raise(); });
    achievements_ = Ui::AddButton("Achievements", &menu.Object(), art.trophyButton, Ui::Center, {-110, 0},
                                  [this] { AchievementsRequested.Raise(); });
    themes_ = Ui::AddButton("Themes", &menu.Object(), art.themeButton, Ui::Center, {-330, 0}, [this] { ThemesRequested.Raise(); });

    const Engine::Vec2 dotSize = Ui::NativeSize(art.countBadge) * DotScale;
    const auto addDot = [&](Engine::Button& button) -> Engine::UiImage& {
        return Ui::AddImage("Dot", &button.Object(), art.countBadge, Ui::TopRight, DotPosition, dotSize);
    };
    dailyDot_ = addDot(*daily_);
    achievementsDot_ = addDot(*achievements_);
    designsDot_ = addDot(*themes_);
}

// An unfinished stage comes before progress: with stage 7 resumable and 9 current this gives 7,
// and with 0 resumable it gives 9. Without services it is 1.
std::int32_t HomeScreen::PlayStage() const {
    if (!Services()) return 1;
    const std::int32_t resumable = Services()->Flow().ResumableStageId();
    return resumable > 0 ? resumable : Services()->Progression().CurrentStage();
}

void HomeScreen::OnShown() {
    ShowCoins();
    if (stageNumber_) stageNumber_->text = PersianNumbers::Format(PlayStage());
    RefreshDailyDot();
    RefreshAchievementsDot();
    RefreshDesignsDot();
    if (!introPlayed_) {
        // Set before the routine starts, so an intro cut short is settled by OnDisabled and not
        // played again at the next showing.
        introPlayed_ = true;
        StartRoutine(Intro());
    }
}

void HomeScreen::ShowCoins() {
    if (Services() && coins_) HudScreen::ShowBalance(*coins_, Services()->Wallet().Balance());
}

void HomeScreen::OnEnabled() {
    if (!Services()) return;
    auto& wallet = Services()->Wallet();
    // A handle of 0 means not subscribed. Removing an old one first keeps a repeated enable from
    // leaving two handlers on the wallet.
    if (balanceHandle_ != 0) wallet.BalanceChanged.Remove(balanceHandle_);
    balanceHandle_ = wallet.BalanceChanged.Add([this](std::int64_t, std::int64_t, const std::string&) { ShowCoins(); });
}

void HomeScreen::OnDisabled() {
    if (Services() && balanceHandle_ != 0) Services()->Wallet().BalanceChanged.Remove(balanceHandle_);
    balanceHandle_ = 0;
    // Hiding has already stopped the intro routine. Left where it stopped, the menu would stay
    // half-grown for the rest of the run and the daily reward would never open by itself.
    if (introPlayed_ && !introDone_) {
        SettleIntro();
        // Nobody is left to hear it while the screen itself is being destroyed.
        if (!IsDestroyed()) IntroFinished.Raise();
    }
}

void HomeScreen::OnDestroyed() {
    // The image lets go of the copied material before this screen drops its own hold on it.
    if (Engine::UiImage* shine = shine_.Get()) shine->material = nullptr;
    logoShine_.reset();
}

void HomeScreen::OnFrame() {
    // Unscaled time keeps the page moving even if game time is slowed or stopped.
    const float t = Engine::Time::UnscaledTime();
    if (Engine::RectNode* root = playRoot_.Get()) {
        // Swings between 0.965 and 1.035, about once every two seconds.
        const float pulse = 1 + 0.035f * std::sin(3.2f * t);
        root->Transform().SetLocalScale({pulse, pulse, 1});
    }
    // The absolute value makes the dots only grow, from 1 to 1.12 and back, a little under once a
    // second.
    const float bounce = 1 + 0.12f * std::fabs(std::sin(3 * t));
    for (const auto* dot : {&dailyDot_, &achievementsDot_, &designsDot_}) {
        if (DotShown(*dot)) (*dot)->Transform().SetLocalScale({bounce, bounce, bounce});
    }
}

void HomeScreen::OnPlay() {
    // A stage that cannot start leaves the screen as it is.
    if (Services()) (void)Services()->Flow().StartStage(PlayStage(), true);
}

void HomeScreen::SetDot(const Engine::Ref<Engine::UiImage>& dot, bool on) {
    if (Engine::UiImage* image = dot.Get()) image->Object().SetActive(on);
}

// Reads the dot's own switch, so the answer does not depend on whether the screen around it is
// showing.
bool HomeScreen::DotShown(const Engine::Ref<Engine::UiImage>& dot) {
    const Engine::UiImage* image = dot.Get();
    return image && image->Object().IsActiveSelf();
}

void HomeScreen::RefreshDailyDot() {
    if (Services()) SetDot(dailyDot_, Services()->DailyRewards().GetStatus().CanClaim);
}

void HomeScreen::RefreshAchievementsDot() {
    if (Services()) SetDot(achievementsDot_, Services()->Achievements().NewCount() > 0);
}

void HomeScreen::RefreshDesignsDot() {
    if (!Services()) return;
    const auto& cosmetics = Services()->Cosmetics();
    // One dot stands for both categories: a new background or a new bottle is enough to light it.
    SetDot(designsDot_, cosmetics.NewCount(Cosmetics::CosmeticCategory::Background) +
                                cosmetics.NewCount(Cosmetics::CosmeticCategory::Bottle) >
                            0);
}

bool HomeScreen::DailyDotShown() const { return DotShown(dailyDot_); }
bool HomeScreen::AchievementsDotShown() const { return DotShown(achievementsDot_); }
bool HomeScreen::DesignsDotShown() const { return DotShown(designsDot_); }

std::string HomeScreen::StageText() const { return stageNumber_ ? stageNumber_->text : std::string(); }
std::string HomeScreen::CoinsText() const { return coins_ ? coins_->text : std::string(); }

// Jumps to the end values of Intro, so a change to where the animation ends must be made here too.
// It raises no event; the caller decides that.
void HomeScreen::SettleIntro() {
    if (Engine::RectNode* logo = logo_.Get()) logo->SetAnchoredPosition(LogoPosition);
    SetScale(stage_.Get(), 1);
    SetScale(play_.Get(), 1);
    SetScale(menu_.Get(), 1);
    introDone_ = true;
}

Engine::Routine HomeScreen::Intro() {
    // Hidden before the first wait, so these parts are not drawn at full size for a frame.
    SetScale(stage_.Get(), 0);
    SetScale(play_.Get(), 0);
    SetScale(menu_.Get(), 0);
    co_await Engine::NextFrame{};

    // The middle of the screen, in the logo's space under its top anchor; read after a frame so the
    // screen's own rectangle has its laid-out height.
    const Engine::RectNode* screen = Object().Get<Engine::RectNode>();
    // Offsets under the top anchor run downwards as negatives: a screen 1920 high gives a centre
    // of -960.
    const Engine::Vec2 center{0, screen ? -screen->Size().y / 2 : LogoPosition.y};
    logo_->SetAnchoredPosition(center);
    SetScale(stage_.Get(), 0);
    SetScale(play_.Get(), 0);
    co_await Tween::Wait(0.35f);

    // OutBack runs past 1 before it settles, so the logo overshoots its place slightly and
    // returns; at e = 1 the sum is exactly LogoPosition.
    co_await Tween::Run(0.6f, Ease::OutBack, [this, center](float e) {
        if (Engine::RectNode* logo = logo_.Get()) logo->SetAnchoredPosition(center + (LogoPosition - center) * e);
    });
    // The parts grow one after another, since each step is awaited. With the pause and the logo's
    // move the intro takes about 1.83 seconds.
    co_await Tween::Run(0.28f, Ease::OutBack, [this](float e) { SetScale(stage_.Get(), e); });
    co_await Tween::Run(0.32f, Ease::OutBack, [this](float e) { SetScale(play_.Get(), e); });
    co_await Tween::Run(0.28f, Ease::OutBack, [this](float e) { SetScale(menu_.Get(), e); });

    // Set before the event is raised, so a listener that asks IntroDone, as the daily reward offer
    // does, already gets true.
    introDone_ = true;
    IntroFinished.Raise();
}

}  // namespace Brimwell::View
