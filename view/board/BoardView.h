#pragma once
// The in-stage board: one bottle view per container of the bound play, laid out to the world camera in
// one to three rows, kept in step with the play and its stage rules, and animated - pours, placements
// and hint hops.
//
// Binding: Bind subscribes to exactly seven events of the play (SelectionChanged, MoveApplied,
// MoveUndone, InvalidMove, ExtraBottleAdded, Restarted, MovesGranted) and lets go of them in Unbind,
// which also runs when the board's object is destroyed. Everything else (completion, reveals, locks,
// bombs, ice) is read from the play's state when the board redraws. The play is the truth: the board
// never changes it, and before anything redraws from it (undo, restart, extra bottle, hint, relayout)
// every running pour is snapped to its end, so no frame shows a state the play does not hold.
//
// Frame work: the late pass (order +100, after the view root has set this frame's insets) compares the
// camera's aspect and half-height and the two insets with those of the last layout and lays out again,
// after finishing the running pours, only when one of them moved. Nothing else runs per frame except the
// routines (pours, placements, hints), which live on this component and stop with Unbind.
//
// Cues: the sounds whose moment only the animation knows (pour, correct pour, reveal, ice, lock, bomb)
// go through FeedbackRouter::Emit, and only while the router's PresentationTimesCues is set; each sync
// of ice, locks or bombs raises at most one cue.
//
// Coordinates: bottle roots are children of the board's object, whose origin the layout keeps at the
// centre of the camera's view; a bottle's origin is the middle of its base; its scale is uniform.
//
// Main thread only. The art catalog, the camera and the router are shared, never owned.
#include "core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/feedback/FeedbackCue.h"
#include "puzzle/Move.h"
#include "puzzle/PourFailure.h"
#include "puzzle/PourRecord.h"
#include "view/board/Pour.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Brimwell::Engine {
class Camera;
}
namespace Brimwell::Core {
class FeedbackRouter;
}
namespace Brimwell::Gameplay {
class PuzzleSession;
}
namespace Brimwell::Puzzle {
class IBoardView;
}

namespace Brimwell::View {

struct ArtCatalog;
class BottleView;

class BoardView final : public Engine::Component {
public:
    // Layout: horizontal gap between bottles, vertical gap between rows, free margin at each side of
    // the view, and the largest bottle scale.
    static constexpr float Gap = 0.2f;
    static constexpr float RowGap = 0.55f;
    static constexpr float SideMargin = 0.16f;
    static constexpr float MaxScale = 1.0f;
    // The selection lift the layout reserves above every bottle.
    static constexpr float SelectionLift = 0.32f;
    // Insets may drift this much before the board lays out again.
    static constexpr float InsetTolerance = 0.01f;
    static constexpr float PlaceTime = 0.28f;

    // Pours: the flight to the pour pose, the transfer (base plus per unit), the flight back, the tilt
    // range in degrees, and how far (in destination scales) a pour crowding another lifts its lip.
    static constexpr float MoveTime = 0.24f;
    static constexpr float PourTimeBase = 0.22f;
    static constexpr float PourTimePerUnit = 0.1f;
    static constexpr float ReturnTime = 0.22f;
    static constexpr float MinTilt = 40.0f;
    static constexpr float MaxTilt = 92.0f;
    static constexpr float CrossLift = 1.3f;
    // Height of the lip target above the destination's mouth, in bottle units.
    static constexpr float LipClearance = 0.2f;
    static constexpr float HintDelay = 0.25f;

    int ExecutionOrder() const override { return Engine::ExecutionOrder::BoardView; }

    // ---- called by the view root
    void Initialize(std::shared_ptr<const ArtCatalog> catalog, Engine::Camera* worldCamera, Core::FeedbackRouter* cues);
    // Unbinds, then follows `newSession` (none: stays empty) and builds its bottles.
    void Bind(std::shared_ptr<Gameplay::PuzzleSession> newSession);
    // Lets go of the play's events, stops every animation, destroys every bottle and forgets the play.
    void Unbind();
    // World units kept free at the top and bottom of the camera view; read by the next late pass.
    void SetInsets(float top, float bottom);
    void SetSkin(const std::string& id);
    // Finishes the running pours and hops the source, then the destination 0.25 s later. Ignored
    // without a play or for containers off the board.
    void ShowHint(Puzzle::Move move);

