#pragma once
// One stage as the stage map shows it.
#include "puzzle/DifficultyTier.h"

#include <cstdint>

namespace Brimwell::Progression {

enum class StageNodeState : std::int32_t {
    Locked = 0,
    Current = 1,  // unlocked and not yet completed
    Completed = 2,
};

struct StageNode {
    std::int32_t StageId = 0;
    StageNodeState State = StageNodeState::Locked;
    std::int32_t Stars = 0;
    Puzzle::DifficultyTier Tier = Puzzle::DifficultyTier::Tutorial;

    bool operator==(const StageNode&) const = default;
};

}  // namespace Brimwell::Progression
