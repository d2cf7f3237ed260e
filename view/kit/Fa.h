#pragma once
// The game's fixed Persian phrases, and the sentences it builds from numbers, achievement goals and
// stage mechanics. Texts are in logical order (PersianLabel shapes them for display); numbers inside
// sentences are grouped Persian digits. Zero-width non-joiners stand where Persian spelling keeps two
// letters of one word apart (می‌شود, مرحله‌ی); shaping removes them after they have broken the join.
// Stateless; any thread.
#include "game/achievements/AchievementDefinition.h"
#include "puzzle/StageRuleFlags.h"

#include <cstdint>
#include <string>

namespace Brimwell::View {

struct Fa {
    static constexpr const char* AchievementsSummary = "دستاورد";
    static constexpr const char* AchievementDone = "انجام شد";
    static constexpr const char* DailySubtitle = "هر روز سر بزن و جایزه بگیر!";
    static constexpr const char* Today = "امروز";
    static constexpr const char* GrandPrize = "جایزه\u200Cی بزرگ";
    static constexpr const char* ComeBackTomorrow = "فردا دوباره بیا!";
    static constexpr const char* NextRewardIn = "جایزه\u200Cی بعدی تا";
    static constexpr const char* InUse = "در حال استفاده";
    static constexpr const char* Owned = "مال توست";
    static constexpr const char* Buy = "خرید";
    static constexpr const char* Use = "انتخاب";
    static constexpr const char* AchievementReward = "جایزه\u200Cی دستاورد";
    static constexpr const char* Rare = "کمیاب";
    static constexpr const char* Epic = "حماسی";
    static constexpr const char* Legendary = "افسانه\u200Cای";

    // FormatGrouped(value).
    static std::string N(std::int64_t value);
    // "earned of total achievements", "owned of total designs".
    static std::string AchievementsCount(std::int32_t earned, std::int32_t total);
    static std::string DesignsOwned(std::int32_t owned, std::int32_t total);
    // "day n", "n days in a row!", "stage n", "opens at stage n".
    static std::string Day(std::int32_t number);
    static std::string Streak(std::int32_t days);
    static std::string AtStage(std::int32_t stage);
    static std::string UnlocksAtStage(std::int32_t stage);

    // The phrase ("with hidden layers") and the one-sentence tip of one stage mechanic; empty for any
    // value that is not exactly one of the nine single flags.
    static std::string MechanicPhrase(Puzzle::StageRuleFlags mechanic);
    static std::string Tip(Puzzle::StageRuleFlags mechanic);
    // The goal sentence of an achievement, by its metric and target (and mechanic for MechanicStages);
    // empty for a metric outside the sixteen.
    static std::string Goal(const Achievements::AchievementDefinition& definition);
};

}  // namespace Brimwell::View
