#pragma once
// The view root: the one scene component that turns the running game services into a visible game.
// When it first runs (after the host built the services) it fits the camera, makes sure an event
// system exists, builds the background canvas with the live background, the board, the home shelf and
// the interface canvas with every screen and popup, connects them to each other and to the services,
// blocks board taps over the interface and on busy bottles, follows the game flow and the state
// machine, and shows the screens of the current state. After every frame's updates it tells the board
// how much of the screen the HUD bars and the unsafe margins take.
//
// Which screens show depends on the game state alone (ApplyState); the result and stuck popups wait
// for the board's pours to settle first, and a wait whose state has passed shows nothing. A hint press
// searches on the hint runner's worker and turns its answer into a paid offer or a suggestion.
//
// Without the host's services or an art catalog the root logs one error, disables itself and builds
// nothing. It owns everything it builds (children of its own object, destroyed with it); tear-down
// undoes its subscriptions on the services and drops any hint still on its way.
//
// Main thread only; the hint search is the one piece of work done elsewhere.
#include "core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/cosmetics/CosmeticCategory.h"
#include "game/flow/BackAction.h"
#include "game/flow/GameState.h"
#include "game/flow/StageOutcome.h"
#include "view/screens/ShopTab.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Core {
class GameServices;
}
namespace Brimwell::Cosmetics {
struct CosmeticDefinition;
}
namespace Brimwell::Gameplay {
class AsyncHintRunner;
class PuzzleSession;
struct HintResult;
}  // namespace Brimwell::Gameplay
namespace Brimwell::Engine {
class Camera;
class Canvas;
class RectNode;
class SceneObject;
}  // namespace Brimwell::Engine
namespace Brimwell::Runtime {
class BoardTapInput;
}

namespace Brimwell::View {

struct ArtCatalog;
class AchievementToast;
class AchievementsPopup;
class BackgroundView;
class BoardView;
class DailyRewardPopup;
class ExitPopup;
class HomeScreen;
class HomeShelf;
class HudScreen;
class OfferPopup;
class PausePopup;
class ResultPopup;
class SaveNoticePopup;
class SettingsPopup;
class ShopPopup;
class StageMapScreen;
class StuckPopup;
class TipBanner;
class TutorialHand;

class GameView final : public Engine::Component {
public:
    static constexpr const char* MissingServicesError =
        "[Tallquill] GameView needs the running GameBootstrap and an ArtCatalog.";
    // Stages a player must have completed before the daily reward popup opens by itself.
    static constexpr int DailyRewardAutoOpenAfterStages = 3;
    static constexpr float ResultDelay = 0.45f;
    static constexpr float StuckDelay = 0.3f;
    static constexpr int InterfaceLayer = 5;

    GameView();
    ~GameView() override;

    // ---- scene fields, set before start
    std::shared_ptr<const ArtCatalog> art;
    // None: the scene's main camera.
    Engine::Ref<Engine::Camera> worldCamera;
    // None: any tap input found in the scene; with none there, no blockers are installed.
    Engine::Ref<Runtime::BoardTapInput> tapInput;

    void Configure(std::shared_ptr<const ArtCatalog> catalog, Engine::Camera* cameraToUse, Runtime::BoardTapInput* taps);

    // ---- read-backs (inspection and tests)
    bool IsReady() const noexcept { return ready_; }
    const std::shared_ptr<const ArtCatalog>& Art() const noexcept { return art; }
    const std::shared_ptr<Core::GameServices>& Services() const noexcept { return services_; }
    Engine::Camera* WorldCamera() const { return worldCamera.Get(); }
    Engine::Canvas* UiCanvas() const { return uiCanvas_.Get(); }
    Engine::RectNode* SafeAreaNode() const { return safeArea_.Get(); }
    BoardView* Board() const { return board_.Get(); }
    HomeShelf* Shelf() const { return shelf_.Get(); }
    BackgroundView* Background() const { return background_.Get(); }
    HomeScreen* Home() const { return home_.Get(); }
    StageMapScreen* Map() const { return map_.Get(); }
    HudScreen* Hud() const { return hud_.Get(); }
    TutorialHand* Tutorial() const { return tutorial_.Get(); }
    TipBanner* Tip() const { return tip_.Get(); }
    StuckPopup* Stuck() const { return stuck_.Get(); }
    ResultPopup* Result() const { return result_.Get(); }
    AchievementToast* AchievementBanner() const { return toast_.Get(); }
    PausePopup* Pause() const { return pause_.Get(); }
    OfferPopup* Offer() const { return offer_.Get(); }
    ExitPopup* Exit() const { return exit_.Get(); }
    SettingsPopup* Settings() const { return settings_.Get(); }
    DailyRewardPopup* Daily() const { return daily_.Get(); }
    AchievementsPopup* Achievements() const { return achievements_.Get(); }
    ShopPopup* Shop() const { return shop_.Get(); }
    SaveNoticePopup* SaveNotice() const { return saveNotice_.Get(); }
    // The id the background view shows; none without a background view.
    std::optional<std::string> BackgroundShown() const;
    bool DailyOffered() const noexcept { return dailyOffered_; }
    bool HintBusy() const;

