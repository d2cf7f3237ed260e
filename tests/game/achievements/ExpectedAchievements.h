/*
 * Holds the expected achievements as constant data that the definition test walks in step with the
 * game's built-in list. Each row is compared by position, with metrics and mechanic flags held as
 * text so that the enum's names are checked along with its values. Because nothing here is
 * computed from the game's code, an accidental edit there shows up as a mismatch. An intended
 * change to an achievement has to be made in both tables, and often in the group sizes and coin
 * total that the same test suite keeps as literals.
 */
#pragma once
// The achievement table as the game's content plan publishes it, kept apart from the game's own table
// so a test can compare the two. Titles are written as published: without any U+200C. `extra` is the
// design reward or the mechanic flag's name; empty for neither.
#include <array>
#include <cstdint>
#include <string_view>

namespace Brimwell::Achievements::Expected {

// A plain aggregate filled by position, so the order of the fields is the order of the columns
// below. Swapping target and coins would still compile, as both have the same type, and so would
// swapping two of the text fields. The views point at string literals, which live for the whole
// program, so rows can be copied freely.
struct Row {
    // Unique over the table. The service tests look entries up by it, and it appears in the
    // wallet's source text, as in achievement_first_sort. The player record stores it for unlocked
    // entries, so a renamed id would no longer match what a saved record holds.
    std::string_view id;
    // The enumerator's name as text, compared with what ToString gives for the definition's
    // metric. Renaming an enumerator therefore fails the comparison even if its behaviour stays
    // the same.
    std::string_view metric;
    // The progress at which the entry unlocks; reaching it exactly is enough. The unit follows the
    // metric: whole hours for PlayHours, coins for CoinsEarned, stages for MechanicStages. The
    // values run from 1 to 250000.
    std::int32_t target;
    // Paid once, when the entry unlocks, and added to the earned total as well, so it moves the
    // CoinsEarned entries forward. The values run from 50 to 10000 and sum to 157750.
    std::int32_t coins;
    // Which meaning applies follows from the metric: MechanicStages rows name a flag here, and
    // mixworks_legend is the only other row that is not empty.
    std::string_view extra;
    // Compared after U+200C is removed from the game's title, so a difference in that character
    // alone passes here; its placement has a test of its own.
    std::string_view title;
};

// The size is fixed at 85: an extra row does not compile, while a missing one leaves an empty row
// at the end, which then fails the comparison. Order matters beyond the comparison by index,
// because the service evaluates its definitions in this sequence. The CoinsEarned rows come last,
// so they see every coin paid earlier in the same pass: with 4960 coins earned, the 50 from
// first_sort are enough to unlock coins_5000. Within a metric the targets rise, so several steps
// reached at once unlock from the lowest up.
inline constexpr std::array<Row, 85> Table{{
    {"first_sort",      "StagesCompleted",      1,      50,    "",              "اولین قدم"},
    {"stages_10",       "StagesCompleted",      10,     100,   "",              "گرم شدن"},
    {"stages_25",       "StagesCompleted",      25,     200,   "",              "رو به جلو"},
    {"mixworks_worker", "StagesCompleted",      50,     500,   "",              "پازلباز کوشا"},
    {"stages_100",      "StagesCompleted",      100,    800,   "",              "صدآفرین"},
    {"stages_150",      "StagesCompleted",      150,    1000,  "",              "خستگیناپذیر"},
    {"stages_200",      "StagesCompleted",      200,    1200,  "",              "بیوقفه"},
    {"mixworks_expert", "StagesCompleted",      250,    1500,  "",              "متخصص پازل"},
    {"stages_300",      "StagesCompleted",      300,    1800,  "",              "کهنهکار"},
    {"stages_400",      "StagesCompleted",      400,    2200,  "",              "حرفهای"},
    {"master_sorter",   "StagesCompleted",      500,    3000,  "",              "استاد مرتبسازی"},
    {"stages_600",      "StagesCompleted",      600,    3500,  "",              "نابغه رنگها"},
    {"stages_700",      "StagesCompleted",      700,    4000,  "",              "قهرمان"},
    {"stages_800",      "StagesCompleted",      800,    5000,  "",              "ابرقهرمان"},
    {"stages_900",      "StagesCompleted",      900,    6000,  "",              "یک قدم تا قله"},
    {"mixworks_legend", "StagesCompleted",      1000,   10000, "bg_cyber",      "افسانه پازل"},
    {"stars_1",         "ThreeStarStages",      1,      50,    "",              "اولین سهستاره"},
    {"stars_10",        "ThreeStarStages",      10,     150,   "",              "ستارهچین"},
    {"perfect_mixworks","ThreeStarStages",      50,     1000,  "",              "ستارهباران"},
    {"stars_100",       "ThreeStarStages",      100,    1500,  "",              "کهکشان"},
    {"stars_250",       "ThreeStarStages",      250,    3000,  "",              "بینقص"},
    {"stars_500",       "ThreeStarStages",      500,    5000,  "",              "کمالگرا"},
    {"stars_800",       "ThreeStarStages",      800,    8000,  "",              "آسمان پرستاره"},
    {"no_help_needed",  "StagesWithoutHints",   25,     500,   "",              "بدون کمک"},
    {"nohint_100",      "StagesWithoutHints",   100,    1200,  "",              "روی پای خود"},
    {"nohint_300",      "StagesWithoutHints",   300,    3000,  "",              "ذهن تیز"},
    {"nohint_600",      "StagesWithoutHints",   600,    6000,  "",              "مغز متفکر"},
    {"clean_run",       "StagesWithoutUndo",    10,     300,   "",              "بازی تمیز"},
    {"noundo_50",       "StagesWithoutUndo",    50,     800,   "",              "بیبرگشت"},
    {"noundo_200",      "StagesWithoutUndo",    200,    2500,  "",              "دست محکم"},
    {"noundo_500",      "StagesWithoutUndo",    500,    5000,  "",              "بیخطا"},
    {"streak_3",        "BestStreak",           3,      100,   "",              "شروع یک عادت"},
    {"streak_7",        "BestStreak",           7,      300,   "",              "یک هفته تمام"},
    {"streak_14",       "BestStreak",           14,     600,   "",              "پایدار"},
    {"streak_30",       "BestStreak",           30,     1500,  "",              "یک ماه تمام"},
    {"streak_60",       "BestStreak",           60,     3000,  "",              "عاشق پازل"},
    {"streak_100",      "BestStreak",           100,    6000,  "",              "صد روز، صد رنگ"},
    {"daily_1",         "DailyRewardsClaimed",  1,      50,    "",              "اولین هدیه"},
    {"daily_7",         "DailyRewardsClaimed",  7,      200,   "",              "جایزهبگیر"},
    {"daily_30",        "DailyRewardsClaimed",  30,     800,   "",              "مهمان همیشگی"},
    {"daily_100",       "DailyRewardsClaimed",  100,    3000,  "",              "صندوق طلا"},
    {"bottles_10",      "BottlesFilled",        10,     50,    "",              "دست به کار"},
    {"bottles_100",     "BottlesFilled",        100,    200,   "",              "رنگریز"},
    {"bottles_500",     "BottlesFilled",        500,    600,   "",              "استاد ریختن"},
    {"bottles_2000",    "BottlesFilled",        2000,   1500,  "",              "انبار رنگ"},
    {"bottles_5000",    "BottlesFilled",        5000,   3000,  "",              "کارگاه رنگ"},
    {"bottles_10000",   "BottlesFilled",        10000,  6000,  "",              "دریای رنگ"},
    {"moves_1000",      "MovesMade",            1000,   200,   "",              "پرتحرک"},
    {"moves_10000",     "MovesMade",            10000,  1000,  "",              "دستهای فرز"},
    {"moves_50000",     "MovesMade",            50000,  4000,  "",              "ماراتن"},
    {"designs_5",       "DesignsOwned",         5,      200,   "",              "کلکسیون کوچک"},
    {"designs_15",      "DesignsOwned",         15,     600,   "",              "خوشسلیقه"},
    {"designs_40",      "DesignsOwned",         40,     1500,  "",              "کلکسیونر"},
    {"designs_80",      "DesignsOwned",         80,     4000,  "",              "گنجینه"},
    {"premium_1",       "PremiumDesignsOwned",  1,      300,   "",              "سلیقهی ویژه"},
    {"premium_5",       "PremiumDesignsOwned",  5,      1000,  "",              "شیکپوش"},
    {"premium_15",      "PremiumDesignsOwned",  15,     3000,  "",              "ویترین طلایی"},
    {"premium_40",      "PremiumDesignsOwned",  40,     10000, "",              "کلکسیون کامل"},
    {"hidden_1",        "MechanicStages",       1,      100,   "HiddenLayers",  "کشف راز"},
    {"hidden_40",       "MechanicStages",       40,     1200,  "HiddenLayers",  "کارآگاه رنگ"},
    {"frozen_1",        "MechanicStages",       1,      100,   "FrozenBottles", "یخشکن"},
    {"frozen_30",       "MechanicStages",       30,     1200,  "FrozenBottles", "خورشید زمستان"},
    {"locked_1",        "MechanicStages",       1,      100,   "LockedBottles", "کلیدساز"},
    {"locked_25",       "MechanicStages",       25,     1200,  "LockedBottles", "شاهکلید"},
    {"moves_limit_1",   "MechanicStages",       1,      100,   "MoveLimit",     "چالشپذیر"},
    {"moves_limit_25",  "MechanicStages",       25,     1200,  "MoveLimit",     "حسابشده"},
    {"capped_1",        "MechanicStages",       1,      100,   "ColorCaps",     "رنگشناس"},
    {"capped_20",       "MechanicStages",       20,     1200,  "ColorCaps",     "نگهبان رنگ"},
    {"narrow_1",        "MechanicStages",       1,      100,   "NarrowNecks",   "قطرهقطره"},
    {"narrow_20",       "MechanicStages",       20,     1200,  "NarrowNecks",   "صبر و حوصله"},
    {"stones_1",        "MechanicStages",       1,      100,   "Stones",        "سنگتراش"},
    {"stones_15",       "MechanicStages",       15,     1500,  "Stones",        "سنگ صبور"},
    {"bombs_1",         "MechanicStages",       1,      100,   "Bombs",         "خنثیکن"},
    {"bombs_15",        "MechanicStages",       15,     1500,  "Bombs",         "اعصاب فولادی"},
    {"tight_1",         "MechanicStages",       1,      150,   "Tight",         "جای تنگ"},
    {"tight_8",         "MechanicStages",       8,      1500,  "Tight",         "استاد فضا"},
    {"tool_hint",       "HintsUsed",            1,      50,    "",              "چراغ راه"},
    {"tool_undo",       "UndosUsed",            1,      50,    "",              "فرصت دوباره"},
    {"tool_bottle",     "ExtraBottlesUsed",     1,      50,    "",              "جای بیشتر"},
    {"play_1h",         "PlayHours",            1,      200,   "",              "یک ساعت خوش"},
    {"play_10h",        "PlayHours",            10,     1500,  "",              "دلبسته"},
    {"play_50h",        "PlayHours",            50,     5000,  "",              "یار قدیمی"},
    {"coins_5000",      "CoinsEarned",          5000,   200,   "",              "قلک پر"},
    {"coins_50000",     "CoinsEarned",          50000,  1500,  "",              "کیسهی طلا"},
    {"coins_250000",    "CoinsEarned",          250000, 5000,  "",              "گنج قارون"},
}};

} // namespace Brimwell::Achievements::Expected
