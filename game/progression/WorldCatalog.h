#pragma once
// The worlds of the game, ordered by their first stage.
#include "game/progression/WorldDefinition.h"

#include <vector>

namespace Brimwell::Progression {

class WorldCatalog {
public:
    // Sorted by firstStage; worlds with the same first stage keep their given order.
    explicit WorldCatalog(std::vector<WorldDefinition> worlds = {});

    // Ten worlds of 100 stages each, world n covering stages 100n - 99 to 100n.
    static std::vector<WorldDefinition> CreateDefaultWorlds();

    const std::vector<WorldDefinition>& Worlds() const noexcept { return worlds_; }
    // The first world whose range holds `stageId`, or null.
    const WorldDefinition* ForStage(std::int32_t stageId) const;
    // The first world with that number, or null.
    const WorldDefinition* Get(std::int32_t number) const;

private:
    std::vector<WorldDefinition> worlds_;
};

}  // namespace Brimwell::Progression
