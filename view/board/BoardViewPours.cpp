// The motion side of the board: the pour the play applied, shown as a choreography of the source bottle
// (it flies to a pose with its lip just above the destination's mouth, tilts while a stream falls and
// the liquid moves across, and flies back), and the snapping of pours to their end. The play has already
// applied the pour when the animation starts, so the animation draws the before and after states itself.
#include "view/board/BoardView.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/IBoardView.h"
#include "view/art/ArtCatalog.h"
#include "view/board/BottleView.h"
#include "view/board/Effects.h"
#include "view/kit/Ease.h"
#include "view/kit/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Brimwell::View {

using Engine::Quat;
using Engine::Vec3;

// With direction +1, a tilt of 40 becomes a turn of -40 degrees about Z. A tilt of 0 is the
// identity for both sides, which is the pose the flight back ends in.
Quat BoardView::Turn(float tilt, float direction) { return Quat::AboutZ(-direction * tilt); }

bool BoardView::IsPouring(const BottleView* bottle) const {
    return std::any_of(pours_.begin(), pours_.end(), [bottle](const auto& p) { return p->From == bottle || p->To == bottle; });
}

void BoardView::OnMoveApplied(Puzzle::PourRecord record) {
    const int n = static_cast<int>(bottles_.size());
    // A record naming a container without a bottle view is dropped before the indexing below, so
    // no pour is started for it.
    if (record.From < 0 || record.To < 0 || record.From >= n || record.To >= n) return;
    auto pour = std::make_shared<Pour>();
    pour->Record = record;
    pour->From = bottles_[static_cast<std::size_t>(record.From)];
    pour->To = bottles_[static_cast<std::size_t>(record.To)];
    // Both bottles are released before the new pour joins the list, so a bottle takes part in at
    // most one running pour and the new pour cannot finish itself. PourRoutine relies on this: it
    // derives the "before" picture from the play's current state by undoing its own record only.
    FinishPoursTouching(pour->From);
    FinishPoursTouching(pour->To);
    pours_.push_back(pour);
    // Frozen bottles crack with the tap, not when the liquid lands.
    SyncIce(true);
    pour->Routine = StartRoutine(PourRoutine(pour));
    // A board switched off cannot animate: show the end state at once.
    if (!pour->Routine) Finish(pour);
}

void BoardView::RemovePour(const Pour* pour) {
    std::erase_if(pours_, [pour](const auto& p) { return p.get() == pour; });
}

// Jumps a pour to its end: stop the routine, drop the pour from the list, then redraw both bottles
// from the play without animation. Also serves a pour whose routine never started, hence the check
// on the handle.
void BoardView::Finish(const std::shared_ptr<Pour>& pour) {
    if (pour->Routine) StopRoutine(pour->Routine);
    pour->Routine = {};
    RemovePour(pour.get());
    // Without a play there is no state to draw, so only the bookkeeping above takes place.
    if (!session_) return;
    const Puzzle::PourRecord& r = pour->Record;
    const Puzzle::IBoardView& board = session_->Board();
    const int selected = session_->SelectedContainer();
    BottleView& from = *pour->From;
    BottleView& to = *pour->To;
    to.SetStream(false, -1, 0, 0, 0, 1);
    from.SetOnTop(false);
    from.SetMarksVisible(true);
    from.Render(board, r.From, 0, -1, 0);
    to.Render(board, r.To, 0, -1, 0);
    to.SetComplete(board.IsComplete(r.To), false, CompleteColor(board, r.To));
    // The celebration stopped above may have left the destination squashed or raised.
    to.SetLifted(r.To == selected, false);
    from.SetLifted(r.From == selected, false);
    RevealLanded(from, r.From, false);
    SyncLocks(false);
    SyncBombs(false);
}

void BoardView::FinishAllPours() {
    while (!pours_.empty()) Finish(pours_.back());
}

void BoardView::FinishPoursTouching(const BottleView* bottle) {
    // Walks backwards because Finish erases from the list: the entries that shift down have
    // already been examined. The bounds check covers a list that shrank by more than one.
    for (std::size_t i = pours_.size(); i-- > 0;) {
        if (i >= pours_.size()) continue;
        // A copy, not a reference: Finish removes the list's own entry, and the pour has to
        // outlive that.
        const std::shared_ptr<Pour> pour = pours_[i];
        if (pour->From == bottle || pour->To == bottle) Finish(pour);
    }
}

