/*
 * Builds the game's whole view under one root and connects it to the services. OnStart creates the
 * background, board, shelf and screens, then subscribes to the flow and applies the session and
 * state that already exist. From then on flow events bind and unbind the board and its companions,
 * screen events open other screens, and cosmetic events change the background or bottle skin.
 * OnDestroyed undoes what was added to the services and the tap input, which live longer than the
 * view. Two flags guard this: started_ lets session events and tear-down act, ready_ lets taps
 * reach the board.
 */
#include "view/screens/GameView.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectNode.h"
#include "game/GameServices.h"
#include "game/hints/AsyncHintRunner.h"
#include "game/threading/IMainThreadDispatcher.h"
#include "host/GameBootstrap.h"
#include "host/input/BoardTapInput.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BackgroundView.h"
#include "engine/core/StartupTimes.h"
#include "view/art/BottleSkinRenderer.h"
#include "view/art/BottleSkins.h"
#include "view/board/BoardView.h"
#include "view/board/HomeShelf.h"
#include "view/kit/CameraFitter.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Ui.h"
#include "view/kit/UiRaycast.h"
#include "view/screens/AchievementToast.h"
#include "view/screens/AchievementsPopup.h"
#include "view/screens/DailyRewardPopup.h"
#include "view/screens/ExitPopup.h"
#include "view/screens/HomeScreen.h"
#include "view/screens/HudScreen.h"
#include "view/screens/OfferPopup.h"
#include "view/screens/PageChrome.h"
#include "view/screens/PausePopup.h"
#include "view/screens/ResultPopup.h"
#include "view/screens/SaveNoticePopup.h"
#include "view/screens/SettingsPopup.h"
#include "view/screens/ShopPopup.h"
#include "view/screens/StageMapScreen.h"
#include "view/screens/StuckPopup.h"
#include "view/screens/TipBanner.h"
#include "view/screens/TutorialHand.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace Brimwell::View {

namespace {

// The frame loop's own queue, for a main thread on which nobody registered a dispatcher: hint answers
// then come back in the next frame's drain like any other posted work.
class EngineQueueDispatcher final : public Gameplay::IMainThreadDispatcher {
public:
    void Post(std::function<void()> action) override { Engine::MainThreadQueue::Shared().Post(std::move(action)); }
};

Gameplay::IMainThreadDispatcher* MainThread() {
    // A registered dispatcher is preferred. The fallback is static because the hint runner keeps
    // working through the returned pointer after this call.
    if (Gameplay::IMainThreadDispatcher* current = Gameplay::IMainThreadDispatcher::Current()) return current;
    static EngineQueueDispatcher queue;
    return &queue;
}

}  // namespace

GameView::GameView() = default;
// Defined here, where the type of the runner that hints_ owns is complete, as deleting it
// requires.
GameView::~GameView() = default;

// To be called before OnStart, which stops with an error when there is no catalog. A null camera
// or tap input is allowed: OnStart then looks for one itself.
void GameView::Configure(std::shared_ptr<const ArtCatalog> catalog, Engine::Camera* cameraToUse, Runtime::BoardTapInput* taps) {
    art = std::move(catalog);
    worldCamera = cameraToUse;
    tapInput = taps;
}

std::optional<std::string> GameView::BackgroundShown() const {
    const BackgroundView* view = background_.Get();
    return view ? view->ShownId() : std::nullopt;
}

bool GameView::HintBusy() const { return hints_ && hints_->IsBusy(); }

