#pragma once
// The whole tunable configuration of the game in one record: seven sub-records of numbers and switches
// and three content lists, under the field names the configuration asset uses as keys. The service
// container hands each sub-record and list to the service that reads it; what each value means is
// written beside its own record.
//
// Every sub-record is held by value, so a configuration can never lack one: a record the asset leaves
// out keeps its code defaults. The lists are plain values too, empty unless filled.
//
// Read on the main thread once the game runs, and by the hint worker (hints); nothing writes it then.
#include "game/achievements/AchievementDefinition.h"
#include "game/config/AssistanceConfig.h"
#include "game/config/DailyRewardConfig.h"
#include "game/config/EconomyConfig.h"
#include "game/config/HintConfig.h"
#include "game/config/InterstitialConfig.h"
#include "game/cosmetics/CosmeticDefinition.h"
#include "game/progression/WorldDefinition.h"
#include "game/session/SessionConfig.h"
#include "game/session/StarConfig.h"

#include <cstdint>
#include <vector>

namespace Brimwell::Core {

struct GameConfig {
    // The stage count the built-in design catalog is made for: ten worlds of 100 stages.
    static constexpr std::int32_t DefaultStageCount = 1000;

    Economy::EconomyConfig economy;
    Economy::AssistanceConfig assistance;
    Gameplay::SessionConfig session;
    Gameplay::StarConfig stars;
    Gameplay::HintConfig hints;
    DailyRewards::DailyRewardConfig dailyRewards;
    Ads::InterstitialConfig interstitials;
    std::vector<Achievements::AchievementDefinition> achievements;
    std::vector<Cosmetics::CosmeticDefinition> cosmetics;
    std::vector<Progression::WorldDefinition> worlds;

    // A record with every default and the three lists filled with the built-in content: 85
    // achievements, 144 designs of a 1,000-stage catalog and 10 worlds. Each call builds fresh lists.
    static GameConfig CreateDefault();
};

}  // namespace Brimwell::Core
