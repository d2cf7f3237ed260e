/*
 * Text passes through three stages: bytes become code points, each joining letter is swapped for
 * the shape its neighbours call for, and the result is reversed into display order with its
 * left-to-right runs turned back. The shapes come from two constant tables, the first of which
 * also tells how a letter joins. Wrapping breaks the logical text and shapes every trial line,
 * because ligatures and dropped non-joiners change the width. Output must not be shaped again: a
 * second pass would reverse it once more.
 */
#include "game/text/PersianText.h"

#include "core/Errors.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Brimwell::Core {

namespace {

// There is no isolated column: the letter's own code point serves as that form, both in FormsOf
// and in Shape.
struct FormsRow {
    char32_t letter;
    char32_t final;
    char32_t initial;
    char32_t medial;
};

// Final, initial and medial forms from the Arabic Presentation Forms-A and -B blocks; 0 where the
// letter never joins forward. Alef maksura (U+0649) is right-joining here although Unicode also gives
// it initial and medial forms: in Persian it only ever ends a word. Sorted by letter for the search.
constexpr std::array<FormsRow, 42> FormsTable{{
    //  letter   final    initial  medial
    {U'\u0622', U'\uFE82', 0,        0},
    {U'\u0623', U'\uFE84', 0,        0},
    {U'\u0624', U'\uFE86', 0,        0},
    {U'\u0625', U'\uFE88', 0,        0},
    {U'\u0626', U'\uFE8A', U'\uFE8B', U'\uFE8C'},
    {U'\u0627', U'\uFE8E', 0,        0},
    {U'\u0628', U'\uFE90', U'\uFE91', U'\uFE92'},
    {U'\u0629', U'\uFE94', 0,        0},
    {U'\u062A', U'\uFE96', U'\uFE97', U'\uFE98'},
    {U'\u062B', U'\uFE9A', U'\uFE9B', U'\uFE9C'},
    {U'\u062C', U'\uFE9E', U'\uFE9F', U'\uFEA0'},
    {U'\u062D', U'\uFEA2', U'\uFEA3', U'\uFEA4'},
    {U'\u062E', U'\uFEA6', U'\uFEA7', U'\uFEA8'},
    {U'\u062F', U'\uFEAA', 0,        0},
    {U'\u0630', U'\uFEAC', 0,        0},
    {U'\u0631', U'\uFEAE', 0,        0},
    {U'\u0632', U'\uFEB0', 0,        0},
    {U'\u0633', U'\uFEB2', U'\uFEB3', U'\uFEB4'},
    {U'\u0634', U'\uFEB6', U'\uFEB7', U'\uFEB8'},
    {U'\u0635', U'\uFEBA', U'\uFEBB', U'\uFEBC'},
    {U'\u0636', U'\uFEBE', U'\uFEBF', U'\uFEC0'},
    {U'\u0637', U'\uFEC2', U'\uFEC3', U'\uFEC4'},
    {U'\u0638', U'\uFEC6', U'\uFEC7', U'\uFEC8'},
    {U'\u0639', U'\uFECA', U'\uFECB', U'\uFECC'},
    {U'\u063A', U'\uFECE', U'\uFECF', U'\uFED0'},
    {U'\u0641', U'\uFED2', U'\uFED3', U'\uFED4'},
    {U'\u0642', U'\uFED6', U'\uFED7', U'\uFED8'},
    {U'\u0643', U'\uFEDA', U'\uFEDB', U'\uFEDC'},
    {U'\u0644', U'\uFEDE', U'\uFEDF', U'\uFEE0'},
    {U'\u0645', U'\uFEE2', U'\uFEE3', U'\uFEE4'},
    {U'\u0646', U'\uFEE6', U'\uFEE7', U'\uFEE8'},
    {U'\u0647', U'\uFEEA', U'\uFEEB', U'\uFEEC'},
    {U'\u0648', U'\uFEEE', 0,        0},
    {U'\u0649', U'\uFEF0', 0,        0},
    {U'\u064A', U'\uFEF2', U'\uFEF3', U'\uFEF4'},
    {U'\u067E', U'\uFB57', U'\uFB58', U'\uFB59'},
    {U'\u0686', U'\uFB7B', U'\uFB7C', U'\uFB7D'},
    {U'\u0698', U'\uFB8B', 0,        0},
    {U'\u06A9', U'\uFB8F', U'\uFB90', U'\uFB91'},
    {U'\u06AF', U'\uFB93', U'\uFB94', U'\uFB95'},
    {U'\u06C0', U'\uFBA5', 0,        0},
    {U'\u06CC', U'\uFBFD', U'\uFBFE', U'\uFBFF'},
}};

// FindForms searches by halves and would miss letters in an unsorted table, so a row out of place
// stops the build. A repeated letter passes this check, and its first row would win.
static_assert(std::is_sorted(FormsTable.begin(), FormsTable.end(),
                             [](const FormsRow& a, const FormsRow& b) { return a.letter < b.letter; }));

// Needs no initial or medial form, since the alef that ends the ligature never joins forward.
struct LamAlefRow {
    char32_t alef;
    char32_t isolated;
    char32_t final;
};

constexpr std::array<LamAlefRow, 4> LamAlefTable{{
    //  alef     isolated  final
    {U'\u0627', U'\uFEFB', U'\uFEFC'},
    {U'\u0622', U'\uFEF5', U'\uFEF6'},
    {U'\u0623', U'\uFEF7', U'\uFEF8'},
    {U'\u0625', U'\uFEF9', U'\uFEFA'},
}};

// The search lands on the first row not below `c`, which may belong to another letter: U+0621
// lands on the row of U+0622. Hence the equality test before a row is returned.
const FormsRow* FindForms(char32_t c)
{
    const auto it = std::lower_bound(FormsTable.begin(), FormsTable.end(), c,
                                     [](const FormsRow& row, char32_t key) { return row.letter < key; });
    return (it != FormsTable.end() && it->letter == c) ? &*it : nullptr;
}

// These rows are not in code point order, so they are walked one by one; a search by halves could
// miss a match.
const LamAlefRow* FindLamAlef(char32_t c)
{
    for (const auto& row : LamAlefTable) {
        if (row.alef == c) {
            return &row;
        }
    }
    return nullptr;
}

char32_t OrSelf(char32_t form, char32_t self) { return form != 0 ? form : self; }

// The split of `text` at `separator`, keeping empty pieces.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    // The pieces are views into `text` and must not outlive it. There is one more piece than
    // separators: "a,,b" split at ',' gives "a", "" and "b", and an empty text gives one empty
    // piece.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

// Tatweel has no row in the table but stretches a join both ways, so it is answered first. For
// letters the initial form decides: beh has one and is Dual, alef has none and is Right. Digits,
// diacritics and the non-joiner have no row and give None, which breaks a join.
Joining PersianText::JoiningOf(char32_t c)
{
    if (c == Tatweel) {
        return Joining::Dual;
    }
    const FormsRow* row = FindForms(c);
    if (row == nullptr) {
        return Joining::None;
    }
    return row->initial != 0 ? Joining::Dual : Joining::Right;
}

// The gaps in the first ranges are the digits U+0660 to U+0669 and U+06F0 to U+06F9, which
// IsLeftToRight claims, so no character satisfies both. The last two ranges cover the presentation
// forms that Shape writes.
bool PersianText::IsRightToLeft(char32_t c)
{
    return (c >= 0x0600 && c <= 0x065F) || (c >= 0x066A && c <= 0x06EF) || (c >= 0x06FA && c <= 0x06FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Arabic and Persian digits belong here because numbers are read from the left even inside Persian
// text. Latin letters means the ASCII ones.
bool PersianText::IsLeftToRight(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9) ||
           (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// Space and hyphen are not listed, so either one ends a left-to-right run in Reorder.
bool PersianText::IsNumberSeparator(char32_t c)
{
    switch (c) {
    case U'%':
    case U',':
    case U'.':
    case U'/':
    case U':':
    case 0x066A:
    case 0x066B:
    case 0x066C:
        return true;
    default:
        return false;
    }
}

// Each pair is listed both ways, because reversal swaps the places of the two brackets: "(a)"
// reversed is ")a(", and mirroring makes it "(a)" again.
char32_t PersianText::Mirror(char32_t c)
{
    switch (c) {
    case U'(': return U')';
    case U')': return U'(';
    case U'<': return U'>';
    case U'>': return U'<';
    case U'[': return U']';
    case U']': return U'[';
    case 0x00AB: return 0x00BB;
    case 0x00BB: return 0x00AB;
    default: return c;
    }
}

std::optional<LetterForms> PersianText::FormsOf(char32_t letter)
{
    const FormsRow* row = FindForms(letter);
    if (row == nullptr) {
        return std::nullopt;
    }
    return LetterForms{row->letter, row->final, row->initial, row->medial};
}

std::optional<LamAlefForms> PersianText::LamAlefOf(char32_t alef)
{
    const LamAlefRow* row = FindLamAlef(alef);
    if (row == nullptr) {
        return std::nullopt;
    }
    return LamAlefForms{row->isolated, row->final};
}

std::string PersianText::Shape(const char* text)
{
    // A string_view must not be built from a null pointer, so null is caught before the other
    // overload is called.
    return text == nullptr ? std::string() : Shape(std::string_view(text));
}

// Seen, lam, alef, meem (U+0633 U+0644 U+0627 U+0645) shows the path: seen joins only forward and
// becomes U+FEB3; lam and alef merge, joined to the seen, into U+FEFC; meem follows an alef, which
// does not join forward, and stays U+0645. Reorder then puts the meem first.
std::string PersianText::Shape(std::string_view text)
{
    if (text.empty()) {
        return std::string();
    }
    const std::u32string chars = Utf8::Decode(text);
    const size_t n = chars.size();
    std::u32string glyphs;
    // Each character yields at most one glyph, so `n` is always enough.
    glyphs.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = chars[i];
        if (c == Zwnj) {
            continue;
        }
        const FormsRow* row = FindForms(c);
        if (c != Tatweel && row == nullptr) {
            glyphs.push_back(c);
            continue;
        }
        // The raw neighbour decides, so a non-joiner or a diacritic between two letters breaks the join.
        const bool joinsBefore = i > 0 && JoiningOf(chars[i - 1]) == Joining::Dual;
        // Tatweel gets past the test above with a null `row`, so it has to leave here, before
        // `row` is read below.
        if (c == Tatweel) {
            glyphs.push_back(c);
            continue;
        }
        const bool hasNext = i + 1 < n;
        if (c == Lam && hasNext) {
            if (const LamAlefRow* ligature = FindLamAlef(chars[i + 1])) {
                glyphs.push_back(joinsBefore ? ligature->final : ligature->isolated);
                // The alef is already drawn in the ligature, so it is skipped. The letter after it
                // still looks back at the alef and so does not join.
                ++i;
                continue;
            }
        }
        // Joining forward takes both sides: this letter needs an initial form, and the next one
        // must accept a join from before it, which Right and Dual letters both do.
        const bool joinsAfter =
            row->initial != 0 && hasNext && JoiningOf(chars[i + 1]) != Joining::None;
        char32_t glyph = c;
        if (joinsBefore && joinsAfter) {
            glyph = OrSelf(row->medial, c);
        } else if (joinsBefore) {
            glyph = OrSelf(row->final, c);
        } else if (joinsAfter) {
            glyph = OrSelf(row->initial, c);
        }
        glyphs.push_back(glyph);
    }
    return Reorder(glyphs);
}

// Everything is reversed first, then each left-to-right run is reversed back in place. "12:30."
// becomes ".03:21"; the run covers indices 1 to 5, and turning it gives ".12:30", with the full
// stop at the left end of the line.
std::string PersianText::Reorder(std::u32string_view glyphs)
{
    const size_t n = glyphs.size();
    std::u32string display(n, 0);
    for (size_t i = 0; i < n; ++i) {
        display[i] = Mirror(glyphs[n - 1 - i]);
    }
    // Where the current left-to-right run began; npos outside a run.
    constexpr size_t NoRun = std::u32string::npos;
    size_t runStart = NoRun;
    // The extra round at `i == n` closes a run that reaches the end, which no later character
    // would close.
    for (size_t i = 0; i <= n; ++i) {
        if (i == n) {
            if (runStart != NoRun) {
                std::reverse(display.begin() + static_cast<std::ptrdiff_t>(runStart), display.end());
            }
            break;
        }
        const char32_t c = display[i];
        if (IsLeftToRight(c)) {
            if (runStart == NoRun) {
                runStart = i;
            }
            continue;
        }
        if (runStart == NoRun) {
            continue;
        }
        // A separator stays with the number only when a left-to-right character follows it here,
        // i.e. stands before it in logical order: "12:30" holds together, a trailing "." does not.
        if (IsNumberSeparator(c) && i + 1 < n && IsLeftToRight(display[i + 1])) {
            continue;
        }
        // The range stops before `i`, so the character that ended the run keeps its place.
        std::reverse(display.begin() + static_cast<std::ptrdiff_t>(runStart),
                     display.begin() + static_cast<std::ptrdiff_t>(i));
        runStart = NoRun;
    }
    return Utf8::Encode(display);
}

void PersianText::Append(std::string& builder, std::string_view line)
{
    if (!builder.empty()) {
        builder.push_back('\n');
    }
    builder.append(line);
}

std::string PersianText::Wrap(const char* text, float maxWidth, const Measure& measure)
{
    return text == nullptr ? std::string() : Wrap(std::string_view(text), maxWidth, measure);
}

// With one unit per glyph and a maxWidth of 5, "aa bb cc" first keeps "aa bb" (5), finds "aa bb
// cc" (8) too wide, writes "aa bb" and starts the next line with "cc". An empty text returns
// before `measure` is checked, so it never throws.
std::string PersianText::Wrap(std::string_view text, float maxWidth, const Measure& measure)
{
    if (text.empty()) {
        return std::string();
    }
    if (!measure) {
        throw ArgumentNullError("measure");
    }
    std::string result;
    for (const std::string_view paragraph : Split(text, '\n')) {
        std::string line;
        for (const std::string_view word : Split(paragraph, ' ')) {
            // The first word is taken unmeasured, which is how an overwide word gets a line of its
            // own. Empty pieces from leading spaces are overwritten here, so those spaces vanish.
            if (line.empty()) {
                line.assign(word);
                continue;
            }
            std::string candidate = line;
            candidate.push_back(' ');
            candidate.append(word);
            if (measure(Shape(candidate)) <= maxWidth) {
                line = std::move(candidate);
            } else {
                // Shaping comes after breaking: were the whole text shaped first, its reversal
                // would put the last words on the first line.
                Append(result, Shape(line));
                line.assign(word);
            }
        }
        // Writes the unfinished line, which is empty for a blank paragraph: once the result has
        // text, that still adds a '\n' and keeps the blank line.
        Append(result, Shape(line));
    }
    return result;
}

} // namespace Brimwell::Core