void GameView::OnStart() {
    services_ = Runtime::GameBootstrap::Services();
    if (!services_ || !art) {
        // Dropping the services keeps later checks for them honest when just the art was absent.
        // Since started_ stays false, OnDestroyed then returns at once and removes nothing that
        // was never added.
        services_.reset();
        Engine::Log::Error(MissingServicesError, &Object());
        SetEnabled(false);
        return;
    }
    // Set before the session is replayed below, because OnSessionStarted ignores calls until this
    // is true.
    started_ = true;
    Engine::StartupTimes::Timer timer("screens");

    if (!worldCamera) worldCamera = Engine::Camera::Main();
    // The fitter is added once per camera, so a camera that outlives this view does not collect a
    // second one.
    if (Engine::Camera* camera = worldCamera.Get(); camera && !camera->Get<CameraFitter>()) {
        camera->Object().Add<CameraFitter>();
    }
    if (!tapInput) tapInput = OwnerScene().FindAny<Runtime::BoardTapInput>(true);
    EnsureEventSystem();

    BottleSkinRenderer::Setup(art.get());
    // The current skin is set before the board and shelf are created, so they are built with the
    // selected bottle. With no selection it is the plain glass.
    BottleSkins::SetCurrent(services_->Cosmetics().GetSelected(Cosmetics::CosmeticCategory::Bottle).value_or(BottleSkins::PlainGlass));
    BuildBackground();

    Engine::SceneObject& boardObject = OwnerScene().CreateObject("Board", &Object());
    board_ = boardObject.Add<BoardView>();
    board_->Initialize(art, worldCamera.Get(), &services_->Feedback());

    Engine::SceneObject& shelfObject = OwnerScene().CreateObject("HomeShelf", &Object());
    shelf_ = shelfObject.Add<HomeShelf>();
    shelf_->Build(art, worldCamera.Get());

    BuildScreens();
    // Made after the screens and before the session replay, with a dispatcher that brings hint
    // answers back to the main thread.
    hints_ = std::make_unique<Gameplay::AsyncHintRunner>(services_->HintsPtr(), MainThread());
    InstallTapBlockers();
    services_->Feedback().SetPresentationTimesCues(true);
    Subscribe();
    // A session or state that began before Subscribe raises no event for this view, so both are
    // applied by hand. The session comes first, so the board and HUD are bound when the state is
    // applied.
    if (const auto& session = services_->Flow().Session()) OnSessionStarted(session);
    ApplyState(CurrentState());
    // A save that could not be read at start-up, or a first save that failed, is said at once.
    saveNotice_->ShowIfFailing();
    // Last, so that board taps stay blocked until the screens, session and state are in place.
    ready_ = true;
}

void GameView::EnsureEventSystem() {
    // An existing event system is kept. The one made here survives scene loads, so a later view
    // finds it and adds no other.
    if (Engine::EventSystem::Current()) return;
    Engine::Scene* scene = Engine::Scene::Current();
    if (!scene) return;
    Engine::SceneObject& object = scene->CreateObject("EventSystem");
    object.Add<Engine::EventSystem>();
    object.SetSurvivesSceneLoads(true);
}

// A higher order draws later and a larger distance lies farther from the camera: the background
// uses -100 at 60, the interface 100 at 5, which leaves the world's board and shelf room between
// them.
Engine::Canvas& GameView::CreateCanvas(const std::string& canvasName, int order, float planeDistance) {
    Engine::SceneObject& object = OwnerScene().CreateObject(canvasName, &Object());
    object.SetLayer(InterfaceLayer);
    object.Add<Engine::RectNode>();
    auto& canvas = object.Add<Engine::Canvas>();
    canvas.worldCamera = worldCamera.Get();
    canvas.planeDistance = planeDistance;
    canvas.SetSortingOrder(order);
    canvas.referencePixelsPerUnit = 100;
    // Applied at once, so that what is built under the canvas next already finds its scale.
    object.Add<ReferenceScaler>().Apply();
    return canvas;
}

void GameView::BuildBackground() {
    Engine::Canvas& canvas = CreateCanvas("Background", -100, 60);
    BackgroundView& view = BackgroundView::Create(canvas.Object(), art.get());
    // The first frame waits on this bake, whose cost is by the pixel: a smaller one first, the full
    // size once Home shows.
    view.ReduceFirstBake(BackgroundView::FirstBakeScale);
    background_ = view;
    PageChrome::SetBackground(&view);
    // No id means the player's selected background, as no preview is running yet.
    ShowBackground(std::nullopt);
}

// Adds a screen on a node filling the safe area and hands it the art and services. It needs
// safeArea_ to be set. The order of the calls is the stacking order: a screen created later is
// drawn over the earlier ones.
template <typename T>
T& GameView::CreateScreen(const std::string& screenName) {
    Engine::RectNode& node = Ui::Fill(screenName, &safeArea_->Object());
    T& screen = node.Object().template Add<T>();
    screen.Setup(art, services_);
    return screen;
}

