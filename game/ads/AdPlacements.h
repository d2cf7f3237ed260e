#pragma once
// The fixed advertisement placement names, also logged with the advertisement events.
namespace Brimwell::Ads {

struct AdPlacements {
    AdPlacements() = delete;

    static constexpr const char* Undo = "undo";
    static constexpr const char* Hint = "hint";
    static constexpr const char* ExtraBottle = "extra_bottle";
    static constexpr const char* ExtraMoves = "extra_moves";
    // The bonus coins offered on the result of a cleared stage.
    static constexpr const char* DoubleCoins = "double_coins";
    static constexpr const char* DailyRewardDouble = "daily_reward_double";
    // Named only in the analytics of an interstitial between stages; ShowInterstitial takes no
    // placement.
    static constexpr const char* Interstitial = "stage_break";
};

}  // namespace Brimwell::Ads
