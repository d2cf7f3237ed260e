#pragma once
// The current and previous screen-level state and the fixed table of legal moves between states. It
// holds no game logic: the game flow moves it while stages start, pause, fail and end, the screens
// move it between the home screen and the maps, the back navigator and the tap input read it.
// The service container owns the one machine for the life of the process. Main thread only.
#include "core/Event.h"
#include "game/flow/GameState.h"

#include <span>

namespace Brimwell::Core {

class GameStateMachine {
public:
    // Starts with Current and Previous both Boot.
    GameStateMachine() = default;

    GameState Current() const noexcept { return current_; }
    // The state before the last successful transition.
    GameState Previous() const noexcept { return previous_; }

    // The legal targets from `from`, in table order; empty for a value outside the enumeration. The
    // table is shared by every machine and never changes.
    static std::span<const GameState> Allowed(GameState from) noexcept;

    bool CanTransition(GameState to) const noexcept;
    // Moves to `to` when the table allows it and raises StateChanged; false, with nothing changed and
    // no event, otherwise.
    bool TryTransition(GameState to);
    // As TryTransition, for callers to which the table guarantees legality: an illegal target raises
    // InvalidOperationError("Illegal state transition <Current> -> <to>.") and changes nothing.
    void Transition(GameState to);

    // A stage is open and not yet completed: Playing, Paused or StageFailed.
    bool IsInStage() const noexcept;

    // (from, to), raised after Current and Previous changed. An error from a handler reaches the
    // caller of the transition, which has already happened.
    Event<GameState, GameState> StateChanged;

private:
    void Apply(GameState to);

    GameState current_ = GameState::Boot;
    GameState previous_ = GameState::Boot;
};

}  // namespace Brimwell::Core