// Treats the lip as the pivot. The four corners of the bottle's box are taken relative to it,
// turned, scaled and added to the lip target, which gives their x at each sampled tilt.
BoardView::Sweep BoardView::Reach(const BottleView& bottle, float direction, Vec3 lipTarget, float scale, float startTilt,
                                  float endTilt) const {
    const BottleMetrics& m = art_->bottle;
    const float w = m.Width() / 2;
    const float h = m.Height(bottle.Capacity);
    const Vec3 lip = bottle.LipLocal(direction >= 0 ? 1 : -1);
    const Vec3 corners[4] = {Vec3{-w, 0, 0} - lip, Vec3{w, 0, 0} - lip, Vec3{-w, h, 0} - lip, Vec3{w, h, 0} - lip};
    // The board's origin is the centre of the view, so x compares directly with the half-width.
    // Without a camera the limit is the largest float and nothing counts as leaving the view.
    const float half = view_ ? view_->halfHeight * view_->Aspect() - 0.08f : std::numeric_limits<float>::max();
    Sweep sweep{-std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const float u : {0.0f, 0.5f, 1.0f}) {
        const Quat turn = Turn(startTilt + (endTilt - startTilt) * u, direction);
        for (const Vec3& corner : corners) {
            const float x = lipTarget.x + scale * (turn * corner).x;
            // Negative while the corner is inside: with a half-width of 3, x = 2.5 gives -0.5 and
            // x = -3.4 gives 0.4. PourDirection penalises positive values only.
            sweep.overshoot = std::max(sweep.overshoot, std::fabs(x) - half);
            sweep.minX = std::min(sweep.minX, x);
            sweep.maxX = std::max(sweep.maxX, x);
        }
    }
    return sweep;
}

float BoardView::Crowding(const Pour& pour, float minX, float maxX, float lipY, float scale) const {
    // Lips count as being at a similar height when they are within half a scaled bottle height of
    // each other.
    const float reach = art_->bottle.Height(session_ ? session_->Board().Capacity() : 4) * scale / 2;
    float crowd = 0;
    for (const auto& other : pours_) {
        if (other.get() == &pour || !other->Placed || std::fabs(other->LipY - lipY) > reach) continue;
        // Length shared by two intervals: [0, 2] and [1.5, 3] add 0.5. Disjoint ones come out
        // negative and are clamped, so they cannot offset a real overlap.
        crowd += std::max(0.0f, std::min(maxX, other->MaxX) - std::max(minX, other->MinX));
    }
    return crowd;
}

float BoardView::PourDirection(Pour& pour, Vec3 lipTarget, float scale, float startTilt, float endTilt) {
    // The natural side tips towards the destination; equal x counts as +1.
    const float natural = pour.To->Transform().LocalPosition().x >= pour.From->Transform().LocalPosition().x ? 1.0f : -1.0f;
    float bestCost = std::numeric_limits<float>::max();
    float best = natural;
    float bestCrowd = 0;
    Sweep bestSweep;
    for (const float d : {natural, -natural}) {
        const Sweep sweep = Reach(*pour.From, d, lipTarget, scale, startTilt, endTilt);
        const float crowd = Crowding(pour, sweep.minX, sweep.maxX, lipTarget.y, scale);
        // Leaving the screen costs at least 1000, a unit of overlap 10; the natural side wins a near tie.
        const float cost = 10 * crowd + (sweep.overshoot > 0 ? sweep.overshoot + 1000 : 0) + (d != natural ? 0.01f : 0);
        // Example: an overlap of 0.3 on the natural side costs 3, so a free opposite side at 0.01
        // wins. If that side left the view by 0.2 it would cost about 1000.2 and the natural side
        // would stay.
        if (cost < bestCost) {
            bestCost = cost;
            best = d;
            bestCrowd = crowd;
            bestSweep = sweep;
        }
    }
    pour.MinX = bestSweep.minX;
    pour.MaxX = bestSweep.maxX;
    // Set only when even the cheaper side overlaps another pour; PourRoutine then lifts the lip
    // target.
    pour.Raised = bestCrowd > 0;
    pour.LipY = lipTarget.y;
    // From here on Crowding counts this pour against later ones, so its sweep and lip height must
    // already be filled in.
    pour.Placed = true;
    return best;
}

