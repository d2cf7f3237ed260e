/*
 * Shows a puzzle session as rows of bottles and keeps them in step with it. Bind subscribes to the
 * session's events and builds a bottle per container, the handlers push the session's state into
 * the bottles, and Unbind takes it all down. bottles_ and placements_ share the container index,
 * so they must grow and empty together. Layout fits the rows to the camera's view between the
 * insets, and OnLateFrame repeats it once the view or the insets have changed. Handlers that
 * redraw the whole board finish the running pours first.
 */
#include "view/board/BoardView.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/feedback/FeedbackRouter.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/Board.h"
#include "view/art/ArtCatalog.h"
#include "view/board/BottleView.h"
#include "view/kit/Approximately.h"
#include "view/kit/Ease.h"
#include "view/kit/Tween.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::View {

using Engine::Vec3;

namespace {

// Rounds up for a >= 0 and b > 0: 7 bottles in 2 rows give (7 + 1) / 2 = 4.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

// Call this before Bind, since Layout reads the catalog without a test. The camera and the router
// are plain pointers and may be null: without a camera nothing is laid out, without a router no
// cue is sent.
void BoardView::Initialize(std::shared_ptr<const ArtCatalog> catalog, Engine::Camera* worldCamera,
                           Core::FeedbackRouter* cues) {
    art_ = std::move(catalog);
    view_ = worldCamera;
    feedback_ = cues;
}

// The old session is dropped first, so its events no longer reach this view. A null session leaves
// the board empty.
void BoardView::Bind(std::shared_ptr<Gameplay::PuzzleSession> newSession) {
    Unbind();
    session_ = std::move(newSession);
    if (!session_) return;
    Gameplay::PuzzleSession& s = *session_;
    // The order here is a contract with Unbind, which removes each handle by its position. The
    // handlers capture `this`, so they must be gone before the view is.
    subscriptions_ = {
        s.SelectionChanged.Add([this](int previous, int current) { OnSelectionChanged(previous, current); }),
        s.MoveApplied.Add([this](Puzzle::PourRecord record) { OnMoveApplied(record); }),
        s.MoveUndone.Add([this](Puzzle::PourRecord record) { OnMoveUndone(record); }),
        s.InvalidMove.Add([this](int from, int to, Puzzle::PourFailure failure) { OnInvalidMove(from, to, failure); }),
        s.ExtraBottleAdded.Add([this](int index) { OnExtraBottleAdded(index); }),
        s.Restarted.Add([this] { OnRestarted(); }),
        s.MovesGranted.Add([this](int count) { OnMovesGranted(count); }),
    };
    Rebuild();
}

// Also works with no session bound, so Bind and OnDestroyed can call it at any time.
void BoardView::Unbind() {
    if (session_) {
        Gameplay::PuzzleSession& s = *session_;
        s.SelectionChanged.Remove(subscriptions_[0]);
        s.MoveApplied.Remove(subscriptions_[1]);
        s.MoveUndone.Remove(subscriptions_[2]);
        s.InvalidMove.Remove(subscriptions_[3]);
        s.ExtraBottleAdded.Remove(subscriptions_[4]);
        s.Restarted.Remove(subscriptions_[5]);
        s.MovesGranted.Remove(subscriptions_[6]);
        subscriptions_ = {};
    }
    // Routines stop before the bottles they work on are destroyed.
    StopAllRoutines();
    // The bottles go with the pours, so there is nothing to snap.
    pours_.clear();
    DestroyBottles();
    session_.reset();
}

void BoardView::OnDestroyed() { Unbind(); }

void BoardView::DestroyBottles() {
    for (std::size_t i = 0; i < bottles_.size(); ++i) {
        StopPlacement(static_cast<int>(i));
        // The test keeps a bottle that is already destroyed from being destroyed a second time.
        if (!bottles_[i]->IsDestroyed()) bottles_[i]->Object().Destroy();
    }
    bottles_.clear();
    placements_.clear();
}

// Only stores the values. OnLateFrame sees that they differ from the last layout and lays the
// board out again.
void BoardView::SetInsets(float top, float bottom) {
    topInset_ = top;
    bottomInset_ = bottom;
}

void BoardView::SetSkin(const std::string& id) {
    for (BottleView* bottle : bottles_) bottle->SetSkin(id);
}

bool BoardView::IsBottleBusy(int index) const {
    if (index < 0 || index >= static_cast<int>(bottles_.size())) return false;
    return IsPouring(bottles_[static_cast<std::size_t>(index)]);
}

// ---- building and layout

void BoardView::Rebuild() {
    // Pours refer to bottles, so they end before the bottles go.
    FinishAllPours();
    DestroyBottles();
    const Puzzle::IBoardView& board = session_->Board();
    for (int i = 0; i < board.ContainerCount(); ++i) {
        bottles_.push_back(&BottleView::Create(&Object(), art_, i, board.Capacity()));
        placements_.emplace_back();
    }
    Layout(false);
    RedrawAll();
}

// Finds the number of rows that gives the largest bottles, then centres the block of rows in the
// band between the insets. Positions are local to the board, whose origin is moved to the middle
// of the view.
void BoardView::Layout(bool animate) {
    if (!session_ || !view_) return;
    const float s = view_->halfHeight;
    const float a = view_->Aspect();
    // Recorded before the early return for an empty board, so OnLateFrame does not lay that board
    // out again each frame.
    laidOutAspect_ = a;
    laidOutSize_ = s;
    laidOutTop_ = topInset_;
    laidOutBottom_ = bottomInset_;
    // The board's origin is the centre of the camera's view; the camera never turns.
    const Vec3 eye = view_->Transform().Position();
    const Vec3 here = Transform().Position();
    Transform().SetPosition({eye.x, eye.y, here.z});
    bottleArea_.reset();
    if (bottles_.empty()) return;

    const int n = static_cast<int>(bottles_.size());
    // Local heights count from the centre: with a half height of 5, a bottom inset of 1 and a top
    // inset of 1.5, the band runs from -4 to 3.5.
    const float bottom = bottomInset_ - s;
    const float top = s - topInset_;
    // At least 1, so that insets which meet or overlap still leave a positive height to fit into.
    const float bandHeight = std::max(1.0f, top - bottom);
    const BottleMetrics& metrics = art_->bottle;
    const float b = metrics.Width();
    // Each row keeps room above its bottles for the lift of a selected one.
    const float c = metrics.Height(session_->Board().Capacity()) + SelectionLift;

    float scale = 0;
    int rows = 1;
    for (int k = 1; k <= 3; ++k) {
        // The longest row decides the width fit.
        const int perRow = CeilDiv(n, k);
        // The view's width less both margins, divided by the width of a row at scale 1.
        const float widthFit = (2 * s * a - 2 * SideMargin) / (b * static_cast<float>(perRow) + Gap * static_cast<float>(perRow - 1));
        const float heightFit = bandHeight / (c * static_cast<float>(k) + RowGap * static_cast<float>(k - 1));
        const float g = std::min({MaxScale, widthFit, heightFit});
        // More rows only when they buy a visibly larger bottle; equal scales keep fewer rows.
        if (g > scale + 0.01f) {
            scale = g;
            rows = k;
        }
    }

    const float blockTop = (top + bottom) / 2 + scale * (c * static_cast<float>(rows) + RowGap * static_cast<float>(rows - 1)) / 2;
    int placed = 0;
    for (int j = 0; j < rows; ++j) {
        // Shares what is left among the rows still to fill, so the longer rows come first: 7
        // bottles in 3 rows give 3, 2 and 2.
        const int m = CeilDiv(n - placed, rows - j);
        // The bottom edge of row j, where the bottles stand; the lift room lies above them.
        const float y = blockTop - scale * (c + (c + RowGap) * static_cast<float>(j));
        const float rowWidth = b * static_cast<float>(m) + Gap * static_cast<float>(m - 1);
        const Engine::Rect row{-scale * rowWidth / 2, y, scale * rowWidth, scale * c};
        if (!bottleArea_) {
            bottleArea_ = row;
        } else {
            const float x0 = std::min(bottleArea_->x, row.x), y0 = std::min(bottleArea_->y, row.y);
            const float x1 = std::max(bottleArea_->x + bottleArea_->width, row.x + row.width);
            const float y1 = std::max(bottleArea_->y + bottleArea_->height, row.y + row.height);
            // Grows to the smallest rectangle around all rows so far, lift room included.
            bottleArea_ = Engine::Rect{x0, y0, x1 - x0, y1 - y0};
        }
        for (int i = 0; i < m; ++i) {
            // With b = 1, Gap = 0.5 and scale 1, three bottles fill a width of 4 and stand at
            // -1.5, 0 and 1.5.
            const float x = scale * (b / 2 + (b + Gap) * static_cast<float>(i)) - scale * rowWidth / 2;
            Place(placed + i, {x, y, 0}, scale, animate);
        }
        placed += m;
    }
}

std::optional<Engine::Rect> BoardView::BottleArea() const {
    // DestroyBottles leaves the stored rectangle standing, so the bottle list is tested as well.
    if (!bottleArea_ || bottles_.empty()) return std::nullopt;
    const Vec3 origin = Transform().Position();
    // The area is stored relative to the board, so its position is added here.
    return Engine::Rect{bottleArea_->x + origin.x, bottleArea_->y + origin.y, bottleArea_->width, bottleArea_->height};
}

void BoardView::Place(int index, Vec3 position, float scale, bool animate) {
    // An earlier placement still running would go on writing its own target over the new one.
    StopPlacement(index);
    BottleView* bottle = bottles_[static_cast<std::size_t>(index)];
    if (animate) {
        placements_[static_cast<std::size_t>(index)] = StartRoutine(PlaceRoutine(bottle, position, scale));
        return;
    }
    bottle->Transform().SetLocalPosition(position);
    bottle->Transform().SetLocalScale({scale, scale, scale});
}

void BoardView::StopPlacement(int index) {
    auto& handle = placements_[static_cast<std::size_t>(index)];
    if (handle) StopRoutine(handle);
    handle = {};
}

// The bottle can be destroyed while the tween runs, so each step goes through `alive`, which is
// tested first.
Engine::Routine BoardView::PlaceRoutine(BottleView* bottle, Vec3 position, float scale) {
    const Engine::Ref<BottleView> alive(bottle);
    const Vec3 fromPosition = bottle->Transform().LocalPosition();
    const Vec3 fromScale = bottle->Transform().LocalScale();
    const Vec3 toScale{scale, scale, scale};
    co_await Tween::Run(PlaceTime, Ease::OutBack, [&](float t) {
        if (!alive) return;
        // Unclamped: the bottle overshoots its place slightly and settles.
        alive->Transform().SetLocalPosition(fromPosition + (position - fromPosition) * t);
        alive->Transform().SetLocalScale(fromScale + (toScale - fromScale) * t);
    });
    // Exactly on the layout, so a later unanimated layout of the same view moves nothing.
    if (alive) {
        alive->Transform().SetLocalPosition(position);
        alive->Transform().SetLocalScale(toScale);
    }
}

// Needs a camera; OnLateFrame tests for one before calling.
bool BoardView::LaidOutMatches() const {
    return Approximately(view_->Aspect(), laidOutAspect_) && Approximately(view_->halfHeight, laidOutSize_) &&
           std::fabs(topInset_ - laidOutTop_) <= InsetTolerance && std::fabs(bottomInset_ - laidOutBottom_) <= InsetTolerance;
}

void BoardView::OnLateFrame() {
    if (!session_ || !view_ || LaidOutMatches()) return;
    // Pours end before the bottles are put in their new places.
    FinishAllPours();
    Layout(false);
}

// ---- redraw

Engine::Color BoardView::CompleteColor(const Puzzle::IBoardView& board, int container) const {
    if (!board.IsComplete(container)) return Engine::Color::White();
    return art_->Liquid(board.GetTopColor(container));
}

// Sets every bottle to the session's present state without animation. The three syncs at the end
// get false and so send no cue.
void BoardView::RedrawAll() {
    if (!session_) return;
    const Gameplay::PuzzleSession& s = *session_;
    const Puzzle::IBoardView& board = s.Board();
    const Puzzle::StageRules& rules = s.Rules();
    for (std::size_t index = 0; index < bottles_.size(); ++index) {
        const int i = static_cast<int>(index);
        BottleView& bottle = *bottles_[index];
        bottle.HiddenLayers = s.HiddenCount(i);
        bottle.SetStones(rules.Stones(i));
        const int cap = rules.CapColor(i);
        // A negative cap colour means no cap; white is passed then, so that no liquid colour is
        // looked up for it.
        bottle.SetCap(cap, cap < 0 ? Engine::Color::White() : art_->Liquid(cap));
        bottle.SetNarrow(rules.IsNarrow(i));
        bottle.SetMarksVisible(true);
        bottle.Render(board, i, 0, -1, 0);
        bottle.SetComplete(board.IsComplete(i), false, CompleteColor(board, i));
        bottle.SetLifted(i == s.SelectedContainer(), false);
        bottle.SetStream(false, -1, 0, 0, 0, 1);
        bottle.SetOnTop(false);
    }
    SyncIce(false);
    SyncLocks(false);
    SyncBombs(false);
}

void BoardView::RedrawAllAfterFinishing() {
    FinishAllPours();
    RedrawAll();
}

// Compares the session with what each bottle still shows, so the difference tells what has just
// happened. It must therefore run after the session has changed and before anything else updates
// FrozenShown.
void BoardView::SyncIce(bool animate) {
    if (!session_) return;
    bool cracked = false;
    bool broke = false;
    for (std::size_t index = 0; index < bottles_.size(); ++index) {
        const int c = static_cast<int>(index);
        BottleView& bottle = *bottles_[index];
        const int total = session_->Rules().FrozenMoves(c);
        const int left = session_->FrozenMovesLeft(c);
        // A bottle that still shows ice is updated even if the rules give it none, which clears
        // the old state.
        if (total <= 0 && bottle.FrozenShown <= 0) continue;
        // Going from 3 shown to 2 left is a crack; going to 0 is a break.
        if (animate && bottle.FrozenShown > 0 && left < bottle.FrozenShown) {
            if (left > 0) cracked = true;
            else broke = true;
        }
        bottle.SetFrozen(left, total, animate);
    }
    // At most one cue per call, however many bottles changed; a break outranks a crack.
    if (broke) Cue(Core::FeedbackCue::IceBreak);
    else if (cracked) Cue(Core::FeedbackCue::IceCrack);
}

void BoardView::SyncLocks(bool animate) {
    if (!session_) return;
    bool opened = false;
    for (std::size_t index = 0; index < bottles_.size(); ++index) {
        const int c = static_cast<int>(index);
        BottleView& bottle = *bottles_[index];
        const bool locked = session_->IsLocked(c);
        // Only a change reaches the bottle, so an unlock is not played again on later calls.
        if (locked == bottle.LockedShown) continue;
        // LockColor answers -1 for no key, which Liquid draws magenta like any code off the table.
        bottle.SetLocked(locked, art_->Liquid(session_->Rules().LockColor(c)), animate);
        if (!locked) opened = true;
    }
    if (animate && opened) Cue(Core::FeedbackCue::Unlock);
}

void BoardView::SyncBombs(bool animate) {
    if (!session_) return;
    bool exploded = false;
    bool defused = false;
    for (std::size_t index = 0; index < bottles_.size(); ++index) {
        const int c = static_cast<int>(index);
        BottleView& bottle = *bottles_[index];
        const bool pending = session_->IsBombPending(c);
        // A bottle is passed over only if it has no bomb in the session and shows none, pending or
        // exploded.
        if (!pending && !bottle.BombPendingShown() && !bottle.BombExplodedShown) continue;
        const int left = session_->BombMovesLeft(c);
        // Taken before SetBomb, because the tests below need the state the bottle showed until
        // now.
        const bool live = bottle.BombPendingShown() && !bottle.BombExplodedShown;
        bottle.SetBomb(pending, left, animate);
        if (live && !pending) defused = true;
        // Asking for `live` keeps a bomb already shown as exploded from going off again.
        if (animate && pending && live && left == 0) {
            bottle.Explode();
            exploded = true;
        }
    }
    if (!animate) return;
    if (exploded) Cue(Core::FeedbackCue::BombExplode);
    else if (defused) Cue(Core::FeedbackCue::BombDefuse);
}

void BoardView::RevealLanded(BottleView& bottle, int container, bool animate) {
    const int hidden = session_->HiddenCount(container);
    const int shown = bottle.HiddenLayers;
    // Layers are only ever uncovered here; an equal or higher count changes nothing.
    if (hidden >= shown) return;
    bottle.HiddenLayers = hidden;
    const Puzzle::IBoardView& board = session_->Board();
    bottle.Render(board, container, 0, -1, 0);
    // Limited to layers that hold liquid: with 3 hidden layers shown, 1 hidden now and a fill of
    // 2, the count is min(2, 1) = 1. Nothing is revealed when the fill does not reach above the
    // hidden layers.
    const int count = std::min(shown - hidden, board.GetFill(container) - hidden);
    if (count > 0 && animate) {
        bottle.Reveal(hidden, count);
        Cue(Core::FeedbackCue::Reveal);
    }
}

void BoardView::Cue(Core::FeedbackCue cue) const {
    // The cue is dropped unless the router leaves the timing of cues to the presentation.
    if (feedback_ && feedback_->PresentationTimesCues()) feedback_->Emit(cue);
}

// ---- the play's events

void BoardView::OnSelectionChanged(int previous, int current) {
    // An index outside the board, such as one standing for no selection, is ignored on either
    // side.
    const int n = static_cast<int>(bottles_.size());
    if (previous >= 0 && previous < n) {
        BottleView* bottle = bottles_[static_cast<std::size_t>(previous)];
        // A pouring bottle is left alone, so the lift does not interfere with its pour.
        if (!IsPouring(bottle)) bottle->SetLifted(false, true);
    }
    if (current >= 0 && current < n) {
        BottleView* bottle = bottles_[static_cast<std::size_t>(current)];
        if (!IsPouring(bottle)) bottle->SetLifted(true, true);
    }
}

// The record is not needed: the board is redrawn whole from the session.
void BoardView::OnMoveUndone(Puzzle::PourRecord) {
    FinishAllPours();
    RedrawAll();
}

void BoardView::OnInvalidMove(int, int to, Puzzle::PourFailure) {
    // Only the target bottle shakes; the source and the reason play no part.
    if (to < 0 || to >= static_cast<int>(bottles_.size())) return;
    BottleView* bottle = bottles_[static_cast<std::size_t>(to)];
    if (!IsPouring(bottle)) bottle->Shake();
}

void BoardView::OnExtraBottleAdded(int index) {
    FinishAllPours();
    // A handler raised before this one may already have rebuilt the board for the new count.
    if (index != static_cast<int>(bottles_.size())) {
        if (static_cast<int>(bottles_.size()) != session_->Board().ContainerCount()) Rebuild();
        else RedrawAll();
        return;
    }
    BottleView& bottle = BottleView::Create(&Object(), art_, index, session_->Board().Capacity());
    bottle.HiddenLayers = 0;
    // Starts at scale 0, so the animated layout below grows it from nothing while the others move
    // to their new places.
    bottle.Transform().SetLocalScale({0, 0, 0});
    bottles_.push_back(&bottle);
    placements_.emplace_back();
    Layout(true);
    RedrawAll();
}

void BoardView::OnRestarted() {
    // The counts differ when the restart changes the number of containers, for instance by
    // dropping an added one. Otherwise the bottles are kept and only redrawn.
    if (static_cast<int>(bottles_.size()) != session_->Board().ContainerCount()) {
        Rebuild();
        return;
    }
    FinishAllPours();
    RedrawAll();
}

// Granted moves can change what the bombs should show, so they are brought up to date without
// sound.
void BoardView::OnMovesGranted(int) { SyncBombs(false); }

// ---- hints

void BoardView::ShowHint(Puzzle::Move move) {
    const int n = static_cast<int>(bottles_.size());
    // A move that points outside the board shows nothing and is not counted.
    if (!session_ || move.From < 0 || move.To < 0 || move.From >= n || move.To >= n) return;
    FinishAllPours();
    ++hintsShown_;
    StartRoutine(HintRoutine(bottles_[static_cast<std::size_t>(move.From)], bottles_[static_cast<std::size_t>(move.To)]));
}

// The source hops at once and the destination after HintDelay. Either bottle may be destroyed
// during the wait, hence the references that are tested before use.
Engine::Routine BoardView::HintRoutine(BottleView* from, BottleView* to) {
    const Engine::Ref<BottleView> source(from);
    const Engine::Ref<BottleView> destination(to);
    if (source) source->Hop();
    co_await Tween::Wait(HintDelay);
    if (destination) destination->Hop();
}

}  // namespace Brimwell::View
