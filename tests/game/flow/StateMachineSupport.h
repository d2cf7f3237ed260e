#pragma once
// Brings a fresh state machine to any state along legal moves only.
#include "game/flow/GameStateMachine.h"

#include <array>

namespace Brimwell::Testing {

inline constexpr std::array<Core::GameState, Core::GameStateCount> AllGameStates{
    Core::GameState::Boot,    Core::GameState::Home,   Core::GameState::WorldSelection,
    Core::GameState::StageSelection, Core::GameState::LoadingStage, Core::GameState::Playing,
    Core::GameState::Paused,  Core::GameState::StageCompleted, Core::GameState::StageFailed};

// Moves `machine` (which must be in Boot) to `target`.
void DriveTo(Core::GameStateMachine& machine, Core::GameState target);

}  // namespace Brimwell::Testing
