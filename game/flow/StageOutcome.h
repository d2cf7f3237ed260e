#pragma once
// The result of one solved play, built by the completion pipeline and kept by the game flow as its
// LastOutcome until the next stage starts; the result screen reads it. Shared: a bonus-coin answer
// that arrives late still finds the outcome it was asked for.
#include "game/achievements/AchievementDefinition.h"
#include "game/cosmetics/CosmeticDefinition.h"
#include "puzzle/DifficultyTier.h"

#include <cstdint>
#include <vector>

namespace Brimwell::Core {

struct StageOutcome {
    std::int32_t StageId = 0;
    Puzzle::DifficultyTier Tier = Puzzle::DifficultyTier::Tutorial;
    std::int32_t Moves = 0;          // pours in the final attempt's history
    std::int32_t MinimumMoves = 0;
    std::int32_t Stars = 0;          // this play's, 1 to 3
    std::int32_t PreviousStars = 0;  // the best before this clear, 0 when never cleared
    std::int32_t Coins = 0;          // base reward plus star bonus
    std::int32_t StarBonus = 0;      // the part of Coins paid for a first three-star clear
    bool FirstCompletion = false;
    bool NewBestMoves = false;
    std::int32_t UnlockedStage = 0;  // the stage this clear unlocked, 0 for none
    double Seconds = 0.0;
    // Unlocked by this clear, in evaluation order; empty when none.
    std::vector<Achievements::AchievementDefinition> Achievements;
    // Designs granted as stage rewards by this clear; empty when none, always on a replay.
    std::vector<Cosmetics::CosmeticDefinition> Cosmetics;
    std::int32_t BonusCoinsOffer = 0;  // what a rewarded advertisement would add, 0 for no offer
    bool BonusClaimed = false;
};

}  // namespace Brimwell::Core
