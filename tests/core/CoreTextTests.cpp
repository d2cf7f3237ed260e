/*
 * Pins the exact text produced by formatting, error and escaping helpers, and the behaviour of
 * events and cancellation tokens. The longer tests are tables of input and expected output walked
 * by one loop, with the pattern, value or expected text printed on failure. The tests share no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "core/CancellationToken.h"
#include "core/Errors.h"
#include "core/Event.h"
#include "core/Text.h"

using namespace Brimwell;

TEST(TextFormat, CompositePlaceholders) {
    struct Case {
        std::string pattern;
        std::string expected;
    };
    // Every pattern gets the same arguments 9, -2 and 8. Placeholders may come in any order,
    // doubled braces become single ones, and an index without an argument or an unclosed brace
    // stays as written.
    const Case cases[] = {
        {"Capacity {0} is outside {1}..{2}.", "Capacity 9 is outside -2..8."},
        {"{2}{1}{0}", "8-29"},
        {"{{0}} {0}", "{0} 9"},
        {"{3} stays", "{3} stays"},
        {"no args", "no args"},
        {"{0", "{0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::Format(c.pattern, 9, -2, 8u), c.expected) << c.pattern;
    }
    EXPECT_EQ(Text::Format("{0}->{1} '{2}'", "a", std::string("b"), 'c'), "a->b 'c'");
    // A bool is written as a capitalised word, not as 1.
    EXPECT_EQ(Text::Format("{0}", true), "True");
}

TEST(TextFormat, InvariantNumbers) {
    // The lowest value is written as a difference because 9223372036854775808 does not fit a long
    // long literal.
    EXPECT_EQ(Text::FromInt(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(Text::FromUInt(18446744073709551615ULL), "18446744073709551615");
    EXPECT_EQ(Text::FromDouble(0.1), "0.1");
    EXPECT_EQ(Text::FromDouble(3.0), "3");
    EXPECT_EQ(Text::FromDouble(-2.5), "-2.5");
    EXPECT_EQ(Text::FromDouble(1e20), "1E+20");
    // The float needs a conversion of its own: widened to double, 0.1f would show further digits
    // after 0.1.
    EXPECT_EQ(Text::FromFloat(0.1f), "0.1");
}

TEST(TextFormat, FixedDecimalsRoundHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // 0.125 is exact in binary, so it is a true tie and goes away from zero. 9.995 is stored
    // slightly below its decimal value, and still has to give 10.00; rounding the exact stored
    // value would give 9.99. A negative value that rounds to zero loses its sign.
    const Case cases[] = {
        {0.125, 2, "0.13"}, {0.124, 2, "0.12"},  {-0.125, 2, "-0.13"}, {2.5, 0, "3"},     {-2.5, 0, "-3"},
        {0.05, 1, "0.1"},   {9.995, 2, "10.00"}, {0.0, 1, "0.0"},      {-0.001, 2, "0.00"}, {1234.5678, 1, "1234.6"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text::FixedDecimals(c.value, c.decimals), c.expected) << c.value;
}

TEST(TextAscii, UpperTrimAndWhiteSpaceAreAsciiOnly) {
    EXPECT_EQ(Text::AsciiToUpper("abz\xC4\xB1"), "ABZ\xC4\xB1");  // dotless i is not turned into 'I'
    // Only the ends are trimmed; the space between the letters stays.
    EXPECT_EQ(Text::TrimAscii(" \t a b \r\n"), "a b");
    EXPECT_EQ(Text::TrimAscii("   "), "");
    EXPECT_TRUE(Text::IsNullOrWhiteSpace(" \n"));
    EXPECT_FALSE(Text::IsNullOrWhiteSpace(" x "));
}

TEST(Errors, ArgumentErrorsCarryTheParameterLine) {
    // what() joins the message and the parameter line, while Message() gives the text alone.
    // Without a parameter name, as for "Bad." below, no second line is added.
    ArgumentError plain("Container 0 holds 9 units but capacity is 4.", "contents");
    EXPECT_STREQ(plain.what(), "Container 0 holds 9 units but capacity is 4.\nParameter name: contents");
    EXPECT_EQ(plain.Message(), "Container 0 holds 9 units but capacity is 4.");
    EXPECT_EQ(plain.ParamName(), "contents");

    ArgumentOutOfRangeError range("moveLimit");
    EXPECT_STREQ(range.what(), "Specified argument was out of the range of valid values.\nParameter name: moveLimit");
    ArgumentNullError missing("rules");
    EXPECT_STREQ(missing.what(), "Value cannot be null.\nParameter name: rules");
    ArgumentError unnamed("Bad.");
    EXPECT_STREQ(unnamed.what(), "Bad.");
    // Valid indices run from 0 to count - 1, so 3 of 3 already fails.
    EXPECT_THROW(CheckIndex(3, 3), IndexError);
    // Index failures can also be caught as std::out_of_range.
    EXPECT_THROW(CheckIndex(-1, 3), std::out_of_range);
    EXPECT_NO_THROW(CheckIndex(2, 3));
}

TEST(EventTest, RaisesOnSnapshotInOrder) {
    Event<int> event;
    std::vector<std::string> log;
    // Declared before the first handler, which captures it by reference and reads it during the
    // raise, when Add has long filled it in.
    Event<int>::Handle second = 0;
    event.Add([&](int v) {
        log.push_back("first " + std::to_string(v));
        event.Remove(second);  // removed during the raise: not called any more
        event.Add([&](int w) { log.push_back("late " + std::to_string(w)); });
    });
    second = event.Add([&](int v) { log.push_back("second " + std::to_string(v)); });
    // The first raise removes the second handler before its turn and adds a late one that has to
    // wait. The next raise calls that late handler and adds another, so three remain: the first
    // and two late ones. Removing the same handle again does no harm.
    event.Raise(1);
    event.Raise(2);
    const std::vector<std::string> expected = {"first 1", "first 2", "late 2"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(event.HandlerCount(), 3u);
    event.Clear();
    event.Raise(3);
    EXPECT_EQ(log.size(), 3u);
}

TEST(Cancellation, TokenSeesTheSource) {
    CancellationSource source;
    auto token = source.Token();
    EXPECT_TRUE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    // The token was taken before the cancel, so it has to follow the source's state rather than
    // hold a copy of it.
    source.Cancel();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_FALSE(CancellationToken::None().IsCancellationRequested());
}

TEST(TextEscapeControls, ControlCharactersCannotCutOrForgeALine) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // A backslash already in the text is left alone, which is why a second pass changes nothing.
    // The NUL case passes its length, as a C string would end there, and the split literal stops
    // the hex escape from swallowing the letter b.
    const Case cases[] = {
        {"plain 0011,1100", "plain 0011,1100"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"line\nforged [Save] ok", "line\\nforged [Save] ok"},
        {"\r\t\x1B[31m\x7F", "\\r\\t\\x1B[31m\\x7F"},
        {"\xC2\x85next", "\\u0085next"},               // NEL, a C1 control
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029"},  // line and paragraph separators
        {"\xFF\xC4", "\\xFF\\xC4"},                    // malformed bytes stay visible, the text valid UTF-8
        {"\xDB\xB1 \xC3\xA9 \xF0\x9F\x8D\xB7", "\xDB\xB1 \xC3\xA9 \xF0\x9F\x8D\xB7"},
        {"back\\slash", "back\\slash"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::EscapeControls(c.text), c.expected) << c.expected;
        EXPECT_EQ(Text::EscapeControls(Text::EscapeControls(c.text)), c.expected) << "escaping twice changes nothing";
    }
}
