// The nesting check every JSON reader runs before parsing, and the excerpt a warning quotes.
#include "engine/assets/JsonNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace Brimwell::Engine {
namespace {

std::string Nested(const std::string& before, int depth, const std::string& after)
{
    std::string text = before;
    text.append(static_cast<std::size_t>(depth), '[');
    text.append(static_cast<std::size_t>(depth), ']');
    return text + after;
}

// The check itself: brackets inside strings do not count, escapes do not end a string, and the place
// named is the bracket that passes the limit.
TEST(JsonNesting, CountsBracketsOutsideStringsOnly)
{
    struct Case {
        const char* what;
        std::string text;
        std::string problem;  // empty: within the limit
    };
    const Case cases[] = {
        {"exactly 64 levels", Nested("", 64, ""), ""},
        {"65 levels", Nested("", 65, ""), "f: the text is nested deeper than 64 levels (line 1, column 65)."},
        {"objects count too", std::string(65, '{'), "f: the text is nested deeper than 64 levels (line 1, column 65)."},
        {"brackets in a string", "[\"" + std::string(100, '[') + "\"]", ""},
        {"an escaped quote keeps the string open", "[\"\\\"" + std::string(100, '{') + "\"]", ""},
        {"an escaped backslash ends before the quote", "[\"\\\\\"" + Nested("", 64, "") + "]",
         "f: the text is nested deeper than 64 levels (line 1, column 69)."},
        {"siblings do not add up", "[" + Nested("", 60, ",") + Nested("", 60, ",") + Nested("", 60, "]"), ""},
        {"the line and column of the bracket", "{\n  \"a\":\n" + Nested("  ", 70, "}"),
         "f: the text is nested deeper than 64 levels (line 3, column 66)."},
        {"an unterminated string", "[\"" + std::string(100, '['), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JsonNestingProblem("f", c.text), c.problem);
    }
    EXPECT_EQ(JsonNestingProblem("f", Nested("", 3, ""), 2),
              "f: the text is nested deeper than 2 levels (line 1, column 3).");
}

TEST(JsonNesting, AnExcerptKeepsShortTextsAndCutsLongOnesOnACharacter)
{
    EXPECT_EQ(JsonExcerpt("\"Tap\""), "\"Tap\"");
    EXPECT_EQ(JsonExcerpt(std::string(100, 'a')), std::string(100, 'a'));
    EXPECT_EQ(JsonExcerpt(std::string(101, 'a')), std::string(100, 'a') + "... (101 bytes)");
    // "ب" is two bytes; the cut falls inside the 50th, which is left out whole.
    std::string persian;
    for (int i = 0; i < 60; ++i) persian += "\xD8\xA8";
    const std::string cut = JsonExcerpt("x" + persian);
    EXPECT_EQ(cut, "x" + persian.substr(0, 98) + "... (121 bytes)");
}

}  // namespace
}  // namespace Brimwell::Engine
