/*
 * Builds achievement records and the built-in table of them. Every row goes through one of two
 * small factories, which fill the fields and generate the English description from the metric, the
 * target and, for stages with a special rule, the mechanic. The factory for mechanics starts from
 * the plain one and then replaces what depends on the mechanic, and the description takes the
 * metric's name from a lookup by enumeration value. Nothing here reads or changes the player
 * record: a call returns fresh values, and measuring and paying are left to the achievement
 * service.
 */
#include "game/achievements/AchievementDefinition.h"

#include "core/Text.h"

#include <array>
#include <string_view>

namespace Brimwell::Achievements {

// The enumeration value serves as an index, so this works only while the metrics run from 0
// without gaps. A number outside the table, such as one cast from a stored configuration, gives
// text instead of an error: 10 gives "MechanicStages", 16 gives "16" and -1 gives "-1".
std::string ToString(AchievementMetric metric)
{
    // Position is meaning: the name at index n belongs to the metric numbered n, so a new metric
    // has to be appended here as well as in the enumeration, with the size raised to match.
    // Swapping two entries would still compile and would mislabel both metrics in the generated
    // descriptions. The views point at string literals, which live as long as the program.
    static constexpr std::array<std::string_view, 16> names{
        "StagesCompleted", "ThreeStarStages",   "StagesWithoutHints", "StagesWithoutUndo",
        "BestStreak",      "BottlesFilled",     "MovesMade",          "DailyRewardsClaimed",
        "DesignsOwned",    "PremiumDesignsOwned", "MechanicStages",   "HintsUsed",
        "UndosUsed",       "ExtraBottlesUsed",  "PlayHours",          "CoinsEarned",
    };
    const auto value = static_cast<std::int32_t>(metric);
    // The sign is tested before the cast to an unsigned type, and the upper bound comes from the
    // table itself, so a metric that has no name here falls through to its number rather than
    // reading past the end.
    if (value >= 0 && static_cast<std::size_t>(value) < names.size()) return std::string(names[static_cast<std::size_t>(value)]);
    return Text::FromInt(value);
}

// The text is a snapshot taken when a definition is built. Changing the target or mechanic of a
// finished record leaves the old description in place, which is why Mechanic calls this a second
// time.
std::string AchievementDefinition::Describe(AchievementMetric metric, std::int32_t target, Puzzle::StageRuleFlags mechanic)
{
    if (metric == AchievementMetric::MechanicStages) {
        // With a target of 40 the text starts "Complete 40 stages with" and ends in the text of
        // the flags. The noun stays plural for a target of 1 too.
        return Text::Format("Complete {0} stages with {1}", target, Puzzle::ToString(mechanic));
    }
    // The mechanic is ignored on this path. BestStreak with a target of 7 gives "BestStreak: 7".
    return Text::Format("{0}: {1}", ToString(metric), target);
}

// Passing MechanicStages here directly leaves the mechanic at None, for which the service counts
// no stage, so the definition would stay at progress 0. Definitions with that metric therefore go
// through Mechanic.
AchievementDefinition AchievementDefinition::Define(std::string_view id, std::string_view title, AchievementMetric metric,
                                                    std::int32_t target, std::int32_t coins, std::string_view cosmetic)
{
    // The values are matched to the struct's fields by position, so a field added or moved in the
    // header has to be followed here. Target and coins are both 32-bit integers and would compile
    // when exchanged: "stages_10" would then ask for 100 stages and pay 10 coins. The views are
    // copied into owned strings, so the record does not depend on the caller's text staying alive.
    return AchievementDefinition{std::string(id),     std::string(title), Describe(metric, target, Puzzle::StageRuleFlags::None),
                                 metric,              target,             coins,
                                 std::string(cosmetic), Puzzle::StageRuleFlags::None};
}

// For "hidden_40" this gives the metric MechanicStages, a target of 40, 1200 coins and the
// HiddenLayers flag, which the service later compares with the rules of each cleared stage.
AchievementDefinition AchievementDefinition::Mechanic(std::string_view id, std::string_view title,
                                                      Puzzle::StageRuleFlags mechanic, std::int32_t target, std::int32_t coins)
{
    // Define fills what does not depend on the mechanic. At this point the mechanic is None and
    // the description was written for None, so both assignments below are needed.
    AchievementDefinition definition = Define(id, title, AchievementMetric::MechanicStages, target, coins);
    definition.mechanic = mechanic;
    // Without this line the record would count the right stages but still describe the None
    // mechanic.
    definition.description = Describe(AchievementMetric::MechanicStages, target, mechanic);
    return definition;
}

// An id is what the player record remembers. Renaming one makes the old unlock unknown, so the
// next evaluation that finds the target reached unlocks it again and pays again; titles can change
// without that effect. Rows of one metric are tested independently, so a player with 25 stages and
// no unlocks gets "first_sort", "stages_10" and "stages_25" in one pass, for 50 + 100 + 200 = 350
// coins. The row granting a design stands before the DesignsOwned rows, which lets those count it
// in the same pass.
std::vector<AchievementDefinition> AchievementDefinition::CreateDefaults()
{
    using M = AchievementMetric;
    using F = Puzzle::StageRuleFlags;
    // Rows put the title last so the numbers line up.
    const auto Row = [](std::string_view id, M metric, std::int32_t target, std::int32_t coins, std::string_view title,
                        std::string_view cosmetic = {}) { return Define(id, title, metric, target, coins, cosmetic); };
    // A separate helper is needed because its second argument is a mechanic, not a metric. The
    // metric is a scoped enumeration, so a row that uses the wrong helper fails to compile instead
    // of measuring the wrong thing.
    const auto MechanicRow = [](std::string_view id, F mechanic, std::int32_t target, std::int32_t coins,
                                std::string_view title) { return Mechanic(id, title, mechanic, target, coins); };
    // Titles carry U+200C (zero-width non-joiner) where Persian writes the parts of a word apart.
    return {
        //          id                 metric or mechanic      target coins  title [, design reward]
        Row(        "first_sort",      M::StagesCompleted,     1,     50,    "اولین قدم"),
        Row(        "stages_10",       M::StagesCompleted,     10,    100,   "گرم شدن"),
        Row(        "stages_25",       M::StagesCompleted,     25,    200,   "رو به جلو"),
        Row(        "mixworks_worker", M::StagesCompleted,     50,    500,   "پازل\u200cباز کوشا"),
        Row(        "stages_100",      M::StagesCompleted,     100,   800,   "صدآفرین"),
        Row(        "stages_150",      M::StagesCompleted,     150,   1000,  "خستگی\u200cناپذیر"),
        Row(        "stages_200",      M::StagesCompleted,     200,   1200,  "بی\u200cوقفه"),
        Row(        "mixworks_expert", M::StagesCompleted,     250,   1500,  "متخصص پازل"),
        Row(        "stages_300",      M::StagesCompleted,     300,   1800,  "کهنه\u200cکار"),
        Row(        "stages_400",      M::StagesCompleted,     400,   2200,  "حرفه\u200cای"),
        Row(        "master_sorter",   M::StagesCompleted,     500,   3000,  "استاد مرتب\u200cسازی"),
        Row(        "stages_600",      M::StagesCompleted,     600,   3500,  "نابغه رنگها"),
        Row(        "stages_700",      M::StagesCompleted,     700,   4000,  "قهرمان"),
        Row(        "stages_800",      M::StagesCompleted,     800,   5000,  "ابرقهرمان"),
        Row(        "stages_900",      M::StagesCompleted,     900,   6000,  "یک قدم تا قله"),
        Row(        "mixworks_legend", M::StagesCompleted,     1000,  10000, "افسانه پازل", "bg_cyber"),
        Row(        "stars_1",         M::ThreeStarStages,     1,     50,    "اولین سه\u200cستاره"),
        Row(        "stars_10",        M::ThreeStarStages,     10,    150,   "ستاره\u200cچین"),
        Row(        "perfect_mixworks",M::ThreeStarStages,     50,    1000,  "ستاره\u200cباران"),
        Row(        "stars_100",       M::ThreeStarStages,     100,   1500,  "کهکشان"),
        Row(        "stars_250",       M::ThreeStarStages,     250,   3000,  "بی\u200cنقص"),
        Row(        "stars_500",       M::ThreeStarStages,     500,   5000,  "کمال\u200cگرا"),
        Row(        "stars_800",       M::ThreeStarStages,     800,   8000,  "آسمان پرستاره"),
        Row(        "no_help_needed",  M::StagesWithoutHints,  25,    500,   "بدون کمک"),
        Row(        "nohint_100",      M::StagesWithoutHints,  100,   1200,  "روی پای خود"),
        Row(        "nohint_300",      M::StagesWithoutHints,  300,   3000,  "ذهن تیز"),
        Row(        "nohint_600",      M::StagesWithoutHints,  600,   6000,  "مغز متفکر"),
        Row(        "clean_run",       M::StagesWithoutUndo,   10,    300,   "بازی تمیز"),
        Row(        "noundo_50",       M::StagesWithoutUndo,   50,    800,   "بی\u200cبرگشت"),
        Row(        "noundo_200",      M::StagesWithoutUndo,   200,   2500,  "دست محکم"),
        Row(        "noundo_500",      M::StagesWithoutUndo,   500,   5000,  "بی\u200cخطا"),
        Row(        "streak_3",        M::BestStreak,          3,     100,   "شروع یک عادت"),
        Row(        "streak_7",        M::BestStreak,          7,     300,   "یک هفته تمام"),
        Row(        "streak_14",       M::BestStreak,          14,    600,   "پایدار"),
        Row(        "streak_30",       M::BestStreak,          30,    1500,  "یک ماه تمام"),
        Row(        "streak_60",       M::BestStreak,          60,    3000,  "عاشق پازل"),
        Row(        "streak_100",      M::BestStreak,          100,   6000,  "صد روز، صد رنگ"),
        Row(        "daily_1",         M::DailyRewardsClaimed, 1,     50,    "اولین هدیه"),
        Row(        "daily_7",         M::DailyRewardsClaimed, 7,     200,   "جایزه\u200cبگیر"),
        Row(        "daily_30",        M::DailyRewardsClaimed, 30,    800,   "مهمان همیشگی"),
        Row(        "daily_100",       M::DailyRewardsClaimed, 100,   3000,  "صندوق طلا"),
        Row(        "bottles_10",      M::BottlesFilled,       10,    50,    "دست به کار"),
        Row(        "bottles_100",     M::BottlesFilled,       100,   200,   "رنگریز"),
        Row(        "bottles_500",     M::BottlesFilled,       500,   600,   "استاد ریختن"),
        Row(        "bottles_2000",    M::BottlesFilled,       2000,  1500,  "انبار رنگ"),
        Row(        "bottles_5000",    M::BottlesFilled,       5000,  3000,  "کارگاه رنگ"),
        Row(        "bottles_10000",   M::BottlesFilled,       10000, 6000,  "دریای رنگ"),
        Row(        "moves_1000",      M::MovesMade,           1000,  200,   "پرتحرک"),
        Row(        "moves_10000",     M::MovesMade,           10000, 1000,  "دستهای فرز"),
        Row(        "moves_50000",     M::MovesMade,           50000, 4000,  "ماراتن"),
        Row(        "designs_5",       M::DesignsOwned,        5,     200,   "کلکسیون کوچک"),
        Row(        "designs_15",      M::DesignsOwned,        15,    600,   "خوش\u200cسلیقه"),
        Row(        "designs_40",      M::DesignsOwned,        40,    1500,  "کلکسیونر"),
        Row(        "designs_80",      M::DesignsOwned,        80,    4000,  "گنجینه"),
        Row(        "premium_1",       M::PremiumDesignsOwned, 1,     300,   "سلیقه\u200cی ویژه"),
        Row(        "premium_5",       M::PremiumDesignsOwned, 5,     1000,  "شیک\u200cپوش"),
        Row(        "premium_15",      M::PremiumDesignsOwned, 15,    3000,  "ویترین طلایی"),
        Row(        "premium_40",      M::PremiumDesignsOwned, 40,    10000, "کلکسیون کامل"),
        MechanicRow("hidden_1",        F::HiddenLayers,        1,     100,   "کشف راز"),
        MechanicRow("hidden_40",       F::HiddenLayers,        40,    1200,  "کارآگاه رنگ"),
        MechanicRow("frozen_1",        F::FrozenBottles,       1,     100,   "یخ\u200cشکن"),
        MechanicRow("frozen_30",       F::FrozenBottles,       30,    1200,  "خورشید زمستان"),
        MechanicRow("locked_1",        F::LockedBottles,       1,     100,   "کلیدساز"),
        MechanicRow("locked_25",       F::LockedBottles,       25,    1200,  "شاه\u200cکلید"),
        MechanicRow("moves_limit_1",   F::MoveLimit,           1,     100,   "چالش\u200cپذیر"),
        MechanicRow("moves_limit_25",  F::MoveLimit,           25,    1200,  "حساب\u200cشده"),
        MechanicRow("capped_1",        F::ColorCaps,           1,     100,   "رنگ\u200cشناس"),
        MechanicRow("capped_20",       F::ColorCaps,           20,    1200,  "نگهبان رنگ"),
        MechanicRow("narrow_1",        F::NarrowNecks,         1,     100,   "قطره\u200cقطره"),
        MechanicRow("narrow_20",       F::NarrowNecks,         20,    1200,  "صبر و حوصله"),
        MechanicRow("stones_1",        F::Stones,              1,     100,   "سنگ\u200cتراش"),
        MechanicRow("stones_15",       F::Stones,              15,    1500,  "سنگ صبور"),
        MechanicRow("bombs_1",         F::Bombs,               1,     100,   "خنثی\u200cکن"),
        MechanicRow("bombs_15",        F::Bombs,               15,    1500,  "اعصاب فولادی"),
        MechanicRow("tight_1",         F::Tight,               1,     150,   "جای تنگ"),
        MechanicRow("tight_8",         F::Tight,               8,     1500,  "استاد فضا"),
        Row(        "tool_hint",       M::HintsUsed,           1,     50,    "چراغ راه"),
        Row(        "tool_undo",       M::UndosUsed,           1,     50,    "فرصت دوباره"),
        Row(        "tool_bottle",     M::ExtraBottlesUsed,    1,     50,    "جای بیشتر"),
        Row(        "play_1h",         M::PlayHours,           1,     200,   "یک ساعت خوش"),
        Row(        "play_10h",        M::PlayHours,           10,    1500,  "دلبسته"),
        Row(        "play_50h",        M::PlayHours,           50,    5000,  "یار قدیمی"),
        Row(        "coins_5000",      M::CoinsEarned,         5000,  200,   "قلک پر"),
        Row(        "coins_50000",     M::CoinsEarned,         50000, 1500,  "کیسه\u200cی طلا"),
        Row(        "coins_250000",    M::CoinsEarned,         250000,5000,  "گنج قارون"),
    };
}

} // namespace Brimwell::Achievements
