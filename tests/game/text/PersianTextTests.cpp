/*
 * Pins down how Persian text in reading order becomes glyphs in display order, and how it is
 * wrapped into lines. Inputs are written as code points, encoded to UTF-8, passed through the
 * shaper and decoded again, so results can be compared glyph by glyph. The form tests check each
 * letter against a table of Unicode forms, and the shape tests add ligatures, non-joiners,
 * numbers, Latin and brackets. The wrap tests build on shaping: the width callback is given shaped
 * text, and each finished line is shaped separately.
 */
#include "game/text/PersianText.h"

#include "core/Errors.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brimwell::Core {
namespace {

std::string U8(const std::u32string& codePoints) { return Utf8::Encode(codePoints); }

// Code points as "U+0645 U+FEFC", so a failing comparison shows which glyph differs.
std::string Hex(const std::u32string& codePoints)
{
    // Stays empty until the first code point is written, which is how the loop knows to leave out
    // the leading space.
    std::string out;
    for (const char32_t c : codePoints) {
        // Sixteen bytes hold the longest result: a space, "U+", up to eight hex digits and the
        // terminator. Four digits is only the minimum width, so an emoji prints as U+1F600.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
        out += buffer;
    }
    return out;
}

// Takes text in reading order and returns the glyphs in display order, so the first code point of
// the input usually shows up last in the result.
std::string ShapedHex(const std::u32string& logical) { return Hex(Utf8::Decode(PersianText::Shape(U8(logical)))); }

// Beh joins on both sides, which makes it a suitable neighbour: placed before or after the letter
// under test, it forces that letter into its final, initial or medial form.
constexpr char32_t Beh = U'\u0628';
constexpr char32_t BehFinal = U'\uFE90';
constexpr char32_t BehInitial = U'\uFE91';

// Final, initial and medial forms as Unicode's compatibility decompositions (<final>, <initial>,
// <medial>) in Arabic Presentation Forms-A (FB50-FDFF) and -B (FE70-FEFF) give them. 0 marks a letter
// that does not join forward. U+0649 has FBE8/FBE9 in Unicode, but the game treats it as right-joining.
struct UnicodeFormsRow {
    // The plain code point, which is also what the tests expect for the isolated position; no
    // separate isolated glyph is listed.
    char32_t letter;
    char32_t final;
    // Zero here also decides the expected joining class, so initial and medial must both be zero
    // or both be set.
    char32_t initial;
    char32_t medial;
};

const std::vector<UnicodeFormsRow>& UnicodeForms()
{
    // The first 14 rows are right-joining letters and the other 28 join both ways.
    static const std::vector<UnicodeFormsRow> rows{
        {U'\u0622', U'\uFE82', 0, 0},                 // alef with madda
        {U'\u0623', U'\uFE84', 0, 0},                 // alef with hamza above
        {U'\u0624', U'\uFE86', 0, 0},                 // waw with hamza
        {U'\u0625', U'\uFE88', 0, 0},                 // alef with hamza below
        {U'\u0627', U'\uFE8E', 0, 0},                 // alef
        {U'\u0629', U'\uFE94', 0, 0},                 // teh marbuta
        {U'\u062F', U'\uFEAA', 0, 0},                 // dal
        {U'\u0630', U'\uFEAC', 0, 0},                 // thal
        {U'\u0631', U'\uFEAE', 0, 0},                 // reh
        {U'\u0632', U'\uFEB0', 0, 0},                 // zain
        {U'\u0648', U'\uFEEE', 0, 0},                 // waw
        {U'\u0649', U'\uFEF0', 0, 0},                 // alef maksura
        {U'\u0698', U'\uFB8B', 0, 0},                 // jeh (Persian)
        {U'\u06C0', U'\uFBA5', 0, 0},                 // heh with yeh above
        {U'\u0626', U'\uFE8A', U'\uFE8B', U'\uFE8C'}, // yeh with hamza
        {U'\u0628', U'\uFE90', U'\uFE91', U'\uFE92'}, // beh
        {U'\u062A', U'\uFE96', U'\uFE97', U'\uFE98'}, // teh
        {U'\u062B', U'\uFE9A', U'\uFE9B', U'\uFE9C'}, // theh
        {U'\u062C', U'\uFE9E', U'\uFE9F', U'\uFEA0'}, // jeem
        {U'\u062D', U'\uFEA2', U'\uFEA3', U'\uFEA4'}, // hah
        {U'\u062E', U'\uFEA6', U'\uFEA7', U'\uFEA8'}, // khah
        {U'\u0633', U'\uFEB2', U'\uFEB3', U'\uFEB4'}, // seen
        {U'\u0634', U'\uFEB6', U'\uFEB7', U'\uFEB8'}, // sheen
        {U'\u0635', U'\uFEBA', U'\uFEBB', U'\uFEBC'}, // sad
        {U'\u0636', U'\uFEBE', U'\uFEBF', U'\uFEC0'}, // dad
        {U'\u0637', U'\uFEC2', U'\uFEC3', U'\uFEC4'}, // tah
        {U'\u0638', U'\uFEC6', U'\uFEC7', U'\uFEC8'}, // zah
        {U'\u0639', U'\uFECA', U'\uFECB', U'\uFECC'}, // ain
        {U'\u063A', U'\uFECE', U'\uFECF', U'\uFED0'}, // ghain
        {U'\u0641', U'\uFED2', U'\uFED3', U'\uFED4'}, // feh
        {U'\u0642', U'\uFED6', U'\uFED7', U'\uFED8'}, // qaf
        {U'\u0643', U'\uFEDA', U'\uFEDB', U'\uFEDC'}, // kaf
        {U'\u0644', U'\uFEDE', U'\uFEDF', U'\uFEE0'}, // lam
        {U'\u0645', U'\uFEE2', U'\uFEE3', U'\uFEE4'}, // meem
        {U'\u0646', U'\uFEE6', U'\uFEE7', U'\uFEE8'}, // noon
        {U'\u0647', U'\uFEEA', U'\uFEEB', U'\uFEEC'}, // heh
        {U'\u064A', U'\uFEF2', U'\uFEF3', U'\uFEF4'}, // yeh
        {U'\u067E', U'\uFB57', U'\uFB58', U'\uFB59'}, // peh (Persian)
        {U'\u0686', U'\uFB7B', U'\uFB7C', U'\uFB7D'}, // tcheh (Persian)
        {U'\u06A9', U'\uFB8F', U'\uFB90', U'\uFB91'}, // keheh (Persian)
        {U'\u06AF', U'\uFB93', U'\uFB94', U'\uFB95'}, // gaf (Persian)
        {U'\u06CC', U'\uFBFD', U'\uFBFE', U'\uFBFF'}, // farsi yeh (Persian)
    };
    return rows;
}

TEST(PersianTextForms, EveryLetterTakesUnicodesFormInEachOfItsFourPositions)
{
    // Guards the table itself: a row lost by accident would otherwise just reduce what the loop
    // checks.
    ASSERT_EQ(UnicodeForms().size(), 42u);
    for (const auto& row : UnicodeForms()) {
        SCOPED_TRACE(Hex({row.letter}));
        const char32_t x = row.letter;
        const bool dual = row.initial != 0;
        EXPECT_EQ(PersianText::JoiningOf(x), dual ? Joining::Dual : Joining::Right);

        // Display order is the reverse of logical order.
        EXPECT_EQ(ShapedHex({x}), Hex({x})) << "isolated";
        // Beh comes first in reading order, so it takes its initial form and is displayed on the
        // right, after the final form of x.
        EXPECT_EQ(ShapedHex({Beh, x}), Hex({row.final, BehInitial})) << "final";
        // A right-joining letter cannot reach the beh that follows, so both stay isolated. For dal
        // the result is plain beh, then plain dal.
        EXPECT_EQ(ShapedHex({x, Beh}), dual ? Hex({BehFinal, row.initial}) : Hex({Beh, x})) << "initial";
        // A right-joining letter still connects to the beh before it and takes its final form, but
        // the last beh starts afresh and stays isolated. For alef that gives U+0628 U+FE8E U+FE91.
        EXPECT_EQ(ShapedHex({Beh, x, Beh}), dual ? Hex({BehFinal, row.medial, BehInitial})
                                                 : Hex({Beh, row.final, BehInitial}))
            << "medial";

        const auto forms = PersianText::FormsOf(x);
        // An assertion that stops the test, because the lines below dereference the optional.
        ASSERT_TRUE(forms.has_value());
        EXPECT_EQ(forms->isolated, x);
        EXPECT_EQ(forms->final, row.final);
        // For a right-joining letter this expects zero, so zero is the shaper's own mark for a
        // missing form as well as the table's.
        EXPECT_EQ(forms->initial, row.initial);
        EXPECT_EQ(forms->medial, row.medial);
    }
}

TEST(PersianTextForms, LamFollowedByAnAlefBecomesOneLigature)
{
    struct Case {
        char32_t alef;
        char32_t isolated;
        char32_t final;
    };
    // The ligature has only isolated and final forms, since an alef never joins to what follows
    // it.
    const Case cases[] = {
        {U'\u0627', U'\uFEFB', U'\uFEFC'},
        {U'\u0622', U'\uFEF5', U'\uFEF6'},
        {U'\u0623', U'\uFEF7', U'\uFEF8'},
        {U'\u0625', U'\uFEF9', U'\uFEFA'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex({c.alef}));
        EXPECT_EQ(ShapedHex({PersianText::Lam, c.alef}), Hex({c.isolated}));
        // The pair counts as one glyph that joins backwards: beh, lam, alef gives U+FEFC U+FE91,
        // two glyphs for three letters.
        EXPECT_EQ(ShapedHex({Beh, PersianText::Lam, c.alef}), Hex({c.final, BehInitial}));
        // The alef ends the connection, so the letter after the ligature starts afresh.
        EXPECT_EQ(ShapedHex({PersianText::Lam, c.alef, Beh}), Hex({Beh, c.isolated}));
    }
}

TEST(PersianTextShape, JoiningFollowsTheRawNeighbours)
{
    struct Case {
        const char* what;
        std::u32string logical;
        std::u32string display;
    };
    // In the first case seen takes its initial form, lam and alef fuse into a final ligature, and
    // meem stays isolated after the alef; reversed, that is U+0645 U+FEFC U+FEB3. A non-joiner
    // breaks the connection and is then dropped from the output, so joining has to be decided
    // while it is still in the text. Tatweel and diacritics stay in the output.
    const Case cases[] = {
        {"seen lam alef meem", U"\u0633\u0644\u0627\u0645", U"\u0645\uFEFC\uFEB3"},
        {"lone letter", U"\u0628", U"\u0628"},
        {"beh beh", U"\u0628\u0628", U"\uFE90\uFE91"},
        {"zwnj between two dual letters", U"\u0628\u200C\u0628", U"\u0628\u0628"},
        // mi-shavad: the prefix stays apart from the verb, the verb joins within itself.
        {"zwnj in a word", U"\u0645\u06CC\u200C\u0634\u0648\u062F", U"\u062F\uFEEE\uFEB7\uFBFD\uFEE3"},
        {"zwnj after a right-joining letter", U"\u0627\u200C\u0628", U"\u0628\u0627"},
        // shishe-i: the non-joiner keeps the final heh from reaching into the suffix.
        {"zwnj after a heh before alef", U"\u0634\u06CC\u0634\u0647\u200C\u0627\u06CC",
         U"\u06CC\u0627\uFEEA\uFEB8\uFBFF\uFEB7"},
        {"zwnj keeps lam and alef from fusing", U"\u0644\u200C\u0627", U"\u0627\u0644"},
        {"tatweel joins both ways", U"\u0628\u0640\u0628", U"\uFE90\u0640\uFE91"},
        {"a diacritic breaks the join", U"\u0628\u064E\u0628", U"\u0628\u064E\u0628"},
        {"letter after a right-joiner starts afresh", U"\u062F\u0628", U"\u0628\u062F"},
        {"lam before a non-alef is an ordinary letter", U"\u0644\u0628", U"\uFE90\uFEDF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShapedHex(c.logical), Hex(c.display)) << c.what;
    }
}

TEST(PersianTextShape, MixedTextKeepsNumbersAndLatinLeftToRight)
{
    struct Case {
        const char* what;
        std::u32string logical;
        std::u32string display;
    };
    // The whole line is reversed, but runs of digits and Latin letters keep their inner order. A
    // separator stays in a run only when it has such characters on both sides: the comma in
    // "1,250" holds its place, while the full stop in "12." moves to the left. Brackets are
    // reversed and mirrored, so "f(x)" is first turned into ")x(f" and then into "(x)f". A space
    // ends a run, which is why "Hello World" swaps its words.
    const Case cases[] = {
        {"time", U"\u0633\u0627\u0639\u062A 12:30", U"12:30 \uFE96\uFECB\uFE8E\uFEB3"},
        {"thousands separator", U"\u0628 1,250", U"1,250 \u0628"},
        {"percent typed after digits lands on their left", U"\u0628 50%", U"%50 \u0628"},
        {"percent alone", U"50%", U"%50"},
        {"Persian digits and percent", U"\u06F5\u06F0\u066A", U"\u066A\u06F5\u06F0"},
        {"Persian thousands separator", U"\u0633\u06A9\u0647 \u06F1\u066C\u06F2\u06F5\u06F0",
         U"\u06F1\u066C\u06F2\u06F5\u06F0 \uFEEA\uFB91\uFEB3"},
        {"Persian decimal separator", U"\u06F2\u066B\u06F5", U"\u06F2\u066B\u06F5"},
        {"Persian digits in brackets",
         U"\u0633\u06A9\u0647 (\u06F1\u06F2\u06F0)", U"(\u06F1\u06F2\u06F0) \uFEEA\uFB91\uFEB3"},
        {"bracket mirrored at its place", U"\u0628 (", U") \u0628"},
        {"bracketed letter", U"(\u0628)", U"(\u0628)"},
        {"Latin phrase: words right to left, letters left to right", U"\u0628\u0627\u0632\u06CC Hello World",
         U"World Hello \u06CC\u0632\uFE8E\uFE91"},
        {"Latin and digits without spaces unchanged", U"abc123", U"abc123"},
        {"version text unchanged", U"v1.2.3", U"v1.2.3"},
        {"brackets mirror inside Latin too", U"f(x)", U"(x)f"},
        {"trailing full stop leaves the number", U"12.", U".12"},
        {"leading separator leaves the number", U":30", U"30:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShapedHex(c.logical), Hex(c.display)) << c.what;
    }
}

TEST(PersianTextShape, CharactersOutsideTheBasicPlaneSurviveWhole)
{
    // One code point, but four bytes in UTF-8 and two units in UTF-16. Reversing anything smaller
    // than code points would tear it apart.
    const std::u32string emoji = U"\U0001F600";
    EXPECT_EQ(ShapedHex(U"\u0628\u0628 " + emoji), Hex(emoji + U" \uFE90\uFE91"));
    // Two neighbouring emoji swap places, so neither counts as part of a left-to-right run.
    EXPECT_EQ(PersianText::Shape(U8(emoji + U"\U0001F44D")), U8(U"\U0001F44D" + emoji));
    EXPECT_EQ(PersianText::Reorder(U"a" + emoji), U8(emoji + U"a"));
}

TEST(PersianTextShape, AbsentEmptyAndMalformedTexts)
{
    // The cast gives the null a pointer type for choosing the overload; null is expected to behave
    // like empty text.
    EXPECT_EQ(PersianText::Shape(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(PersianText::Shape(""), "");
    // A stray continuation byte and a cut-off sequence become visible replacements, not a crash.
    EXPECT_EQ(PersianText::Shape(std::string("a\x80") + "\xD8"), U8(U"\uFFFD\uFFFDa"));
}

TEST(PersianTextCharacters, ClassesAndMirrors)
{
    EXPECT_EQ(PersianText::JoiningOf(PersianText::Tatweel), Joining::Dual);
    EXPECT_EQ(PersianText::JoiningOf(PersianText::Zwnj), Joining::None);
    EXPECT_EQ(PersianText::JoiningOf(U'\u064E'), Joining::None);
    EXPECT_EQ(PersianText::JoiningOf(U'a'), Joining::None);
    // U+0640 is tatweel: it joins both ways, as checked above, yet has no forms of its own, so
    // joining class and forms must be looked up separately.
    EXPECT_FALSE(PersianText::FormsOf(U'\u0640').has_value());
    EXPECT_FALSE(PersianText::LamAlefOf(U'\u0628').has_value());

    struct Range {
        char32_t c;
        bool rtl;
        bool ltr;
    };
    // Each pair of rows straddles the edge of a range, so a bound that is off by one fails. The
    // Arabic-Indic and Persian digits lie inside the Arabic block but run left to right, which
    // splits that block. U+066A, the Persian percent sign, is right to left although it directly
    // follows U+0669, a digit. '@' and '[' sit just outside 'A' to 'Z' and have no direction.
    const Range edges[] = {
        {U'\u05FF', false, false}, {U'\u0600', true, false},  {U'\u065F', true, false},
        {U'\u0660', false, true},  {U'\u0669', false, true},  {U'\u066A', true, false},
        {U'\u06EF', true, false},  {U'\u06F0', false, true},  {U'\u06F9', false, true},
        {U'\u06FA', true, false},  {U'\u06FF', true, false},  {U'\u0700', false, false},
        {U'\uFB4F', false, false}, {U'\uFB50', true, false},  {U'\uFDFF', true, false},
        {U'\uFE6F', false, false}, {U'\uFE70', true, false},  {U'\uFEFF', true, false},
        {U'\uFF00', false, false}, {U'0', false, true},       {U'9', false, true},
        {U'A', false, true},       {U'Z', false, true},       {U'a', false, true},
        {U'z', false, true},       {U'@', false, false},      {U'[', false, false},
    };
    for (const auto& e : edges) {
        EXPECT_EQ(PersianText::IsRightToLeft(e.c), e.rtl) << Hex({e.c});
        EXPECT_EQ(PersianText::IsLeftToRight(e.c), e.ltr) << Hex({e.c});
    }

    // Iterating over a string literal also visits its terminating zero, which the check inside
    // skips.
    for (const char32_t c : U"%,./:\u066A\u066B\u066C") {
        if (c != 0) {
            EXPECT_TRUE(PersianText::IsNumberSeparator(c)) << Hex({c});
        }
    }
    EXPECT_FALSE(PersianText::IsNumberSeparator(U'-'));
    EXPECT_FALSE(PersianText::IsNumberSeparator(U' '));

    // Opening and closing characters alternate, so the length must stay even for the loop to read
    // i + 1. Being a u32string, it has no terminator in its size.
    const std::u32string pairs = U"()<>[]\u00AB\u00BB";
    for (size_t i = 0; i < pairs.size(); i += 2) {
        EXPECT_EQ(PersianText::Mirror(pairs[i]), pairs[i + 1]);
        EXPECT_EQ(PersianText::Mirror(pairs[i + 1]), pairs[i]);
    }
    // Characters without a listed partner come back unchanged, and that includes curly braces.
    EXPECT_EQ(PersianText::Mirror(U'{'), U'{');
    EXPECT_EQ(PersianText::Mirror(U'\u0628'), U'\u0628');
}

// One unit per drawn character, counted on the shaped text it is given.
float CountCodePoints(const std::string& shaped) { return static_cast<float>(Utf8::Decode(shaped).size()); }

TEST(PersianTextWrap, FillsLinesGreedilyAndShapesEachLineOnItsOwn)
{
    // "salam donya khub": no two words fit in 3 units, so each stands alone in reading order.
    const std::u32string salam = U"\u0633\u0644\u0627\u0645";
    const std::u32string donya = U"\u062F\u0646\u06CC\u0627";
    const std::u32string text = salam + U" " + donya + U" ab";
    // The second word is four units wide, already over the limit of 3, and still gets a line of
    // its own instead of being split.
    const std::string oneWordEach = PersianText::Wrap(U8(text), 3.0f, CountCodePoints);
    EXPECT_EQ(oneWordEach, PersianText::Shape(U8(salam)) + "\n" + PersianText::Shape(U8(donya)) + "\nab");

    // Shaped, "salam donya" is 8 code points (the lam-alef is one glyph) and "donya ab" is 7.
    EXPECT_EQ(PersianText::Wrap(U8(text), 8.0f, CountCodePoints),
              PersianText::Shape(U8(salam + U" " + donya)) + "\nab");
    // The limit is inclusive: 8 units do not fit in 7, but the 7 units of the second and third
    // words do. At 8 the first two words fill the line exactly, and adding the third would make
    // 11.
    EXPECT_EQ(PersianText::Wrap(U8(text), 7.0f, CountCodePoints),
              PersianText::Shape(U8(salam)) + "\n" + PersianText::Shape(U8(donya + U" ab")));
    // One unit less than the narrowest pair, so the result is the same as at width 3.
    EXPECT_EQ(PersianText::Wrap(U8(text), 6.0f, CountCodePoints), oneWordEach);

    std::vector<std::string> measured;
    // Returns exactly the maximum width, so the two words still share a line.
    const auto recording = [&](const std::string& shaped) {
        measured.push_back(shaped);
        return 100.0f;
    };
    EXPECT_EQ(PersianText::Wrap(U8(U"\u0628\u200C\u0628 \u0628"), 100.0f, recording),
              U8(U"\u0628 \u0628\u0628"));
    // Two words lead to a single measurement, of the joined line; the first word is accepted
    // without being measured. The non-joiner is already gone from the text that is measured.
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0], U8(U"\u0628 \u0628\u0628")) << "measure sees the shaped candidate";
}

TEST(PersianTextWrap, ParagraphsAndEmptyPieces)
{
    // These two ignore their text: zero always fits, so only line breaks split the text, and 1000
    // never fits, so each word starts a new line.
    const auto wide = [](const std::string&) { return 0.0f; };
    const auto narrow = [](const std::string&) { return 1000.0f; };
    struct Case {
        const char* what;
        std::string text;
        float maxWidth;
        PersianText::Measure measure;
        std::string wrapped;
    };
    // Empty paragraphs are treated differently by position: one at the start leaves no trace,
    // while one in the middle or at the end keeps its line break. In the double-space case the
    // words are "ab", an empty one and "cd", and rejoining them restores both spaces.
    const Case cases[] = {
        {"a leading empty paragraph disappears", "\nab cd", 10.0f, wide, "cd ab"},
        {"an inner empty paragraph is an empty line", "ab\n\ncd", 10.0f, wide, "ab\n\ncd"},
        {"a trailing line break gives a last empty line", "ab\n", 10.0f, wide, "ab\n"},
        {"a word wider than the line is never split", "abcdef gh", 1.0f, narrow, "abcdef\ngh"},
        {"double spaces keep their empty word", "ab  cd", 10.0f, wide, "cd  ab"},
        {"empty text", "", 10.0f, wide, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PersianText::Wrap(c.text, c.maxWidth, c.measure), c.wrapped) << c.what;
    }
    EXPECT_EQ(PersianText::Wrap(static_cast<const char*>(nullptr), 1.0f, wide), "");
}

TEST(PersianTextWrap, MeasureErrorsReachTheCaller)
{
    const auto failing = [](const std::string&) -> float { throw std::runtime_error("font missing"); };
    // The text needs two words, because a lone word may never be measured and the callback would
    // then not get the chance to throw.
    EXPECT_THROW(PersianText::Wrap("ab cd", 10.0f, failing), std::runtime_error);
    // An empty callback is reported as an argument error, not as the std::bad_function_call that
    // invoking it would raise.
    EXPECT_THROW(PersianText::Wrap("ab cd", 10.0f, PersianText::Measure()), ArgumentNullError);
}

} // namespace
} // namespace Brimwell::Core