void GameView::BuildScreens() {
    Engine::Canvas& canvas = CreateCanvas("UI", 100, 5);
    canvas.Object().Add<Engine::GraphicRaycaster>();
    uiCanvas_ = canvas;
    Engine::RectNode& safe = Ui::Fill("SafeArea", &canvas.Object());
    safe.Object().Add<SafeArea>().Apply();
    safeArea_ = safe;

    home_ = CreateScreen<HomeScreen>("Home");
    map_ = CreateScreen<StageMapScreen>("Map");
    hud_ = CreateScreen<HudScreen>("Hud");
    tutorial_ = CreateScreen<TutorialHand>("Tutorial");
    tip_ = CreateScreen<TipBanner>("Tip");
    // Tells the tip banner which part of the screen the bottles cover. It is computed when asked,
    // so it follows the current board and camera; without bottles, board or camera there is no
    // area to keep clear.
    tip_->keepInSight = [this]() -> std::optional<Engine::Rect> {
        const BoardView* board = board_.Get();
        const Engine::Camera* camera = worldCamera.Get();
        const std::optional<Engine::Rect> area = board ? board->BottleArea() : std::nullopt;
        if (!area || !camera) return std::nullopt;
        const Engine::Vec3 low = camera->WorldToScreen({area->x, area->y, 0});
        const Engine::Vec3 high = camera->WorldToScreen({area->x + area->width, area->y + area->height, 0});
        // The projected corners are put in order whichever way the axes run. Corners (100, 900)
        // and (500, 300) give x 100, y 300, width 400 and height 600.
        return Engine::Rect{std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x), std::fabs(high.y - low.y)};
    };
    stuck_ = CreateScreen<StuckPopup>("Stuck");
    result_ = CreateScreen<ResultPopup>("Result");
    toast_ = CreateScreen<AchievementToast>("AchievementBanner");
    pause_ = CreateScreen<PausePopup>("Pause");
    offer_ = CreateScreen<OfferPopup>("Offer");
    exit_ = CreateScreen<ExitPopup>("Exit");
    settings_ = CreateScreen<SettingsPopup>("Settings");
    daily_ = CreateScreen<DailyRewardPopup>("Daily");
    achievements_ = CreateScreen<AchievementsPopup>("Achievements");
    shop_ = CreateScreen<ShopPopup>("Shop");
    // Last, so that it shows over whatever popup was open when saving failed.
    saveNotice_ = CreateScreen<SaveNoticePopup>("SaveNotice");

    // These links need both screens to exist, so they wait until the whole set has been created.
    stuck_->Connect(hud_.Get());
    result_->Connect(toast_.Get());
    hud_->Connect(offer_.Get());
    WireScreens();
}

// The screens die with the view root, so their handlers may hold it; the services outlive it, so
// what is added to them is removed again at tear-down.
void GameView::WireScreens() {
    using Cosmetics::CosmeticCategory;
    Cosmetics::CosmeticService& cosmetics = services_->Cosmetics();

    // An id previews that background. No id ends the preview, as ShowBackground then falls back to
    // the selected one.
    shop_->PreviewBackground.Add([this](const std::optional<std::string>& id) {
        ShowBackground(id ? std::optional<std::string_view>(*id) : std::nullopt);
    });
    home_->ThemesRequested.Add([this] { shop_->Open(DesignsTab(), nullptr); });
    result_->DesignsRequested.Add([this](CosmeticCategory category) {
        shop_->Open(category == CosmeticCategory::Bottle ? ShopTab::Bottles : ShopTab::Backgrounds, nullptr);
    });
    // The handles returned by the services' events are kept, since OnDestroyed needs them to
    // remove these handlers. Those added to the screens' own events need none.
    selectionChanged_ = cosmetics.SelectionChanged.Add(
        [this](CosmeticCategory category, const std::string& id) { OnCosmeticChanged(category, id); });
    newItemsChanged_ = cosmetics.NewItemsChanged.Add([this] {
        if (home_) home_->RefreshDesignsDot();
    });
    unlocked_ = cosmetics.Unlocked.Add([this](const Cosmetics::CosmeticDefinition& item) { OnCosmeticUnlocked(item); });
    hud_->HintRequested.Add([this] { OnHintRequested(); });
    home_->SettingsRequested.Add([this] { settings_->Open(); });
    pause_->SettingsRequested.Add([this] { settings_->Open(); });
    home_->DailyRequested.Add([this] { daily_->Open(); });
    home_->AchievementsRequested.Add([this] { achievements_->Open(); });
    home_->IntroFinished.Add([this] { OfferDailyReward(); });
    daily_->Closed.Add([this] { home_->RefreshDailyDot(); });
    // Achievements are looked at again when the intro, the daily reward or the shop is done.
    // AnnounceAchievements itself decides whether a toast may appear, so these calls need no
    // conditions.
    home_->IntroFinished.Add([this] { AnnounceAchievements(); });
    daily_->Closed.Add([this] { AnnounceAchievements(); });
    shop_->Closed.Add([this] { AnnounceAchievements(); });
    achievements_->Seen.Add([this] { home_->RefreshAchievementsDot(); });
    // The toast is hidden before the page opens, so it does not stay over or under it.
    toast_->Tapped.Add([this] {
        toast_->Hide();
        achievements_->Open();
    });
}

