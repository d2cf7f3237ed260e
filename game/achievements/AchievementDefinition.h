#pragma once
// One achievement: a target on one measured quantity, with its coin and design rewards. A plain record;
// the configuration stores a list of them under these field names. CreateDefaults holds the game's
// built-in table, whose order is also the order of evaluation.
#include "game/achievements/AchievementMetric.h"
#include "puzzle/StageRuleFlags.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Achievements {

struct AchievementDefinition {
    std::string id;          // unique, lower snake case; also the key in the player record
    std::string title;       // Persian, shown by the screens
    std::string description; // English, from Describe; not shown
    AchievementMetric metric = AchievementMetric::StagesCompleted;
    std::int32_t target = 0;
    std::int32_t coinReward = 0;     // 0 or less pays nothing
    std::string cosmeticReward;      // design id granted on unlocking; empty for none
    Puzzle::StageRuleFlags mechanic = Puzzle::StageRuleFlags::None; // for MechanicStages only

    bool operator==(const AchievementDefinition&) const = default;

    // The 85 built-in achievements in table order, as a fresh list.
    static std::vector<AchievementDefinition> CreateDefaults();

    // A definition without a mechanic, described by Describe.
    static AchievementDefinition Define(std::string_view id, std::string_view title, AchievementMetric metric,
                                        std::int32_t target, std::int32_t coins, std::string_view cosmetic = {});
    // A MechanicStages definition over stages with `mechanic`, without a design reward.
    static AchievementDefinition Mechanic(std::string_view id, std::string_view title, Puzzle::StageRuleFlags mechanic,
                                          std::int32_t target, std::int32_t coins);

    // "Complete {target} stages with {mechanic flags}" for MechanicStages, "{metric}: {target}" otherwise.
    static std::string Describe(AchievementMetric metric, std::int32_t target, Puzzle::StageRuleFlags mechanic);
};

} // namespace Brimwell::Achievements
