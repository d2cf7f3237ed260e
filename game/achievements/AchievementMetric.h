#pragma once
// What an achievement measures; each value reads one lifetime quantity of the player record.
#include <cstdint>
#include <string>

namespace Brimwell::Achievements {

enum class AchievementMetric : std::int32_t {
    StagesCompleted = 0,
    ThreeStarStages = 1,
    StagesWithoutHints = 2,
    StagesWithoutUndo = 3,
    BestStreak = 4,
    BottlesFilled = 5,
    MovesMade = 6,
    DailyRewardsClaimed = 7,
    DesignsOwned = 8,
    PremiumDesignsOwned = 9,
    MechanicStages = 10,
    HintsUsed = 11,
    UndosUsed = 12,
    ExtraBottlesUsed = 13,
    PlayHours = 14,
    CoinsEarned = 15,
};

// The member's name as spelled ("StagesCompleted"); a value outside the enumeration gives its number.
std::string ToString(AchievementMetric metric);

} // namespace Brimwell::Achievements