void GameView::InstallTapBlockers() {
    Runtime::BoardTapInput* taps = tapInput.Get();
    if (!taps) return;
    // The hooks hold a reference that turns null with the view, not a bare this. Once the view is
    // gone the first hook blocks every point and the second reports no bottle as busy.
    Engine::Ref<GameView> self(this);
    taps->IsScreenPointBlocked = [self](Engine::Vec2 point) {
        const GameView* view = self.Get();
        return !view || view->IsBoardInputBlocked(point);
    };
    taps->IsContainerBlocked = [self](std::int32_t index) {
        const GameView* view = self.Get();
        const BoardView* board = view ? view->Board() : nullptr;
        // A busy bottle refuses taps by itself, while the others stay playable.
        return board && board->IsBottleBusy(index);
    };
}

// Each handle stored here is matched by a Remove in OnDestroyed; a new subscription to the flow or
// states needs its own pair.
void GameView::Subscribe() {
    Core::GameFlow& flow = services_->Flow();
    stateChanged_ = services_->States().StateChanged.Add([this](Core::GameState from, Core::GameState to) { OnStateChanged(from, to); });
    backAction_ = flow.BackActionRequested.Add([this](Core::BackAction action) { OnBackAction(action); });
    sessionStarted_ = flow.SessionStarted.Add([this](const std::shared_ptr<Gameplay::PuzzleSession>& s) { OnSessionStarted(s); });
    sessionEnded_ = flow.SessionEnded.Add([this](const std::shared_ptr<Gameplay::PuzzleSession>& s) { OnSessionEnded(s); });
    stageCompleted_ = flow.StageCompleted.Add([this](const Core::StageOutcome& outcome) { OnStageCompleted(outcome); });
}

void GameView::OnDestroyed() {
    if (!started_) return;
    // Cleared first, so that a session event raised during tear-down is ignored and a second call
    // does nothing.
    started_ = false;
    ready_ = false;
    // Gives the timing of cues back, undoing the call made in OnStart.
    services_->Feedback().SetPresentationTimesCues(false);
    Core::GameFlow& flow = services_->Flow();
    services_->States().StateChanged.Remove(stateChanged_);
    flow.BackActionRequested.Remove(backAction_);
    flow.SessionStarted.Remove(sessionStarted_);
    flow.SessionEnded.Remove(sessionEnded_);
    flow.StageCompleted.Remove(stageCompleted_);
    Cosmetics::CosmeticService& cosmetics = services_->Cosmetics();
    cosmetics.SelectionChanged.Remove(selectionChanged_);
    cosmetics.NewItemsChanged.Remove(newItemsChanged_);
    cosmetics.Unlocked.Remove(unlocked_);
    if (hints_) {
        hints_->Cancel();
        // The runner joins its worker and drops every answer on its way, none of which may reach a
        // view that is gone.
        hints_.reset();
    }
    // The tap input outlives the view root: its hooks must not call into it any more.
    if (Runtime::BoardTapInput* taps = tapInput.Get()) {
        taps->IsScreenPointBlocked = nullptr;
        taps->IsContainerBlocked = nullptr;
    }
    // The services outlive the screens too (the host survives scene loads). The screens are still
    // alive here, being destroyed after their parent: the HUD lets go of the running play, and every
    // back entry of an open popup goes, whose close action would otherwise reach a screen that is gone.
    if (HudScreen* hud = hud_.Get()) hud->Bind(nullptr);
    // These ids come from constants, so their entries can be removed without asking the screens.
    // The shop has two: its own and that of its preview.
    std::vector<std::string_view> backEntries{ExitPopup::DialogId, OfferPopup::DialogId, ShopPopup::DialogId, ShopPopup::PreviewId};
    // These dialogs are asked for their id through the base class; a screen that was never created
    // is null and is skipped.
    const DialogView* const dialogs[] = {tip_.Get(), settings_.Get(), daily_.Get(), achievements_.Get()};
    for (const DialogView* dialog : dialogs) {
        if (dialog) backEntries.push_back(dialog->DialogId());
    }
    Core::BackNavigator& back = services_->Back();
    for (const std::string_view id : backEntries) {
        // Repeats until the navigator finds no entry with this id, so even one registered twice is
        // gone. An id that is not registered ends the loop at the first call.
        while (back.RemoveDialog(id)) {
        }
    }
}

bool GameView::IsBoardInputBlocked(Engine::Vec2 screenPosition) const {
    // Blocked until OnStart has finished, and afterwards wherever interface lies under the point,
    // so a tap on a button does not also pour from the bottle behind it.
    return !ready_ || UiRaycast::IsOverUi(screenPosition);
}

