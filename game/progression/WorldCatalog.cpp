/*
 * Holds the world list in first-stage order and finds worlds in it by stage or by number. Sorting
 * happens once, at construction, and nothing here changes the list afterwards. Both lookups scan
 * from the front and return pointers into the catalog's own list, so a result must not outlive the
 * catalog.
 */
#include "game/progression/WorldCatalog.h"

#include "core/Text.h"

#include <algorithm>
#include <array>

namespace Brimwell::Progression {

WorldCatalog::WorldCatalog(std::vector<WorldDefinition> worlds) : worlds_(std::move(worlds))
{
    std::stable_sort(worlds_.begin(), worlds_.end(),
                     [](const WorldDefinition& a, const WorldDefinition& b) { return a.firstStage < b.firstStage; });
}

std::vector<WorldDefinition> WorldCatalog::CreateDefaultWorlds()
{
    static constexpr std::array<const char*, 10> Names{
        "Basic Mixworks", "Candy Mixworks",    "Space Mixworks",   "Neon Mixworks", "Toy Mixworks",
        "Ocean Mixworks", "Cyber Mixworks",    "Chemical Mixworks", "Volcano Mixworks", "Mega Mixworks",
    };
    std::vector<WorldDefinition> worlds;
    worlds.reserve(Names.size());
    for (std::size_t i = 0; i < Names.size(); ++i) {
        WorldDefinition world;
        world.number = static_cast<std::int32_t>(i + 1);
        world.displayName = Names[i];
        // The id and the theme id share one key made from the name: "Candy Mixworks" becomes
        // "candy_mixworks". Changing a display name here therefore changes both ids.
        std::string key = Text::AsciiToLower(world.displayName);
        std::replace(key.begin(), key.end(), ' ', '_');
        world.id = key;
        world.themeId = key;
        // World 3 covers 201 to 300, so consecutive worlds meet without a gap or overlap.
        world.firstStage = 100 * world.number - 99;
        world.lastStage = 100 * world.number;
        worlds.push_back(std::move(world));
    }
    return worlds;
}

const WorldDefinition* WorldCatalog::ForStage(std::int32_t stageId) const
{
    // Where ranges overlap, the sort order decides: the world with the lower first stage wins. An
    // id in a gap between worlds gives null.
    for (const auto& world : worlds_) {
        if (world.Contains(stageId)) {
            return &world;
        }
    }
    return nullptr;
}

const WorldDefinition* WorldCatalog::Get(std::int32_t number) const
{
    for (const auto& world : worlds_) {
        if (world.number == number) {
            return &world;
        }
    }
    return nullptr;
}

}  // namespace Brimwell::Progression
