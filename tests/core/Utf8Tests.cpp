/*
 * Checks both directions of the UTF-8 conversion: valid text survives a round trip, and whatever
 * cannot be decoded or encoded turns into U+FFFD instead of an error.
 */
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace Brimwell {
namespace {

TEST(Utf8, RoundTripsEveryEncodingLength)
{
    // The sample covers all four lengths and ends at the highest code point.
    const std::u32string text = U"a\u00E9\u0628\uFEFB\U0001F600\U0010FFFF";
    EXPECT_EQ(Utf8::Decode(Utf8::Encode(text)), text);
    EXPECT_EQ(Utf8::Encode(text).size(), 1u + 2u + 2u + 3u + 4u + 4u);
}

TEST(Utf8, MalformedBytesBecomeOneReplacementEach)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string decoded;
    };
    // Replacements are counted by byte, not by sequence: E2 82 cut short gives two. A valid byte
    // after a bad lead is kept, so C3 followed by A gives one replacement and the A.
    const Case cases[] = {
        {"stray continuation", "a\x80" "b", U"a\uFFFDb"},
        {"cut short at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"lead byte followed by ASCII", "\xC3" "A", U"\uFFFDA"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead byte", "\xFF", U"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::Decode(c.bytes), c.decoded) << c.what;
    }
}

TEST(Utf8, UnencodableCodePointsAreWrittenAsReplacements)
{
    // A lone surrogate and the value just past U+10FFFF each become EF BF BD, the encoding of
    // U+FFFD.
    EXPECT_EQ(Utf8::Encode(std::u32string{0xD800, U'a', 0x110000}), "\xEF\xBF\xBD" "a" "\xEF\xBF\xBD");
}

} // namespace
} // namespace Brimwell
