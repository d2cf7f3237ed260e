/*
 * Pins the text form of a PuzzleLayout in both directions. Format writes containers as symbol runs
 * joined by commas, and TryParse and Parse read them back for a capacity the caller supplies,
 * because the text does not carry one. Bad input is checked by exact message, whether the codec or
 * the PuzzleLayout constructor rejected it. The single-symbol conversions are tested apart, and
 * random layouts finally go through Format and Parse and must come back equal.
 */
#include "puzzle/LayoutCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "tests/puzzle/ThrowsWithMessage.h"

namespace Brimwell::Puzzle {
namespace {

using Contents = std::vector<std::vector<int>>;
using Testing::ThrowsWithMessage;

// Commas separate and do not terminate, so four containers give three commas and the two empty
// ones at the end show as ",,". Colours from 10 up use letters: 10 writes as A, 13 as D and 14 as
// E.
TEST(LayoutCodec, WritesOneSymbolPerUnitAndCommasBetweenContainers) {
    EXPECT_EQ(LayoutCodec::Format(PuzzleLayout(4, {{0, 0, 1, 1}, {1, 1, 0, 0}, {}, {}})), "0011,1100,,");
    EXPECT_EQ(LayoutCodec::Format(PuzzleLayout(3, {{0, 10, 1}, {1, 0}})), "0A1,10");
    EXPECT_EQ(LayoutCodec::Format(PuzzleLayout(2, {{}})), "");
    EXPECT_EQ(LayoutCodec::Format(PuzzleLayout(2, {{}, {}, {14, 13}})), ",,ED");
}

// One text that must parse. The canonical form may differ from the input, since reading accepts
// blanks around a piece and lower-case letters, while Format writes neither: " 0a1 , 10 " comes
// back as "0A1,10".
struct ReadCase {
    const char* text;
    int capacity;
    Contents contents;  // expected when the read succeeds
    std::string canonical;
};

TEST(LayoutCodec, ReadsValidTexts) {
    // The last case reaches both upper limits at once: colours 0 to 14 fill fifteen containers and
    // nine empty ones bring the count to 24.
    const std::vector<ReadCase> cases = {
        {"0011,1100,,", 4, {{0, 0, 1, 1}, {1, 1, 0, 0}, {}, {}}, "0011,1100,,"},
        {" 0a1 , 10 ", 3, {{0, 10, 1}, {1, 0}}, "0A1,10"},
        {",", 4, {{}, {}}, ","},
        {"\t01\r\n", 2, {{0, 1}}, "01"},
        {"e,E, ,", 2, {{14}, {14}, {}, {}}, "E,E,,"},
        {"0,1,2,3,4,5,6,7,8,9,a,b,c,d,e,,,,,,,,,", 2,
         {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, {14},
          {}, {}, {}, {}, {}, {}, {}, {}, {}},
         "0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,,,,,,,,,"},
    };
    for (const auto& c : cases) {
        std::optional<PuzzleLayout> layout;
        // Starts non-empty so that the check below proves a successful read clears an old message.
        std::string error = "stale";
        ASSERT_TRUE(LayoutCodec::TryParse(c.text, c.capacity, layout, error)) << c.text << ": " << error;
        EXPECT_TRUE(error.empty());
        // Has to be an ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(*layout, PuzzleLayout(c.capacity, c.contents)) << c.text;
        EXPECT_EQ(LayoutCodec::Format(*layout), c.canonical);
        EXPECT_EQ(LayoutCodec::Parse(c.text, c.capacity), *layout);
    }
    // Counts distinct colours, not units: eight units of 0 and 1 give 2, and a layout of empty
    // containers gives 0.
    EXPECT_EQ(LayoutCodec::Parse("0011,1100,,", 4).ColorCount(), 2);
    EXPECT_EQ(LayoutCodec::Parse(",", 4).ColorCount(), 0);
}

struct BadTextCase {
    std::string text;
    int capacity;
    std::string error;
};

// Two layers reject a text. The codec reports empty texts and unknown symbols itself; messages
// ending in "Parameter name" concern count, colour, fill or capacity. G and z are therefore known
// symbols, read as 16 and 35, and fail only because a layout stops at colour 14.
TEST(LayoutCodec, ReportsBadTextsWithTheirWholeMessage) {
    // Commas alone make only empty containers, one more than there are commas, so 24 of them give
    // 25 containers, just over the limit.
    const std::string pieces25 = ",,,,,,,,,,,,,,,,,,,,,,,,";
    const std::vector<BadTextCase> cases = {
        {"", 4, "Layout text is empty."},
        {"   ", 4, "Layout text is empty."},
        {"\t\r\n", 4, "Layout text is empty."},
        {pieces25, 4, "Container count 25 is outside 1..24.\nParameter name: contents"},
        {"0G", 4, "Container 0 slot 1 has color 16; valid colors are 0..14.\nParameter name: contents"},
        {"1,z", 4, "Container 1 slot 0 has color 35; valid colors are 0..14.\nParameter name: contents"},
        {"01?", 4, "Container 0 has an unknown color symbol '?'."},
        {"01,1 0", 4, "Container 1 has an unknown color symbol ' '."},
        {"0;1", 4, "Container 0 has an unknown color symbol ';'."},
        {"123", 2, "Container 0 holds 3 units but capacity is 2.\nParameter name: contents"},
        {"0", 9, "Capacity 9 is outside 2..8.\nParameter name: capacity"},
        // The symbol check runs over every piece before the constructor sees any count or colour.
        {"0G,?", 4, "Container 1 has an unknown color symbol '?'."},
    };
    for (const auto& c : cases) {
        // Holds a layout beforehand so that the test notices if a failed read leaves the old value
        // in place.
        std::optional<PuzzleLayout> layout = PuzzleLayout(2, {{0}});
        std::string error;
        EXPECT_FALSE(LayoutCodec::TryParse(c.text, c.capacity, layout, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_FALSE(layout.has_value()) << c.text;
        // Parse must throw FormatError with the very text TryParse reports, even where the message
        // describes a constructor argument.
        EXPECT_TRUE(ThrowsWithMessage<FormatError>([&] { LayoutCodec::Parse(c.text, c.capacity); }, c.error))
            << c.text;
    }
}

TEST(LayoutCodec, SymbolsAreAsciiOnlyAndQuotedWhole) {
    // Dotless i and long s upper-case to 'I' and 'S' under Unicode rules; they are not symbols here.
    const std::vector<BadTextCase> cases = {
        {"0\xC4\xB1", 4, "Container 0 has an unknown color symbol '\xC4\xB1'."},       // U+0131
        {"\xC5\xBF", 4, "Container 0 has an unknown color symbol '\xC5\xBF'."},        // U+017F
        {"1,0\xC3\xA9", 4, "Container 1 has an unknown color symbol '\xC3\xA9'."},     // U+00E9
        {"\xDB\xB1", 4, "Container 0 has an unknown color symbol '\xDB\xB1'."},        // Persian digit one
        {"0\xF0\x9F\x8D\xB7", 4, "Container 0 has an unknown color symbol '\xF0\x9F\x8D\xB7'."},  // emoji
        // Malformed bytes are quoted as U+FFFD so that the message stays valid UTF-8.
        {"0\xFF", 4, "Container 0 has an unknown color symbol '\xEF\xBF\xBD'."},
        {"0\xC4", 4, "Container 0 has an unknown color symbol '\xEF\xBF\xBD'."},
        // Control characters are shown escaped, so a damaged text cannot cut or forge a log line.
        {std::string("0\0", 2), 4, "Container 0 has an unknown color symbol '\\x00'."},
        {"0\x1B[2J", 4, "Container 0 has an unknown color symbol '\\x1B'."},
        {"0\n1", 4, "Container 0 has an unknown color symbol '\\n'."},
        {"0\xC2\x85", 4, "Container 0 has an unknown color symbol '\\u0085'."},
    };
    // A character of several bytes has to appear whole in the message; quoting only its first byte
    // would leave invalid UTF-8.
    for (const auto& c : cases) {
        std::optional<PuzzleLayout> layout;
        std::string error;
        EXPECT_FALSE(LayoutCodec::TryParse(c.text, c.capacity, layout, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(LayoutCodec, ConvertsBetweenColoursAndSymbols) {
    // The alphabet has 36 symbols, more than the 15 colours a layout accepts, and the conversion
    // covers them all.
    for (int v = 0; v < 36; ++v) {
        const char symbol = LayoutCodec::ColorToChar(v);
        EXPECT_EQ(symbol, LayoutCodec::Alphabet[static_cast<std::size_t>(v)]);
        EXPECT_EQ(LayoutCodec::CharToColor(symbol), v);
        // Only letters have a second case. For 10 the symbol is 'A', and shifting it by 'a' - 'A'
        // gives 'a', which must read as 10 too.
        if (v >= 10) {
            EXPECT_EQ(LayoutCodec::CharToColor(static_cast<char>(symbol - 'A' + 'a')), v);
        }
    }
    // '@', '[', '`' and '{' sit directly beside the two letter ranges and catch bounds that are
    // off by one. The last value is negative where char is signed, so it must not be used as an
    // index unconverted.
    for (const char c : {'?', ' ', ',', '-', '@', '[', '`', '{', '\0', static_cast<char>(0xC4)}) {
        EXPECT_EQ(LayoutCodec::CharToColor(c), -1) << static_cast<int>(c);
    }
    for (const int bad : {-1, 36, 1000}) {
        EXPECT_TRUE(ThrowsWithMessage<ArgumentOutOfRangeError>(
            [&] { LayoutCodec::ColorToChar(bad); },
            "Specified argument was out of the range of valid values.\nParameter name: color"));
    }
    EXPECT_EQ(LayoutCodec::ContainerSeparator, ',');
}

TEST(LayoutCodec, RandomLayoutsSurviveFormatAndParse) {
    // The fixed seed repeats the same layouts on every run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20261227);
    for (int round = 0; round < 2000; ++round) {
        const int capacity = std::uniform_int_distribution<int>(2, 8)(random);
        const int count = std::uniform_int_distribution<int>(1, 24)(random);
        Contents contents(static_cast<std::size_t>(count));
        for (auto& units : contents) {
            // The fill stops at the capacity and colours at 14, so the constructor accepts each
            // generated layout.
            const int fill = std::uniform_int_distribution<int>(0, capacity)(random);
            for (int i = 0; i < fill; ++i) units.push_back(std::uniform_int_distribution<int>(0, 14)(random));
        }
        const PuzzleLayout layout(capacity, contents);
        const std::string text = LayoutCodec::Format(layout);
        // One empty container writes as the empty text, which reads as "no layout"; no stage has it.
        if (text.empty()) continue;
        ASSERT_EQ(LayoutCodec::Parse(text, capacity), layout) << text;
        ASSERT_EQ(LayoutCodec::Parse(text, capacity).GetHashCode(), layout.GetHashCode());
    }
}

}  // namespace
}  // namespace Brimwell::Puzzle
