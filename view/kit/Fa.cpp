/*
 * Builds Persian sentences by joining fixed pieces around numbers and mechanic phrases. Every
 * number goes through N, so digits and grouping look the same in all sentences. Phrases and tips
 * come from one constant table searched by Find, and Goal picks a sentence by metric, calling
 * MechanicPhrase when the metric is about a mechanic. Nothing is stored between calls.
 */
#include "view/kit/Fa.h"

#include "view/kit/PersianNumbers.h"

#include <array>

namespace Brimwell::View {

namespace {

using Puzzle::StageRuleFlags;
using Metric = Achievements::AchievementMetric;

// One row of the table. The pointers refer to string literals, so they stay valid for the whole
// run. A new row needs the array's size raised with it: too small a size does not compile, and a
// spare slot would hold null texts.
struct MechanicTexts {
    StageRuleFlags flag;
    const char* phrase;
    const char* tip;
};

// clang-format off
constexpr std::array<MechanicTexts, 9> Mechanics{{
    {StageRuleFlags::HiddenLayers,  "با لایه\u200Cی پنهان",
     "رنگ لایه\u200Cهای «؟» معلوم نیست؛ وقتی رویشان خالی شود، رنگشان پیدا می\u200Cشود."},
    {StageRuleFlags::FrozenBottles, "با بطری یخ\u200Cزده",
     "این بطری یخ زده! بعد از چند حرکت یخش آب می\u200Cشود."},
    {StageRuleFlags::LockedBottles, "با بطری قفل",
     "این بطری قفل است! یک بطری را با رنگ قفل پر کن تا باز شود."},
    {StageRuleFlags::MoveLimit,     "با حرکت محدود",
     "مرحله\u200Cی چالشی! حرکتهایت محدود است؛ حساب\u200Cشده بریز."},
    {StageRuleFlags::ColorCaps,     "با حلقه\u200Cی رنگی",
     "این بطری فقط رنگ حلقه\u200Cاش را قبول می\u200Cکند."},
    {StageRuleFlags::NarrowNecks,   "با گلوی باریک",
     "گلوی این بطری باریک است؛ هر بار فقط یک لایه می\u200Cریزد."},
    {StageRuleFlags::Stones,        "با سنگ",
     "ته این بطری سنگ است، پس جای کمتری دارد."},
    {StageRuleFlags::Bombs,         "با بمب",
     "بمب! قبل از اینکه شمارش به صفر برسد، بطری را پر یا خالی کن."},
    {StageRuleFlags::Tight,         "بدون بطری اضافه",
     "مرحله\u200Cی سخت! اینجا بطری اضافه نداری."},
}};
// clang-format on

const MechanicTexts* Find(StageRuleFlags mechanic) {
    // Compares whole values and not bits, so a combination of two flags matches no row.
    for (const MechanicTexts& m : Mechanics)
        if (m.flag == mechanic) return &m;
    return nullptr;
}

}  // namespace

std::string Fa::N(std::int64_t value) { return PersianNumbers::FormatGrouped(value); }

std::string Fa::AchievementsCount(std::int32_t earned, std::int32_t total) {
    // N returns a std::string, which is what lets the literals after it be joined with +.
    return N(earned) + " از " + N(total) + " دستاورد";
}

std::string Fa::DesignsOwned(std::int32_t owned, std::int32_t total) { return N(owned) + " از " + N(total) + " طرح"; }

std::string Fa::Day(std::int32_t number) { return "روز " + N(number); }

std::string Fa::Streak(std::int32_t days) { return N(days) + " روز پشت سر هم!"; }

// The escape takes exactly four hex digits, so the letter that follows it stays a letter, and the
// invisible character can be seen in the source.
std::string Fa::AtStage(std::int32_t stage) { return "مرحله\u200Cی " + N(stage); }

std::string Fa::UnlocksAtStage(std::int32_t stage) { return "در مرحله\u200Cی " + N(stage) + " باز می\u200Cشود"; }

std::string Fa::MechanicPhrase(StageRuleFlags mechanic) {
    const MechanicTexts* m = Find(mechanic);
    // The fallback matters: building a std::string from a null pointer is undefined.
    return m ? m->phrase : "";
}

std::string Fa::Tip(StageRuleFlags mechanic) {
    const MechanicTexts* m = Find(mechanic);
    return m ? m->tip : "";
}

std::string Fa::Goal(const Achievements::AchievementDefinition& definition) {
    // A target of 1 selects wording without a digit where a case has one; the cases without such
    // wording print the digit 1.
    const bool one = definition.target == 1;
    const std::string n = N(definition.target);
    switch (definition.metric) {
        case Metric::StagesCompleted: return one ? "اولین مرحله را تمام کن" : n + " مرحله را تمام کن";
        case Metric::ThreeStarStages: return one ? "یک مرحله را سه\u200Cستاره تمام کن" : n + " مرحله را سه\u200Cستاره تمام کن";
        case Metric::StagesWithoutHints: return n + " مرحله را بدون راهنما تمام کن";
        case Metric::StagesWithoutUndo: return n + " مرحله را بدون برگشت تمام کن";
        case Metric::BestStreak: return n + " روز پشت سر هم بازی کن";
        case Metric::BottlesFilled: return n + " بطری را کامل کن";
        case Metric::MovesMade: return n + " حرکت انجام بده";
        case Metric::DailyRewardsClaimed: return one ? "جایزه\u200Cی روزانه را بگیر" : n + " بار جایزه\u200Cی روزانه بگیر";
        case Metric::DesignsOwned: return n + " طرح داشته باش";
        case Metric::PremiumDesignsOwned: return one ? "یک طرح ویژه بخر" : n + " طرح ویژه داشته باش";
        // The phrase goes between the word for stage and the verb, so a target of 3 with Stones
        // reads "۳ مرحله با سنگ تمام کن".
        case Metric::MechanicStages: {
            // A mechanic that is not one flag has no phrase; the sentence then keeps both blanks.
            const std::string phrase = MechanicPhrase(definition.mechanic);
            return (one ? std::string("یک") : n) + " مرحله " + phrase + " تمام کن";
        }
        // This sentence and the next two are fixed, so the target does not show in them.
        case Metric::HintsUsed: return "از راهنما کمک بگیر";
        case Metric::UndosUsed: return "یک حرکت را برگردان";
        case Metric::ExtraBottlesUsed: return "یک بطری اضافه بگیر";
        case Metric::PlayHours: return one ? "یک ساعت بازی کن" : n + " ساعت بازی کن";
        case Metric::CoinsEarned: return n + " سکه جمع کن";
    }
    // Reached only when the metric matches no case, since each case returns.
    return "";
}

}  // namespace Brimwell::View