// The pour is taken by value so that the coroutine holds its own share across suspensions, even
// after the list lets go.
Engine::Routine BoardView::PourRoutine(std::shared_ptr<Pour> pour) {
    const Puzzle::PourRecord r = pour->Record;
    BottleView& from = *pour->From;
    BottleView& to = *pour->To;
    const Puzzle::IBoardView& board = session_->Board();
    Engine::Transform& visual = from.Visual().Transform();

    // Preparation, within OnMoveApplied.
    from.StopMotion();
    from.SetOnTop(true);
    from.SetMarksVisible(false);
    // The play already holds the result, so the source is drawn with the poured units added back
    // on top and the destination with them held back.
    from.Render(board, r.From, 0, r.Color, static_cast<float>(r.Amount));
    to.Render(board, r.To, r.Amount, r.Color, 0);
    // This is the fill after the pour. A source that went from 4 units to 2 starts at the angle
    // for 4 and ends at the angle for 2.
    const int fill = board.GetFill(r.From);
    const float startTilt = std::clamp(from.PourAngle(static_cast<float>(fill + r.Amount)), MinTilt, MaxTilt);
    // The lower bound is startTilt, so the bottle never tips back while pouring.
    const float endTilt = std::clamp(from.PourAngle(static_cast<float>(fill)), startTilt, MaxTilt);
    const float toScale = to.Transform().LocalScale().x;
    // poseFor divides by this scale, so it is kept away from zero.
    const float fromScale = std::max(0.01f, from.Transform().LocalScale().x);
    Vec3 lipTarget = to.Transform().LocalPosition() + Vec3{0, toScale * (art_->bottle.Mouth(to.Capacity) + LipClearance), 0};
    const float direction = PourDirection(*pour, lipTarget, fromScale, startTilt, endTilt);
    lastPourDirection_ = direction;
    if (pour->Raised) {
        lipTarget.y += toScale * CrossLift;
        // PourDirection recorded the height before the lift; later pours must compare with the
        // raised one.
        pour->LipY = lipTarget.y;
    }
    const Vec3 lip = from.LipLocal(direction >= 0 ? 1 : -1);
    const Vec3 root = from.Transform().LocalPosition();
    // The visual's local position that puts the turned lip exactly on the lip target.
    const auto poseFor = [&](float tilt) { return (lipTarget - root) / fromScale - Turn(tilt, direction) * lip; };
    // The flight starts from wherever the visual is now, such as lifted by the selection, so it
    // does not jump.
    Vec3 startPosition = visual.LocalPosition();
    Quat startRotation = visual.LocalRotation();

    co_await Tween::Run(MoveTime, Ease::InOutCubic, [&](float t) {
        visual.SetLocalPosition(startPosition + (poseFor(startTilt) - startPosition) * t);
        visual.SetLocalRotation(Quat::Slerp(startRotation, Turn(startTilt, direction), t));
    });
    Cue(Core::FeedbackCue::Pour);

    const float amount = static_cast<float>(r.Amount);
    const float streamWidth = from.NarrowShown() ? 0.5f : 1.0f;
    // Larger pours take longer: 3 units need 0.22 + 3 * 0.1 = 0.52 s.
    co_await Tween::Run(PourTimeBase + PourTimePerUnit * amount, Ease::Linear, [&](float t) {
        const float tilt = startTilt + (endTilt - startTilt) * std::clamp(t, 0.0f, 1.0f);
        visual.SetLocalPosition(poseFor(tilt));
        visual.SetLocalRotation(Turn(tilt, direction));
        // What is still to pour sits on top of what stays.
        from.Render(board, r.From, 0, r.Color, (1 - t) * amount);
        // The two amounts add up to the poured total: with 2 units at t = 0.25 the source still
        // shows 1.5 and the destination has gained 0.5.
        const float drawn = to.Render(board, r.To, r.Amount, r.Color, amount * t);
        // The lip is converted into the destination visual's own frame, in which the stream is
        // drawn down to the current liquid level.
        const Vec3 mouth = to.Visual().Transform().WorldToLocal(visual.LocalToWorld(lip));
        to.SetStream(t < 1, r.Color, mouth.x, mouth.y, to.LevelHeight(drawn), streamWidth);
    });

    // Settle.
    to.SetStream(false, -1, 0, 0, 0, 1);
    from.Render(board, r.From, 0, -1, 0);
    to.Render(board, r.To, 0, -1, 0);
    if (board.IsComplete(r.To)) {
        const Engine::Color color = art_->Liquid(r.Color);
        to.SetComplete(true, true, color);
        const Vec3 at = to.Visual().Transform().LocalToWorld({0, art_->bottle.Mouth(to.Capacity), 0});
        Effects::Burst(this, *art_, &Object(), at, color, toScale);
        Cue(Core::FeedbackCue::CorrectPour);
    }
    // The selection is read only now because it can change while the pour runs; a source that is
    // selected again returns to the lifted height.
    const Vec3 rest{0, r.From == session_->SelectedContainer() ? BottleView::LiftHeight : 0.0f, 0};
    startPosition = visual.LocalPosition();
    startRotation = visual.LocalRotation();
    SyncLocks(true);
    SyncBombs(true);

    co_await Tween::Run(ReturnTime, Ease::InOutCubic, [&](float t) {
        visual.SetLocalPosition(startPosition + (rest - startPosition) * t);
        visual.SetLocalRotation(Quat::Slerp(startRotation, Quat::Identity(), t));
    });

    from.SetOnTop(false);
    from.SetMarksVisible(true);
    // Hidden content is revealed only once the source is back at rest.
    RevealLanded(from, r.From, true);
    // Last: the list may hold the only other reference to this pour.
    RemovePour(pour.get());
}

}  // namespace Brimwell::View
