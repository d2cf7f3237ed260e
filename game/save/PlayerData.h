#pragma once
// The one persistent record of the player. A plain record of public fields: the JSON serializer writes
// them under these names, in this order, as the save file's payload, so names, types and nesting are a
// stored format. PlayerDataStore owns the one instance for the life of the process; services change it
// in place on the main thread and mark the store dirty.
#include "game/cosmetics/CosmeticCategory.h"
#include "game/session/SessionSnapshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Brimwell::Save {

struct StageProgress {
    std::int32_t stageId = 0;      // at least 1
    std::int32_t bestStars = 0;    // 0..3
    std::int32_t bestMoves = 0;    // fewest moves of a completion; 0 while none is known
    std::int32_t completions = 0;  // replays included
    bool clearedWithoutHints = false;
    bool clearedWithoutUndo = false;

    bool operator==(const StageProgress&) const = default;
};

struct CosmeticSelection {
    Cosmetics::CosmeticCategory category = Cosmetics::CosmeticCategory::Background;
    std::string cosmeticId;

    bool operator==(const CosmeticSelection&) const = default;
};

struct DailyRewardState {
    std::int32_t lastClaimDay = -1; // calendar day number of the last claim; -1 for never
    std::int32_t nextRewardIndex = 0;
    std::int32_t totalClaims = 0;

    bool operator==(const DailyRewardState&) const = default;
};

struct StreakState {
    std::int32_t lastActiveDay = -1; // calendar day number of the last day played; -1 for never
    std::int32_t current = 0;
    std::int32_t best = 0;

    bool operator==(const StreakState&) const = default;
};

struct SettingsData {
    bool musicEnabled = true;
    bool sfxEnabled = true;
    bool hapticsEnabled = true;

    bool operator==(const SettingsData&) const = default;
};

// Lifetime counters.
struct PlayerStatistics {
    std::int32_t stagesCompleted = 0;    // distinct stages
    std::int32_t totalCompletions = 0;   // replays included
    std::int32_t threeStarStages = 0;
    std::int32_t stagesWithoutHints = 0;
    std::int32_t stagesWithoutUndo = 0;
    std::int64_t totalMoves = 0;
    std::int32_t bottlesFilled = 0;
    std::int32_t undosUsed = 0;
    std::int32_t hintsUsed = 0;
    std::int32_t extraBottlesUsed = 0;
    std::int32_t restarts = 0;
    std::int64_t coinsEarned = 0;
    std::int64_t coinsSpent = 0;
    std::int32_t rewardedAdsWatched = 0;
    std::int32_t interstitialsShown = 0;
    double playSeconds = 0.0;            // finished plays only

    bool operator==(const PlayerStatistics&) const = default;
};

struct AdPacingState {
    std::int32_t completionsSinceInterstitial = 0;
    std::int64_t lastInterstitialUtcTicks = 0; // 0 for never

    bool operator==(const AdPacingState&) const = default;
};

class PlayerData {
public:
    static constexpr std::int32_t CurrentVersion = 1;

    std::int32_t version = CurrentVersion;
    std::int64_t coins = 0; // changed only through the wallet
    std::int32_t highestUnlockedStage = 1;
    std::vector<StageProgress> stages; // one record per completed stage
    std::vector<std::string> ownedCosmetics;
    std::vector<CosmeticSelection> selectedCosmetics;
    std::vector<std::string> newCosmetics; // owned, not yet looked at
    DailyRewardState dailyReward;
    StreakState streak;
    std::vector<std::string> unlockedAchievements;
    std::vector<std::string> newAchievements;
    SettingsData settings;
    PlayerStatistics statistics;
    AdPacingState adPacing;
    // The stage in progress; a stored snapshot whose stageId is 0 reads back as none.
    std::optional<SessionSnapshot> activeSession;
    std::int32_t seenMechanics = 0; // StageRuleFlags bits whose tip was shown
    std::int64_t createdUtcTicks = 0;
    std::int64_t lastSavedUtcTicks = 0;

    // The record for `stageId`, or null. The pointer stays valid until `stages` next changes size.
    StageProgress* FindStage(std::int32_t stageId);
    const StageProgress* FindStage(std::int32_t stageId) const;
    // The existing record, or a new one carrying the id appended to `stages`. The reference stays
    // valid until `stages` next changes size.
    StageProgress& GetOrAddStage(std::int32_t stageId);
    // Forgets the stage index; the next lookup rebuilds it. Needed only after `stages` was rearranged
    // without changing its length.
    void InvalidateIndex() const;

    // Field by field; the stage index is a cache and takes no part.
    bool operator==(const PlayerData& other) const;

private:
    std::optional<std::size_t> Lookup(std::int32_t stageId) const;
    void RebuildIndex() const;

    // stageId -> position in `stages`; a later record with the same id wins, as on every rebuild.
    mutable std::unordered_map<std::int32_t, std::size_t> stageIndex_;
    mutable std::size_t indexedLength_ = 0;
    mutable bool indexValid_ = false;
};

} // namespace Brimwell::Save
