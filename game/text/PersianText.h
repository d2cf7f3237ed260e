#pragma once
// Turns Persian text in logical order into what the glyph-by-glyph label renderer draws: presentation
// forms chosen by each letter's neighbours, lam-alef ligatures, no zero-width non-joiners, and the
// whole laid out right to left with runs of digits and Latin letters kept left to right.
//
// This is deliberately not the full Unicode bidirectional algorithm: the base direction is always
// right to left, a separator belongs to a number only between two left-to-right characters, and
// brackets are mirrored everywhere. Persian labels depend on exactly these results.
//
// Texts are UTF-8; all work is done on code points, so characters outside the basic plane survive.
// Stateless; the tables are immutable, so any thread may call these.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Core {

enum class Joining {
    None = 0,  // does not join
    Right = 1, // joins only to the preceding letter
    Dual = 2,  // joins on both sides
};

// The four shapes of one letter; a letter that cannot join forward has 0 for initial and medial.
struct LetterForms {
    char32_t isolated = 0;
    char32_t final = 0;
    char32_t initial = 0;
    char32_t medial = 0;
};

// The ligature a lam makes with the alef that follows it.
struct LamAlefForms {
    char32_t isolated = 0;
    char32_t final = 0;
};

class PersianText {
public:
    PersianText() = delete;

    static constexpr char32_t Zwnj = U'\u200C';
    static constexpr char32_t Tatweel = U'\u0640';
    static constexpr char32_t Lam = U'\u0644';

    // Receives a text already shaped by Shape and answers its drawn width.
    using Measure = std::function<float(const std::string&)>;

    // Logical order in, display order out. A null text gives the empty text.
    static std::string Shape(std::string_view text);
    static std::string Shape(const char* text);

    // Breaks at '\n' and between words so every line fits maxWidth by `measure`, then shapes each line
    // on its own; lines are joined with '\n'. A word wider than maxWidth stands alone, unsplit. An
    // error thrown by `measure` reaches the caller. Throws ArgumentNullError("measure") when empty.
    static std::string Wrap(std::string_view text, float maxWidth, const Measure& measure);
    static std::string Wrap(const char* text, float maxWidth, const Measure& measure);

    static Joining JoiningOf(char32_t c);
    static bool IsRightToLeft(char32_t c);
    static bool IsLeftToRight(char32_t c);
    static bool IsNumberSeparator(char32_t c);
    static char32_t Mirror(char32_t c);

    // The forms of one of the 42 letters, or none for any other character.
    static std::optional<LetterForms> FormsOf(char32_t letter);
    // The ligature for an alef that follows a lam, or none.
    static std::optional<LamAlefForms> LamAlefOf(char32_t alef);

    // Glyphs in logical order to display order: reversed and mirrored, left-to-right runs restored.
    static std::string Reorder(std::u32string_view glyphs);

    // Adds one line to a wrapped result, with a '\n' before it unless the result is still empty.
    static void Append(std::string& builder, std::string_view line);
};

} // namespace Brimwell::Core
