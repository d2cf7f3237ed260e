/*
 * Names the game states and enforces which may follow which, from one constant table of target
 * lists indexed by the state's number. Allowed reads a row, CanTransition searches the current
 * state's row, and TryTransition and Transition both ask it before Apply changes anything; they
 * differ only in how they refuse. Apply records the old state, sets the new one and then raises
 * the event.
 */
#include "game/flow/GameStateMachine.h"

#include "core/Errors.h"
#include "core/Text.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Brimwell::Core {

std::string ToString(GameState state)
{
    switch (state) {
    case GameState::Boot: return "Boot";
    case GameState::Home: return "Home";
    case GameState::WorldSelection: return "WorldSelection";
    case GameState::StageSelection: return "StageSelection";
    case GameState::LoadingStage: return "LoadingStage";
    case GameState::Playing: return "Playing";
    case GameState::Paused: return "Paused";
    case GameState::StageCompleted: return "StageCompleted";
    case GameState::StageFailed: return "StageFailed";
    }
    return std::to_string(static_cast<std::int32_t>(state));
}

namespace {

using S = GameState;

// No state moves to itself and nothing returns to Boot; the world map is reached from a stage only
// through its result, and the result only from play.
const std::array<std::vector<GameState>, GameStateCount>& Table()
{
    // A row is found by position alone, so rows must keep the order of the enumerators' values. A
    // state added without its row here would get an empty list and could never be left.
    static const std::array<std::vector<GameState>, GameStateCount> table{{
        /* Boot           */ {S::Home},
        /* Home           */ {S::WorldSelection, S::StageSelection, S::LoadingStage},
        /* WorldSelection */ {S::Home, S::StageSelection, S::LoadingStage},
        /* StageSelection */ {S::Home, S::WorldSelection, S::LoadingStage},
        /* LoadingStage   */ {S::Playing, S::StageSelection, S::Home},
        /* Playing        */ {S::Paused, S::StageCompleted, S::StageFailed, S::LoadingStage, S::StageSelection, S::Home},
        /* Paused         */ {S::Playing, S::StageFailed, S::LoadingStage, S::StageSelection, S::Home},
        /* StageCompleted */ {S::LoadingStage, S::StageSelection, S::WorldSelection, S::Home},
        /* StageFailed    */ {S::Playing, S::Paused, S::LoadingStage, S::StageSelection, S::Home},
    }};
    return table;
}

}  // namespace

std::span<const GameState> GameStateMachine::Allowed(GameState from) noexcept
{
    const auto index = static_cast<std::int32_t>(from);
    // Tested before the cast to an unsigned index: -1 or 9 gives an empty span, so no transition
    // from such a value is legal.
    if (index < 0 || index >= GameStateCount) return {};
    const auto& targets = Table()[static_cast<std::size_t>(index)];
    return {targets.data(), targets.size()};
}

bool GameStateMachine::CanTransition(GameState to) const noexcept
{
    const auto targets = Allowed(current_);
    return std::find(targets.begin(), targets.end(), to) != targets.end();
}

bool GameStateMachine::TryTransition(GameState to)
{
    if (!CanTransition(to)) return false;
    Apply(to);
    return true;
}

void GameStateMachine::Transition(GameState to)
{
    if (!CanTransition(to)) {
        throw InvalidOperationError(Text::Format("Illegal state transition {0} -> {1}.", ToString(current_), ToString(to)));
    }
    Apply(to);
}

bool GameStateMachine::IsInStage() const noexcept
{
    // StageFailed counts because its row still leads back to Playing and Paused; StageCompleted
    // has no such way back.
    return current_ == GameState::Playing || current_ == GameState::Paused || current_ == GameState::StageFailed;
}

void GameStateMachine::Apply(GameState to)
{
    const GameState from = current_;
    previous_ = from;
    current_ = to;
    // Raised last, so a handler that starts another transition is checked against the new state's
    // row.
    StateChanged.Raise(from, to);
}

}  // namespace Brimwell::Core