    bool IsBusy() const noexcept { return !pours_.empty(); }
    int ActivePours() const noexcept { return static_cast<int>(pours_.size()); }
    // The bottle is the source or the destination of a running pour; false off the bottle list.
    bool IsBottleBusy(int index) const;
    std::span<BottleView* const> Bottles() const noexcept { return bottles_; }
    // Where the last layout put the bottles, selection lift included, in world units (x, y bottom-left):
    // their resting places, not where a placement animation has them now. Empty without bottles.
    std::optional<Engine::Rect> BottleArea() const;
    const std::shared_ptr<Gameplay::PuzzleSession>& Session() const noexcept { return session_; }
    // Side of the latest pour, +1 or -1; hints shown since the board was made. For inspection.
    float LastPourDirection() const noexcept { return lastPourDirection_; }
    int HintsShown() const noexcept { return hintsShown_; }

    // ---- layout and redraw (also used by the view root's tools and by tests)
    void Layout(bool animate);
    void RedrawAll();
    void RedrawAllAfterFinishing();
    void SyncIce(bool animate);
    void SyncLocks(bool animate);
    void SyncBombs(bool animate);
    void RevealLanded(BottleView& bottle, int container, bool animate);
    Engine::Color CompleteColor(const Puzzle::IBoardView& board, int container) const;

    // ---- pours
    void FinishAllPours();
    void FinishPoursTouching(const BottleView* bottle);
    bool IsPouring(const BottleView* bottle) const;
    std::span<const std::shared_ptr<Pour>> Pours() const noexcept { return pours_; }

    // The rotation that tips a bottle by `tilt` degrees towards `direction` (+1 tips its top right).
    static Engine::Quat Turn(float tilt, float direction);
    // Overshoot beyond the view (less 0.08) and the horizontal sweep [minX, maxX] of a bottle posed with
    // its lip on `lipTarget` at three tilts between startTilt and endTilt.
    struct Sweep {
        float overshoot = 0;
        float minX = 0;
        float maxX = 0;
    };
    Sweep Reach(const BottleView& bottle, float direction, Engine::Vec3 lipTarget, float scale, float startTilt,
                float endTilt) const;
    // Total horizontal overlap with the other placed pours whose lip is at a similar height.
    float Crowding(const Pour& pour, float minX, float maxX, float lipY, float scale) const;
    // Chooses the side a pour tips to and records its sweep in the pour.
    float PourDirection(Pour& pour, Engine::Vec3 lipTarget, float scale, float startTilt, float endTilt);

protected:
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    void Rebuild();
    void DestroyBottles();
    void Place(int index, Engine::Vec3 position, float scale, bool animate);
    void StopPlacement(int index);
    void Cue(Core::FeedbackCue cue) const;
    void Finish(const std::shared_ptr<Pour>& pour);
    void RemovePour(const Pour* pour);
    bool LaidOutMatches() const;

    void OnSelectionChanged(int previous, int current);
    void OnMoveApplied(Puzzle::PourRecord record);
    void OnMoveUndone(Puzzle::PourRecord record);
    void OnInvalidMove(int from, int to, Puzzle::PourFailure failure);
    void OnExtraBottleAdded(int index);
    void OnRestarted();
    void OnMovesGranted(int count);

    Engine::Routine PourRoutine(std::shared_ptr<Pour> pour);
    Engine::Routine PlaceRoutine(BottleView* bottle, Engine::Vec3 position, float scale);
    Engine::Routine HintRoutine(BottleView* from, BottleView* to);

    std::shared_ptr<const ArtCatalog> art_;
    Engine::Camera* view_ = nullptr;
    Core::FeedbackRouter* feedback_ = nullptr;
    std::shared_ptr<Gameplay::PuzzleSession> session_;
    std::vector<BottleView*> bottles_;
    // One placement routine per bottle, same positions as bottles_: every Place stops the previous one.
    std::vector<Engine::RoutineHandle> placements_;
    std::vector<std::shared_ptr<Pour>> pours_;
    std::array<Event<>::Handle, 7> subscriptions_{};
    float topInset_ = 0;
    float bottomInset_ = 0;
    float laidOutAspect_ = 0;
    float laidOutSize_ = 0;
    float laidOutTop_ = 0;
    float laidOutBottom_ = 0;
    std::optional<Engine::Rect> bottleArea_;  // in the board's own frame
    float lastPourDirection_ = 1;
    int hintsShown_ = 0;
};

}  // namespace Brimwell::View
