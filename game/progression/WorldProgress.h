#pragma once
// How far the player got in one world.
#include "game/progression/WorldDefinition.h"

#include <cstdint>

namespace Brimwell::Progression {

struct WorldProgress {
    WorldDefinition World;
    bool Unlocked = false;             // its first stage is unlocked
    std::int32_t CompletedStages = 0;
    std::int32_t Stars = 0;            // best stars of its completed stages
    std::int32_t MaxStars = 0;         // 3 for each of its stages that exists

    bool operator==(const WorldProgress&) const = default;
};

}  // namespace Brimwell::Progression
