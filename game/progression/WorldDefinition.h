#pragma once
// One world: an inclusive range of stage ids, held by the game configuration under "worlds"; the field
// names are the configuration's keys. The screens show titles of their own, chosen by `number`.
#include <cstdint>
#include <string>

namespace Brimwell::Progression {

struct WorldDefinition {
    std::int32_t number = 0;  // 1 for the first world
    std::string id;
    std::string displayName;
    std::string themeId;
    std::int32_t firstStage = 0;
    std::int32_t lastStage = 0;

    // lastStage - firstStage + 1 (0 or less for an empty range).
    std::int64_t StageCount() const noexcept
    {
        return static_cast<std::int64_t>(lastStage) - firstStage + 1;
    }
    bool Contains(std::int32_t stageId) const noexcept { return firstStage <= stageId && stageId <= lastStage; }

    bool operator==(const WorldDefinition&) const = default;
};

}  // namespace Brimwell::Progression
