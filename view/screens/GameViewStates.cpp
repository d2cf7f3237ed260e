// What the view root does as the game moves on: the screens of each state, the popups that wait for
// the board to settle, the hint flow and the board's margins.
#include "view/screens/GameView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/GameServices.h"
#include "game/hints/AsyncHintRunner.h"
#include "game/session/PuzzleSession.h"
#include "view/board/BoardView.h"
#include "view/board/HomeShelf.h"
#include "view/kit/Tween.h"
#include "view/screens/AchievementsPopup.h"
#include "view/screens/DailyRewardPopup.h"
#include "view/screens/ExitPopup.h"
#include "view/screens/HomeScreen.h"
#include "view/screens/HudScreen.h"
#include "view/screens/OfferPopup.h"
#include "view/screens/PausePopup.h"
#include "view/screens/ResultPopup.h"
#include "view/screens/SettingsPopup.h"
#include "view/screens/ShopPopup.h"
#include "view/screens/StageMapScreen.h"
#include "view/screens/StuckPopup.h"
#include "view/screens/TipBanner.h"

#include <algorithm>

namespace Brimwell::View {

using Core::GameState;

namespace {

// Decides the HUD, the board and the closing of the shop in ApplyState. A state not listed falls
// to the default and counts as outside a stage, so a new in-stage state has to be added here.
bool IsStageState(GameState state) {
    switch (state) {
        case GameState::LoadingStage:
        case GameState::Playing:
        case GameState::Paused:
        case GameState::StageCompleted:
        case GameState::StageFailed: return true;
        default: return false;
    }
}

// Checked both when a hint is asked for and when its answer arrives, so a game paused or solved
// during the search gets no hint.
bool IsDone(const Gameplay::PuzzleSession& session) { return session.IsPaused() || session.IsSolved(); }

}  // namespace

void GameView::OnStateChanged(GameState /*from*/, GameState to) { ApplyState(to); }

void GameView::ApplyState(GameState state) {
    if (!started_) return;  // nothing was built
    const bool home = state == GameState::Boot || state == GameState::Home;
    home_->SetVisible(home);
    shelf_->Object().SetActive(home);
    map_->SetVisible(state == GameState::WorldSelection || state == GameState::StageSelection);
    const bool inStage = IsStageState(state);
    hud_->SetVisible(inStage);
    board_->Object().SetActive(inStage);
    pause_->SetVisible(state == GameState::Paused);
    // Result and stuck popups are only hidden here or below; showing them is left to the waiting
    // routines, so they do not cover pours still running.
    if (state != GameState::StageCompleted) result_->SetVisible(false);

    bool closeDialogs = true;
    if (state == GameState::StageFailed) {
        // closeDialogs stays true on this path: a failed stage closes the other dialogs at once,
        // while the stuck popup comes later. An offer is left alone here and in Playing; the other
        // states close it.
        StartRoutine(ShowStuckWhenSettled());
    } else {
        stuck_->SetVisible(false);
        if (state != GameState::Playing) offer_->Close();
        // Pages opened from the home screen stay open there; every other state closes them.
        closeDialogs = state != GameState::Home;
    }
    if (closeDialogs) {
        exit_->Close();
        daily_->Close();
        achievements_->Close();
        // Settings may stay open over the pause popup, unlike the three dialogs above.
        if (state != GameState::Paused) settings_->Close();
    }

    // The shop spans moves between the home screen and the map, but not into or out of a stage.
    if (lastInStage_ && *lastInStage_ != inStage) shop_->Close();
    // Empty before the first call, so the first state never closes the shop. Home to
    // StageSelection compares false with false and keeps it open; StageSelection to LoadingStage
    // compares false with true and closes it.
    lastInStage_ = inStage;

    if (state == GameState::Home) OfferDailyReward();
}

// dailyOffered_ is set only after every check has passed, so a call that comes too early, such as
// during the home intro, uses nothing up and a later one can still open the popup.
void GameView::OfferDailyReward() {
    if (dailyOffered_ || !services_) return;
    if (CurrentState() != GameState::Home) return;
    if (!home_->IntroDone()) return;
    // With the limit at 3, a player with 2 completed stages is not offered the reward and one with
    // 3 is.
    if (services_->Store().Data().statistics.stagesCompleted < DailyRewardAutoOpenAfterStages) return;
    if (!services_->DailyRewards().GetStatus().CanClaim) return;
    if (daily_->IsShown() || services_->Back().OpenDialogCount() > 0) return;
    dailyOffered_ = true;
    daily_->Open();
}

void GameView::OnStageCompleted(const Core::StageOutcome& outcome) {
    // The wait compares against the flow's last outcome by identity, so it holds that very object.
    std::shared_ptr<const Core::StageOutcome> held = services_->Flow().LastOutcome();
    if (held.get() != &outcome) held = std::make_shared<const Core::StageOutcome>(outcome);
    StartRoutine(ShowResultWhenSettled(std::move(held)));
}

// One frame always passes before the first look, so the board is not judged in the frame the event
// arrived in. A board that no longer exists ends the wait.
Engine::Routine GameView::WaitForSettledBoard() {
    co_await Engine::NextFrame{};
    while (board_ && board_->IsBusy()) co_await Engine::NextFrame{};
}

Engine::Routine GameView::ShowResultWhenSettled(std::shared_ptr<const Core::StageOutcome> outcome) {
    co_await WaitForSettledBoard();
    co_await Tween::Wait(ResultDelay);
    // The game may have moved on during the wait. Comparing pointers, not contents, tells two
    // completions with equal results apart, so an older wait cannot show its popup for a newer
    // one.
    if (CurrentState() == GameState::StageCompleted && services_->Flow().LastOutcome() == outcome) {
        result_->Show(*outcome);
    }
}

Engine::Routine GameView::ShowStuckWhenSettled() {
    co_await WaitForSettledBoard();
    co_await Tween::Wait(StuckDelay);
    // Leaving StageFailed has already hidden this popup, so a late wait must not bring it back
    // over another state.
    if (CurrentState() == GameState::StageFailed) stuck_->SetVisible(true);
}

void GameView::OnHintRequested() {
    if (!services_ || !hints_) return;
    const std::shared_ptr<Gameplay::PuzzleSession> session = services_->Flow().Session();
    if (!session || IsDone(*session)) return;
    // A press while a search runs is ignored, not queued.
    if (hints_->IsBusy()) return;
    // The callback holds the session weakly, so a pending answer does not by itself keep an ended
    // session alive. It holds this view as a bare pointer, which is why tear-down must drop
    // pending hints.
    std::weak_ptr<Gameplay::PuzzleSession> asked = session;
    hints_->Request(session, [this, asked](const Gameplay::HintResult& hint) { OnHintReady(asked, hint); });
}

// Accepts the answer only if the session that asked is still the flow's current one; a move found
// for another board would be meaningless.
void GameView::OnHintReady(const std::weak_ptr<Gameplay::PuzzleSession>& asked, const Gameplay::HintResult& hint) {
    const std::shared_ptr<Gameplay::PuzzleSession> session = asked.lock();
    if (!session || services_->Flow().Session() != session || IsDone(*session)) return;
    HudScreen& hud = *hud_;
    switch (hint.Kind) {
        case Gameplay::HintKind::Move: {
            // The offer's callback runs after this function has returned, so it captures copies.
            // The board is looked up again at that time, while the services and session are kept
            // alive.
            Engine::Ref<BoardView> board = board_;
            std::shared_ptr<Core::GameServices> services = services_;
            hud.OpenOffer(Economy::AssistType::Hint, hud.HintButton(),
                          [services, session, hint, board](Economy::AssistPayment payment,
                                                           std::function<void(Economy::AssistStatus)> done) {
                              services->Assistance().BuyHint(
                                  session, hint, payment,
                                  [board, done](Economy::AssistStatus status, const Gameplay::HintResult& paid) {
                                      if (status == Economy::AssistStatus::Granted && paid.Kind == Gameplay::HintKind::Move) {
                                          // The move shown is the one the purchase returns, not
                                          // the one captured with the offer, and only when it was
                                          // granted.
                                          if (BoardView* view = board.Get()) view->ShowHint(paid.Move);
                                      }
                                      // Reported for every status, even if the board is gone.
                                      if (done) done(status);
                                  });
                          });
            break;
        }
        // The remaining answers open no offer; they only point at the HUD button that helps.
        case Gameplay::HintKind::UndoRecommended: hud.Suggest(hud.UndoButton()); break;
        case Gameplay::HintKind::ExtraBottleRecommended: hud.Suggest(hud.AddBottleButton()); break;
        case Gameplay::HintKind::NotFound:
        case Gameplay::HintKind::AlreadySolved: hud.Suggest(hud.RestartButton()); break;
    }
}

std::optional<GameView::Insets> GameView::ComputeInsets() const {
    const Engine::Canvas* canvas = uiCanvas_.Get();
    const Engine::Camera* camera = worldCamera.Get();
    if (!ready_ || !canvas || !camera) return std::nullopt;
    const float halfHeight = camera->halfHeight;
    const float pixelHeight = static_cast<float>(std::max(1, camera->PixelHeight()));
    const float scale = canvas->ScaleFactor();
    const Engine::Rect safe = Engine::Screen::SafeArea();
    const float screenHeight = static_cast<float>(Engine::Screen::Height());
    const float topBars = hud_ ? hud_->TopInset() : HudScreen::TopBarHeight;
    // The camera shows 2 * halfHeight units over its pixel height: a half height of 5 on 2000
    // pixels gives 0.005 units per pixel. The minimum of 1 above keeps this from dividing by zero.
    const float unitsPerPixel = 2 * halfHeight / pixelHeight;
    Insets insets;
    // The safe area counts pixels from the bottom, the bars are in canvas units. On a 2000 pixel
    // screen with safe.y 60 and height 1860, the gap is 80; bars of 100 at scale 1.5 add 150, and
    // 230 * 0.005 gives 1.15 units.
    insets.top = (std::max(0.0f, screenHeight - (safe.y + safe.height)) + topBars * scale) * unitsPerPixel;
    // An open tip stands below the board: the board makes room for it rather than be covered.
    const float bottomBars = tip_ && tip_->IsShown() ? std::max(HudScreen::BottomBarHeight, TipBanner::RoomBelowBoard())
                                                     : HudScreen::BottomBarHeight;
    insets.bottom = (std::max(0.0f, safe.y) + bottomBars * scale) * unitsPerPixel;
    return insets;
}

// After the camera fitter, the canvas scaler and the safe area, before the board lays out.
void GameView::OnLateFrame() {
    // Recomputed each frame, so a tip opening or a changed safe area reaches the board without an
    // event. With no value the board is not told anything.
    const std::optional<Insets> insets = ComputeInsets();
    if (insets && board_) board_->SetInsets(insets->top, insets->bottom);
}

}  // namespace Brimwell::View
