#pragma once
// The names of every analytics event the game logs. The parameters each one carries, in order, are
// listed beside it; AnalyticsParameters holds the keys.
namespace Brimwell::Analytics {

struct AnalyticsEvents {
    AnalyticsEvents() = delete;

    static constexpr const char* GameStarted = "game_started";                 // stage_id
    static constexpr const char* StageStarted = "stage_started";               // stage_id, tier
    // stage_id, tier, moves, minimum_moves, stars, seconds, undos_used, hints_used, extra_bottles,
    // restarts, coins
    static constexpr const char* StageCompleted = "stage_completed";
    // stage_id, reason "quit", moves, seconds; or stage_id, reason "no_moves", moves
    static constexpr const char* StageFailed = "stage_failed";
    static constexpr const char* StageRestarted = "stage_restarted";           // stage_id, restarts
    static constexpr const char* MoveMade = "move_made";                       // stage_id, from, to, amount
    static constexpr const char* UndoUsed = "undo_used";                       // stage_id, payment
    static constexpr const char* ExtraBottleUsed = "extra_bottle_used";        // stage_id, payment
    static constexpr const char* HintUsed = "hint_used";                       // stage_id, payment
    static constexpr const char* ExtraMovesUsed = "extra_moves_used";          // stage_id, payment
    static constexpr const char* RewardedAdStarted = "rewarded_ad_started";    // placement
    static constexpr const char* RewardedAdCompleted = "rewarded_ad_completed"; // placement, success
    static constexpr const char* InterstitialShown = "interstitial_shown";     // stage_id, placement
    static constexpr const char* DailyRewardClaimed = "daily_reward_claimed";  // day, coins, doubled, streak
    static constexpr const char* CosmeticUnlocked = "cosmetic_unlocked";       // cosmetic_id, source
};

}  // namespace Brimwell::Analytics
