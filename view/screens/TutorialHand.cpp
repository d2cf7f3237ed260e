/*
 * Turns the next move of a followed play into a hand image placed over a bottle. Follow stores the
 * play, board and camera. After that, OnFrame drives everything: Target picks one end of the move
 * from NextMove, and Goal converts that bottle's place from world through screen to local
 * coordinates. The hand then glides there and pulses. Without a play, board or camera, a frame
 * does nothing.
 */
#include "view/screens/TutorialHand.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/hints/HintService.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/IBoardView.h"
#include "view/art/ArtCatalog.h"
#include "view/board/BoardView.h"
#include "view/board/BottleView.h"
#include "view/kit/Ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Brimwell::View {

void TutorialHand::Build() {
    const ArtCatalog& art = *Art();
    Engine::UiImage& image = Ui::AddImage("Hand", &Object(), art.handPointer, Ui::Center, {0, 0}, std::nullopt, false);
    Engine::RectNode& hand = *image.Object().Get<Engine::RectNode>();
    // The sprite's own pivot is its fingertip: that is the point put on the bottle.
    hand.SetPivot(art.handPointer ? art.handPointer->PivotFraction() : FallbackPivot);
    hand_ = hand;
}

bool TutorialHand::IsNeeded(const std::shared_ptr<Gameplay::PuzzleSession>& candidate) const {
    return candidate && candidate->Stage().id == 1 && Services()->Store().Data().statistics.stagesCompleted == 0;
}

// The cached answer is dropped because two plays can share the same counts, such as zero pours at
// the start, and the old move would then be served for the new board. Clearing placed_ makes the
// hand jump to its first bottle instead of gliding in from the last play's.
void TutorialHand::Follow(std::shared_ptr<Gameplay::PuzzleSession> newSession, BoardView* boardView, Engine::Camera* camera) {
    session_ = std::move(newSession);
    board_ = boardView;
    worldCamera_ = camera;
    placed_ = false;
    cachedAt_ = {};
    cachedMove_ = {-1, -1};
    // Reads session_, since newSession has been moved from.
    SetVisible(IsNeeded(session_));
}

// pointingAt_ is reset here because OnFrame returns early without a play and would leave the old
// value.
void TutorialHand::Stop() {
    session_.reset();
    pointingAt_ = -1;
    SetVisible(false);
}

TutorialHand::Position TutorialHand::Key() const {
    const Gameplay::PuzzleSession& play = *session_;
    return {play.TotalPours(), play.MoveCount(), play.Board().ContainerCount(), play.BonusMoves()};
}

Puzzle::Move TutorialHand::NextMove() {
    if (!session_) return {-1, -1};
    Gameplay::PuzzleSession& play = *session_;
    if (play.IsOnStoredSolution()) return play.NextStoredSolutionMove();
    // The pour count alone survives an undo, so the answer is kept for the position itself.
    const Position here = Key();
    if (cachedAt_ == here) return cachedMove_;
    // Filed before the search: a search that fails is not run again every frame for the same position.
    cachedMove_ = {-1, -1};
    cachedAt_ = here;
    Gameplay::HintService& hints = Services()->Hints();
    const Gameplay::HintResult hint = hints.Compute(hints.CreateRequest(play));
    if (hint.Kind == Gameplay::HintKind::Move) cachedMove_ = hint.Move;
    return cachedMove_;
}

int TutorialHand::Target() {
    const Puzzle::Move move = NextMove();
    if (move.From < 0) return -1;
    // For a move from 2 to 5, this gives 5 while 2 is selected, and 2 when nothing or another
    // bottle is.
    return session_->SelectedContainer() == move.From ? move.To : move.From;
}

// The caller must have range-checked target, which indexes the bottles directly. On false, local
// is left unwritten.
bool TutorialHand::Goal(int target, Engine::Vec3& local) const {
    BoardView* board = board_.Get();
    Engine::Camera* camera = worldCamera_.Get();
    Engine::RectNode* own = Object().Get<Engine::RectNode>();
    if (!board || !camera || !own) return false;
    const BottleView& bottle = *board->Bottles()[static_cast<std::size_t>(target)];
    const BottleMetrics& m = bottle.Art() ? bottle.Art()->bottle : Art()->bottle;
    const float height = HeightShare * (m.Height(bottle.Capacity) - BottleMetrics::MouthDepth / m.pixelsPerUnit);
    const Engine::Vec3 world = bottle.Visual().Transform().LocalToWorld({0, height, 0});
    const Engine::Vec3 screen = camera->WorldToScreen(world);
    Engine::Vec2 point;
    if (!own->ScreenToLocal({screen.x, screen.y}, point)) return false;
    local = {point.x, point.y, 0};
    return true;
}

void TutorialHand::OnFrame() {
    if (!session_ || !board_ || !worldCamera_) return;
    const Gameplay::PuzzleSession& play = *session_;
    if (play.IsSolved()) {
        Stop();
        // play refers to the session Stop has just released, so nothing below may run.
        return;
    }
    BoardView& board = *board_;
    // Target comes last because it may run the hint search.
    const int target = play.IsPaused() || board.IsBusy() || play.IsStuck() ? -1 : Target();
    pointingAt_ = target;
    Engine::RectNode* hand = hand_.Get();
    if (!hand) return;
    const bool pointing = target >= 0 && target < static_cast<int>(board.Bottles().size());
    hand->Object().SetActive(pointing);
    if (!pointing) return;

    Engine::Transform& t = hand->Transform();
    Engine::Vec3 goal;
    if (Goal(target, goal)) {
        if (placed_) {
            // Exponential easing keeps the glide's speed independent of frame rate: at 60 frames a
            // second each step covers about 15% of the remaining distance.
            const float step = std::clamp(1.0f - std::exp(-Glide * Engine::Time::UnscaledDeltaTime()), 0.0f, 1.0f);
            const Engine::Vec3 from = t.LocalPosition();
            t.SetLocalPosition(from + (goal - from) * step);
        } else {
            t.SetLocalPosition(goal);
        }
        placed_ = true;
    }

    const double cycles = Engine::Time::UnscaledTimePrecise() / TapPeriod;
    // The fraction is taken in double, as a float would lose precision once the clock has run
    // long.
    const auto phase = static_cast<float>(cycles - std::floor(cycles));
    // The factor 4 is 1 / TapShare, so the press is one half sine: scale 1 at phase 0, 0.86 at
    // 0.125, and 1 again at 0.25. Change both together.
    const float press = phase < TapShare ? TapDepth * std::sin(4.0f * std::numbers::pi_v<float> * phase) : 0.0f;
    const float s = 1.0f - press;
    t.SetLocalScale({s, s, s});
    t.SetLocalRotation(Engine::Quat::AboutZ(TiltDegrees));
}

}  // namespace Brimwell::View
