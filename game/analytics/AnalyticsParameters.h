#pragma once
// The parameter keys of analytics events. Value forms: counts are 32-bit integers; "seconds" is the
// play time rounded to a whole number, halves to even, carried as a double; "tier" is the
// DifficultyTier's name as spelled ("VeryHard"); "payment" is the AssistPayment's name in lower case
// ("free", "rewardedad", "coins"); "success" and "doubled" are booleans.
namespace Brimwell::Analytics {

struct AnalyticsParameters {
    AnalyticsParameters() = delete;

    static constexpr const char* StageId = "stage_id";
    static constexpr const char* Tier = "tier";
    static constexpr const char* Moves = "moves";
    static constexpr const char* MinimumMoves = "minimum_moves";
    static constexpr const char* Stars = "stars";
    static constexpr const char* Seconds = "seconds";
    static constexpr const char* UndosUsed = "undos_used";
    static constexpr const char* HintsUsed = "hints_used";
    static constexpr const char* ExtraBottles = "extra_bottles";
    static constexpr const char* Restarts = "restarts";
    static constexpr const char* Reason = "reason";
    static constexpr const char* Placement = "placement";
    static constexpr const char* Success = "success";
    static constexpr const char* Payment = "payment";
    static constexpr const char* Coins = "coins";
    static constexpr const char* Day = "day";
    static constexpr const char* Streak = "streak";
    static constexpr const char* Doubled = "doubled";
    static constexpr const char* CosmeticId = "cosmetic_id";
    static constexpr const char* Source = "source";
    static constexpr const char* From = "from";
    static constexpr const char* To = "to";
    static constexpr const char* Amount = "amount";
};

}  // namespace Brimwell::Analytics
