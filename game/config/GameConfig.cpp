/*
 * Builds the default configuration: sub-records keep their member initialisers, and just the three
 * content lists are filled, the designs being cut to DefaultStageCount stages.
 */
#include "game/config/GameConfig.h"

#include "game/cosmetics/CosmeticCatalog.h"
#include "game/progression/WorldCatalog.h"

namespace Brimwell::Core {

GameConfig GameConfig::CreateDefault()
{
    GameConfig config;
    config.achievements = Achievements::AchievementDefinition::CreateDefaults();
    config.cosmetics = Cosmetics::CosmeticCatalog::CreateDefaultItems(DefaultStageCount);
    config.worlds = Progression::WorldCatalog::CreateDefaultWorlds();
    return config;
}

}  // namespace Brimwell::Core