void GameView::OnBackAction(Core::BackAction action) {
    // Other back actions are left alone here.
    if (action == Core::BackAction::ShowExitConfirmation && exit_) exit_->Show();
}

void GameView::OnSessionStarted(const std::shared_ptr<Gameplay::PuzzleSession>& session) {
    if (!started_) return;
    // A hint still being computed belongs to the previous board and must not be shown on the new
    // one.
    if (hints_) hints_->Cancel();
    board_->Bind(session);
    hud_->Bind(session);
    // The hand follows the bottles, so it starts after the board has been bound to the same
    // session.
    tutorial_->Follow(session, board_.Get(), worldCamera.Get());
    tip_->ShowFor(session);
}

void GameView::OnSessionEnded(const std::shared_ptr<Gameplay::PuzzleSession>& /*session*/) {
    if (!started_) return;
    // The pending hint is cancelled and the tip, hand and offer go before the board is unbound, so
    // none of them is left working on bottles that are no longer there. Unbinding the HUD comes
    // last.
    if (hints_) hints_->Cancel();
    tip_->Hide();
    tutorial_->Stop();
    offer_->Close();
    board_->Unbind();
    hud_->Bind(nullptr);
}

void GameView::OnCosmeticChanged(Cosmetics::CosmeticCategory category, const std::string& id) {
    if (category == Cosmetics::CosmeticCategory::Bottle) {
        WearSkin(id);
    } else if (category == Cosmetics::CosmeticCategory::Background) {
        // An empty id becomes no id, which makes ShowBackground read the selection from the
        // service. Categories other than the two handled here change nothing in this view.
        ShowBackground(id.empty() ? std::nullopt : std::optional<std::string_view>(id));
    }
}

// The item itself is not needed: the dot is refreshed from the service's current state.
void GameView::OnCosmeticUnlocked(const Cosmetics::CosmeticDefinition& /*item*/) {
    if (home_) home_->RefreshDesignsDot();
}

// With an id, shows exactly that background, selected or not, which is what a preview needs.
// Without one, shows the selected background, and passes on no id if there is no selection. Before
// BuildBackground has run it does nothing.
void GameView::ShowBackground(std::optional<std::string_view> cosmeticId) {
    BackgroundView* view = background_.Get();
    if (!view) return;
    if (cosmeticId) {
        view->Show(cosmeticId);
        return;
    }
    const std::optional<std::string> selected = services_->Cosmetics().GetSelected(Cosmetics::CosmeticCategory::Background);
    view->Show(selected ? std::optional<std::string_view>(*selected) : std::nullopt);
}

void GameView::WearSkin(const std::string& id) {
    BottleSkins::SetCurrent(id);
    if (board_) board_->SetSkin(id);
    if (shelf_) shelf_->SetSkin(id);
    // Released last: until the board and the shelf have both changed, one of them may still be
    // drawing with the old skin.
    BottleSkins::ReleaseExcept(id);
}

// Picks the shop tab to open from the home screen. Bottles come up when they alone have news: 0
// new backgrounds and 2 new bottles give Bottles, while 1 and 2, or 0 and 0, give Backgrounds.
// Without services it is Backgrounds too.
ShopTab GameView::DesignsTab() const {
    if (!services_) return ShopTab::Backgrounds;
    const Cosmetics::CosmeticService& cosmetics = services_->Cosmetics();
    if (cosmetics.NewCount(Cosmetics::CosmeticCategory::Background) != 0 ||
        cosmetics.NewCount(Cosmetics::CosmeticCategory::Bottle) < 1) {
        return ShopTab::Backgrounds;
    }
    return ShopTab::Bottles;
}

void GameView::AnnounceAchievements() {
    // Checked before Evaluate, so away from home nothing is evaluated and the achievements wait
    // for a later call on the home screen.
    if (!services_ || CurrentState() != Core::GameState::Home) return;
    const std::vector<Achievements::AchievementDefinition> unlocked = services_->Achievements().Evaluate();
    if (unlocked.empty()) return;
    // Saved at once, before anything is shown, so that an achievement the player has seen
    // announced is not left to a later save.
    services_->Store().SaveNow();
    home_->RefreshAchievementsDot();
    // The toast is skipped while a dialog is open. The save and the dot on the home screen have
    // been done by then either way.
    if (services_->Back().OpenDialogCount() == 0) toast_->Show(unlocked);
}

// Reads the state afresh from the services and keeps no copy. It needs services_ to be set, which
// AnnounceAchievements checks before calling it.
Core::GameState GameView::CurrentState() const { return services_->States().Current(); }

}  // namespace Brimwell::View
