/*
 * Walks a machine from Boot to a requested state over a fixed route for each target, using
 * Transition so that an illegal step throws.
 */
#include "tests/game/flow/StateMachineSupport.h"

#include <vector>

namespace Brimwell::Testing {

void DriveTo(Core::GameStateMachine& machine, Core::GameState target)
{
    using S = Core::GameState;
    // Indexed by the enum value, so the rows must follow enumeration order.
    static const std::array<std::vector<S>, Core::GameStateCount> paths{{
        {},
        {S::Home},
        {S::Home, S::WorldSelection},
        {S::Home, S::StageSelection},
        {S::Home, S::LoadingStage},
        {S::Home, S::LoadingStage, S::Playing},
        {S::Home, S::LoadingStage, S::Playing, S::Paused},
        {S::Home, S::LoadingStage, S::Playing, S::StageCompleted},
        {S::Home, S::LoadingStage, S::Playing, S::StageFailed},
    }};
    for (const S step : paths[static_cast<std::size_t>(target)]) machine.Transition(step);
}

}  // namespace Brimwell::Testing
