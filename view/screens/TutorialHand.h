#pragma once
// The hand that shows a new player the moves of the first stage: on stage 1, while no stage has ever
// been completed, a pointing hand hovers over the bottle to pour from and taps it, then, once that
// bottle is selected, over the bottle to pour into, for every move until the stage is solved. It
// follows the stage's stored solution while the player does; off it, the hand shows the hint solver's
// move for the position on screen. It catches no taps and changes nothing in the game.
//
// Not a dialog: Follow (at the start of every play) shows or hides the screen, Stop (at its end) and a
// solved play hide it. While shown, each frame either points at a bottle or hides only the hand image
// (paused, a pour animating, a stuck play, no move known).
//
// The solver's move is searched synchronously, on the main thread, within the hint search's limits,
// at most once per position: the answer is kept for the play's pour count, move count, container
// count and moves granted, so an undo, a restart, an extra bottle or bought moves ask again while
// frames in between do not. Main thread only.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "puzzle/Move.h"
#include "view/screens/ScreenView.h"

#include <memory>

namespace Brimwell::Gameplay {
class PuzzleSession;
}
namespace Brimwell::Engine {
class Camera;
class RectNode;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

class BoardView;

class TutorialHand final : public ScreenView {
public:
    // Seconds per tap pulse, and the rate (per second) of the glide towards a new target.
    static constexpr float TapPeriod = 1.1f;
    static constexpr float Glide = 10.0f;
    // The press: how deep, and for which share of each period.
    static constexpr float TapDepth = 0.14f;
    static constexpr float TapShare = 0.25f;
    static constexpr float TiltDegrees = 12.0f;
    // Where on a bottle the fingertip rests: this share of its height less the mouth's sprite pixels.
    static constexpr float HeightShare = 0.62f;
    static constexpr Engine::Vec2 FallbackPivot{0.5f, 0.9f};

    // A play of stage 1 for a player who has completed no stage yet.
    bool IsNeeded(const std::shared_ptr<Gameplay::PuzzleSession>& candidate) const;
    // Follows a new play on that board, seen through that camera, and shows the screen when it is needed.
    void Follow(std::shared_ptr<Gameplay::PuzzleSession> newSession, BoardView* boardView, Engine::Camera* camera);
    // Forgets the play and hides the screen.
    void Stop();

    // The container to point at now (-1 for none), and the move the player should make next
    // ((-1, -1) for none).
    int Target();
    Puzzle::Move NextMove();

    // Read-backs: the container pointed at (-1 for none) and the hand image.
    int PointingAt() const noexcept { return pointingAt_; }
    Engine::RectNode* Hand() const noexcept { return hand_.Get(); }

protected:
    void Build() override;
    void OnFrame() override;

private:
    struct Position {
        int totalPours = -1;
        int moveCount = -1;
        int containerCount = -1;
        int bonusMoves = -1;
        bool operator==(const Position&) const = default;
    };
    Position Key() const;
    bool Goal(int target, Engine::Vec3& local) const;

    Engine::Ref<Engine::RectNode> hand_;
    std::shared_ptr<Gameplay::PuzzleSession> session_;
    Engine::Ref<BoardView> board_;
    Engine::Ref<Engine::Camera> worldCamera_;
    Puzzle::Move cachedMove_{-1, -1};
    Position cachedAt_{};
    bool placed_ = false;
    int pointingAt_ = -1;
};

}  // namespace Brimwell::View