    // ---- operations the wiring calls, open for tools and tests
    void ApplyState(Core::GameState state);
    void OfferDailyReward();
    void OnHintRequested();
    void OnBackAction(Core::BackAction action);
    void OnSessionStarted(const std::shared_ptr<Gameplay::PuzzleSession>& session);
    void OnSessionEnded(const std::shared_ptr<Gameplay::PuzzleSession>& session);
    void OnStageCompleted(const Core::StageOutcome& outcome);
    void OnCosmeticChanged(Cosmetics::CosmeticCategory category, const std::string& id);
    void OnCosmeticUnlocked(const Cosmetics::CosmeticDefinition& item);
    // Shows that background live; none shows the selected background again.
    void ShowBackground(std::optional<std::string_view> cosmeticId);
    void AnnounceAchievements();
    void WearSkin(const std::string& id);
    // Where the designs button opens the shop: where new designs wait, backgrounds first.
    ShopTab DesignsTab() const;
    // True before start-up finished and over any interface element that takes pointer hits.
    bool IsBoardInputBlocked(Engine::Vec2 screenPosition) const;
    // The board's top and bottom margins in world units for this frame's camera, canvas scale, safe
    // area and HUD; what the late pass hands to the board.
    struct Insets {
        float top = 0;
        float bottom = 0;
    };
    std::optional<Insets> ComputeInsets() const;

    // Creates an "EventSystem" object, kept across scene loads, unless an event system is current.
    static void EnsureEventSystem();

protected:
    void OnStart() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    template <typename T>
    T& CreateScreen(const std::string& screenName);
    Engine::Canvas& CreateCanvas(const std::string& canvasName, int order, float planeDistance);
    void BuildBackground();
    void BuildScreens();
    void WireScreens();
    void Subscribe();
    void InstallTapBlockers();
    void OnStateChanged(Core::GameState from, Core::GameState to);
    void OnHintReady(const std::weak_ptr<Gameplay::PuzzleSession>& asked, const Gameplay::HintResult& hint);
    Engine::Routine ShowResultWhenSettled(std::shared_ptr<const Core::StageOutcome> outcome);
    Engine::Routine ShowStuckWhenSettled();
    Engine::Routine WaitForSettledBoard();
    Core::GameState CurrentState() const;

    std::shared_ptr<Core::GameServices> services_;
    std::unique_ptr<Gameplay::AsyncHintRunner> hints_;
    Engine::Ref<Engine::Canvas> uiCanvas_;
    Engine::Ref<Engine::RectNode> safeArea_;
    Engine::Ref<BoardView> board_;
    Engine::Ref<HomeShelf> shelf_;
    Engine::Ref<BackgroundView> background_;
    Engine::Ref<HomeScreen> home_;
    Engine::Ref<StageMapScreen> map_;
    Engine::Ref<HudScreen> hud_;
    Engine::Ref<TutorialHand> tutorial_;
    Engine::Ref<TipBanner> tip_;
    Engine::Ref<StuckPopup> stuck_;
    Engine::Ref<ResultPopup> result_;
    Engine::Ref<AchievementToast> toast_;
    Engine::Ref<PausePopup> pause_;
    Engine::Ref<OfferPopup> offer_;
    Engine::Ref<ExitPopup> exit_;
    Engine::Ref<SettingsPopup> settings_;
    Engine::Ref<DailyRewardPopup> daily_;
    Engine::Ref<AchievementsPopup> achievements_;
    Engine::Ref<ShopPopup> shop_;
    Engine::Ref<SaveNoticePopup> saveNotice_;

    std::optional<bool> lastInStage_;
    bool dailyOffered_ = false;
    bool ready_ = false;
    bool started_ = false;  // start-up got past its checks: there is something to tear down

    Event<>::Handle stateChanged_ = 0, backAction_ = 0, sessionStarted_ = 0, sessionEnded_ = 0, stageCompleted_ = 0;
    Event<>::Handle selectionChanged_ = 0, newItemsChanged_ = 0, unlocked_ = 0;
};

}  // namespace Brimwell::View
