// The texts below are the game's phrases exactly as their authors wrote them, without zero-width
// non-joiners; the code's texts carry those where Persian spelling needs them, so each comparison
// removes them first.
#include "view/kit/Fa.h"
#include "view/kit/PersianNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::View;
using Achievements::AchievementDefinition;
using Puzzle::StageRuleFlags;
using Metric = Achievements::AchievementMetric;

namespace {

// One code point but three bytes in UTF-8, which is why it is kept as a string and erased by its
// size.
const std::string Zwnj = "\u200C";

// Works on its own copy and searches from the start after each removal, until none is left. A text
// without non-joiners comes back unchanged.
std::string WithoutZwnj(std::string text) {
    for (std::size_t at; (at = text.find(Zwnj)) != std::string::npos;) text.erase(at, Zwnj.size());
    return text;
}

// Code points, so a mismatch shows which character differs.
std::u32string Points(const std::string& utf8) {
    std::u32string out;
    // There is no step in the loop header: i moves on by the length of the character just read.
    // The text must be well-formed UTF-8, because the bytes after a lead byte are read without
    // checking that they are there.
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0
        // three, otherwise four.
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The shift drops the length bits from the lead byte, leaving 0x1F for two bytes, 0x0F for
        // three and 0x07 for four.
        char32_t cp = length == 1 ? c : c & (0x7F >> length);
        // Each following byte adds six bits. The digit U+06F1 is DB B1: 0xDB & 0x1F is 0x1B, and
        // (0x1B << 6) | 0x31 is 0x6F1.
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += cp;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Words that keep a non-joiner inside: each must carry it wherever it appears.
const char* const JoinBreaks[] = {
    "مرحله\u200Cی", "می\u200Cشود", "جایزه\u200Cی", "افسانه\u200Cای", "لایه\u200Cی", "لایه\u200Cهای", "یخ\u200Cزده",
    "حلقه\u200Cی", "حلقه\u200Cاش", "سه\u200Cستاره", "حساب\u200Cشده", "می\u200Cکند", "می\u200Cریزد",
};

// Checks one text against its authored form, and that every word of the list above has its non-joiner.
void ExpectPhrase(const std::string& text, const std::string& authored) {
    // Compares the wording alone; non-joiners are checked separately below, so a failure tells
    // which of the two is wrong.
    EXPECT_EQ(WithoutZwnj(text), authored);
    for (const char* word : JoinBreaks) {
        // A word is only asked for when the authored text contains its bare form, so phrases
        // without any of these words pass the loop untouched.
        if (authored.find(WithoutZwnj(word)) != std::string::npos) {
            EXPECT_NE(text.find(word), std::string::npos) << word;
        }
    }
}

// Builds just the three fields that the goal texts are tested with. The default mechanic is a
// single valid flag, so rows that don't care about it can leave it out. Inside the tests, plain
// Goal is this helper and Fa::Goal is the function under test.
AchievementDefinition Goal(Metric metric, std::int32_t target, StageRuleFlags mechanic = StageRuleFlags::HiddenLayers) {
    AchievementDefinition d;
    d.metric = metric;
    d.target = target;
    d.mechanic = mechanic;
    return d;
}

}  // namespace

TEST(PersianNumbers, DigitsAndGrouping) {
    // Digits are grouped in threes from the right with U+066C, so 1234567 splits into 1, 234 and
    // 567.
    EXPECT_EQ(Points(PersianNumbers::FormatGrouped(1234567)), U"\u06F1\u066C\u06F2\u06F3\u06F4\u066C\u06F5\u06F6\u06F7");
    EXPECT_EQ(Points(PersianNumbers::FormatGrouped(999)), U"\u06F9\u06F9\u06F9");
    // The minus sign stays an ASCII character in front and doesn't count as a digit when the
    // groups are formed.
    EXPECT_EQ(Points(PersianNumbers::FormatGrouped(-1500)), U"-\u06F1\u066C\u06F5\u06F0\u06F0");
    EXPECT_EQ(Points(PersianNumbers::FormatGrouped(0)), U"\u06F0");
    EXPECT_EQ(Points(PersianNumbers::FormatGrouped(1000)), U"\u06F1\u066C\u06F0\u06F0\u06F0");
    // Six digits divide evenly into groups, and no separator may appear before the first one.
    EXPECT_EQ(Points(PersianNumbers::FormatGrouped(100000)), U"\u06F1\u06F0\u06F0\u066C\u06F0\u06F0\u06F0");
    EXPECT_EQ(Points(PersianNumbers::Format(1234567)), U"\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7");
    EXPECT_EQ(Points(PersianNumbers::Format(-42)), U"-\u06F4\u06F2");
    EXPECT_EQ(Points(PersianNumbers::Format(std::int32_t{7})), U"\u06F7");

    // The ends of the 64-bit range, the most negative from its unsigned magnitude.
    const std::string min = PersianNumbers::FormatGrouped(std::numeric_limits<std::int64_t>::min());
    std::string expected = "-9,223,372,036,854,775,808";
    // Swaps the ASCII commas for the Persian separator. The loop ends because the replacement
    // contains no comma.
    for (std::size_t at; (at = expected.find(',')) != std::string::npos;) expected.replace(at, 1, "\u066C");
    EXPECT_EQ(min, PersianNumbers::ToPersian(expected));
    EXPECT_EQ(PersianNumbers::Format(std::numeric_limits<std::int64_t>::min()), PersianNumbers::ToPersian("-9223372036854775808"));
    EXPECT_EQ(PersianNumbers::Format(std::numeric_limits<std::int64_t>::max()), PersianNumbers::ToPersian("9223372036854775807"));

    // Only the digits change; letters, the comma, the point and the exclamation mark pass through
    // as they are.
    EXPECT_EQ(PersianNumbers::ToPersian("Level 12, v3.0!"), "Level \u06F1\u06F2, v\u06F3.\u06F0!");
    EXPECT_EQ(PersianNumbers::ToPersian(""), "");
    // A digit that is already Persian is left alone, so converting mixed text doesn't damage it.
    EXPECT_EQ(PersianNumbers::ToPersian("\u06F5 و 5"), "\u06F5 و \u06F5");
}

TEST(Fa, FixedPhrasesAsAuthored) {
    const struct {
        const char* name;
        const char* text;
        const char* authored;
    } table[] = {
        {"AchievementsSummary", Fa::AchievementsSummary, "دستاورد"},
        {"AchievementDone", Fa::AchievementDone, "انجام شد"},
        {"DailySubtitle", Fa::DailySubtitle, "هر روز سر بزن و جایزه بگیر!"},
        {"Today", Fa::Today, "امروز"},
        {"GrandPrize", Fa::GrandPrize, "جایزهی بزرگ"},
        {"ComeBackTomorrow", Fa::ComeBackTomorrow, "فردا دوباره بیا!"},
        {"NextRewardIn", Fa::NextRewardIn, "جایزهی بعدی تا"},
        {"InUse", Fa::InUse, "در حال استفاده"},
        {"Owned", Fa::Owned, "مال توست"},
        {"Buy", Fa::Buy, "خرید"},
        {"Use", Fa::Use, "انتخاب"},
        {"AchievementReward", Fa::AchievementReward, "جایزهی دستاورد"},
        {"Rare", Fa::Rare, "کمیاب"},
        {"Epic", Fa::Epic, "حماسی"},
        {"Legendary", Fa::Legendary, "افسانهای"},
    };
    for (const auto& row : table) {
        // Failures are reported from inside ExpectPhrase, at the same place for every row, so the
        // trace is what names the phrase.
        SCOPED_TRACE(row.name);
        ExpectPhrase(row.text, row.authored);
    }
}

TEST(Fa, SentencesWithNumbers) {
    // 1234 is large enough to need a separator, which shows that the sentences use the grouped
    // form. The expected texts take their digits from the formatter, which has its own test above.
    const std::string n1234 = PersianNumbers::FormatGrouped(1234);
    const std::string n7 = PersianNumbers::FormatGrouped(7);
    const std::string n85 = PersianNumbers::FormatGrouped(85);
    ExpectPhrase(Fa::N(1234), n1234);
    ExpectPhrase(Fa::AchievementsCount(7, 85), n7 + " از " + n85 + " دستاورد");
    ExpectPhrase(Fa::DesignsOwned(7, 85), n7 + " از " + n85 + " طرح");
    ExpectPhrase(Fa::Day(7), "روز " + n7);
    ExpectPhrase(Fa::Streak(7), n7 + " روز پشت سر هم!");
    ExpectPhrase(Fa::AtStage(1234), "مرحلهی " + n1234);
    ExpectPhrase(Fa::UnlocksAtStage(1234), "در مرحلهی " + n1234 + " باز میشود");
}

TEST(Fa, MechanicPhrasesAndTips) {
    const struct {
        StageRuleFlags flag;
        const char* phrase;
        const char* tip;
    } table[] = {
        {StageRuleFlags::HiddenLayers, "با لایهی پنهان", "رنگ لایههای «؟» معلوم نیست؛ وقتی رویشان خالی شود، رنگشان پیدا میشود."},
        {StageRuleFlags::FrozenBottles, "با بطری یخزده", "این بطری یخ زده! بعد از چند حرکت یخش آب میشود."},
        {StageRuleFlags::LockedBottles, "با بطری قفل", "این بطری قفل است! یک بطری را با رنگ قفل پر کن تا باز شود."},
        {StageRuleFlags::MoveLimit, "با حرکت محدود", "مرحلهی چالشی! حرکتهایت محدود است؛ حسابشده بریز."},
        {StageRuleFlags::ColorCaps, "با حلقهی رنگی", "این بطری فقط رنگ حلقهاش را قبول میکند."},
        {StageRuleFlags::NarrowNecks, "با گلوی باریک", "گلوی این بطری باریک است؛ هر بار فقط یک لایه میریزد."},
        {StageRuleFlags::Stones, "با سنگ", "ته این بطری سنگ است، پس جای کمتری دارد."},
        {StageRuleFlags::Bombs, "با بمب", "بمب! قبل از اینکه شمارش به صفر برسد، بطری را پر یا خالی کن."},
        {StageRuleFlags::Tight, "بدون بطری اضافه", "مرحلهی سخت! اینجا بطری اضافه نداری."},
    };
    for (const auto& row : table) {
        // The flag's number identifies the row when one of its two texts fails.
        SCOPED_TRACE(static_cast<int>(row.flag));
        ExpectPhrase(Fa::MechanicPhrase(row.flag), row.phrase);
        ExpectPhrase(Fa::Tip(row.flag), row.tip);
    }
    // Anything but exactly one of the nine flags has neither.
    for (int value : {0, 3, 5, 512, -1, 384}) {
        // 3, 5 and 384 each combine two bits (1 + 2, 1 + 4, 256 + 128), 512 is a single bit that
        // isn't among the nine, 0 has no bit set and -1 has all of them.
        SCOPED_TRACE(value);
        EXPECT_EQ(Fa::MechanicPhrase(static_cast<StageRuleFlags>(value)), "");
        EXPECT_EQ(Fa::Tip(static_cast<StageRuleFlags>(value)), "");
    }
}

TEST(Fa, GoalsInTheirSingularAndPluralForms) {
    // Used where the text for a target of 1 still shows the digit. Rows that spell the number as a
    // word, or leave it out, don't use it.
    const std::string N1 = PersianNumbers::FormatGrouped(1);
    const std::string N = PersianNumbers::FormatGrouped(10);
    // The phrase of the hidden layers flag, which the Goal helper sets by default, so the mechanic
    // row has to contain it.
    const std::string M = "با لایهی پنهان";
    const struct {
        Metric metric;
        std::string one;
        std::string ten;
    } table[] = {
        {Metric::StagesCompleted, "اولین مرحله را تمام کن", N + " مرحله را تمام کن"},
        {Metric::ThreeStarStages, "یک مرحله را سهستاره تمام کن", N + " مرحله را سهستاره تمام کن"},
        {Metric::StagesWithoutHints, N1 + " مرحله را بدون راهنما تمام کن", N + " مرحله را بدون راهنما تمام کن"},
        {Metric::StagesWithoutUndo, N1 + " مرحله را بدون برگشت تمام کن", N + " مرحله را بدون برگشت تمام کن"},
        {Metric::BestStreak, N1 + " روز پشت سر هم بازی کن", N + " روز پشت سر هم بازی کن"},
        {Metric::BottlesFilled, N1 + " بطری را کامل کن", N + " بطری را کامل کن"},
        {Metric::MovesMade, N1 + " حرکت انجام بده", N + " حرکت انجام بده"},
        {Metric::DailyRewardsClaimed, "جایزهی روزانه را بگیر", N + " بار جایزهی روزانه بگیر"},
        {Metric::DesignsOwned, N1 + " طرح داشته باش", N + " طرح داشته باش"},
        {Metric::PremiumDesignsOwned, "یک طرح ویژه بخر", N + " طرح ویژه داشته باش"},
        {Metric::MechanicStages, "یک مرحله " + M + " تمام کن", N + " مرحله " + M + " تمام کن"},
        {Metric::HintsUsed, "از راهنما کمک بگیر", "از راهنما کمک بگیر"},
        {Metric::UndosUsed, "یک حرکت را برگردان", "یک حرکت را برگردان"},
        {Metric::ExtraBottlesUsed, "یک بطری اضافه بگیر", "یک بطری اضافه بگیر"},
        {Metric::PlayHours, "یک ساعت بازی کن", N + " ساعت بازی کن"},
        {Metric::CoinsEarned, N1 + " سکه جمع کن", N + " سکه جمع کن"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(static_cast<int>(row.metric));
        // Targets 1 and 10 pick the two forms. For hints, undos and extra bottles both columns are
        // the same, because those texts don't mention the target.
        ExpectPhrase(Fa::Goal(Goal(row.metric, 1)), row.one);
        ExpectPhrase(Fa::Goal(Goal(row.metric, 10)), row.ten);
    }
    // Thousands are grouped inside sentences too; a metric that ignores its target keeps ignoring it.
    ExpectPhrase(Fa::Goal(Goal(Metric::CoinsEarned, 25000)), PersianNumbers::FormatGrouped(25000) + " سکه جمع کن");
    EXPECT_EQ(Fa::Goal(Goal(Metric::HintsUsed, 500)), Fa::Goal(Goal(Metric::HintsUsed, 1)));
    // A mechanic that is not one flag leaves the phrase out and both blanks in.
    EXPECT_EQ(Fa::Goal(Goal(Metric::MechanicStages, 1, StageRuleFlags::HiddenLayers | StageRuleFlags::Stones)),
              "یک مرحله  تمام کن");
    // The table above has sixteen metrics, and -1 and 16 lie just outside 0 to 15. An unknown
    // metric gives an empty text.
    for (int metric : {-1, 16, 99}) EXPECT_EQ(Fa::Goal(Goal(static_cast<Metric>(metric), 1)), "") << metric;
}
