/*
 * Converts in both directions with strict checks, replacing what is malformed rather than failing.
 * Decoding reads a lead byte for the length, gathers six bits from each continuation byte, then
 * checks the value; encoding picks the length from the value.
 */
#include "game/text/Utf8.h"

#include <cstdint>

namespace Brimwell::Core::Utf8 {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0u) == 0x80u; }

} // namespace

std::u32string Decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80u) {
            out.push_back(b0);
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF. Those and
        // stray continuation bytes leave `length` at 0, which marks them invalid.
        if (b0 >= 0xC2u && b0 <= 0xDFu) {
            length = 2;
            c = b0 & 0x1Fu;
            minimum = 0x80;
        } else if (b0 >= 0xE0u && b0 <= 0xEFu) {
            length = 3;
            c = b0 & 0x0Fu;
            minimum = 0x800;
        } else if (b0 >= 0xF0u && b0 <= 0xF4u) {
            length = 4;
            c = b0 & 0x07u;
            minimum = 0x10000;
        }
        bool valid = length != 0 && i + length <= n;
        for (size_t k = 1; valid && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if (!IsContinuation(b)) {
                valid = false;
            } else {
                // For D8 A8 the lead leaves 0x18; shifted by six and joined with 0x28 it gives
                // U+0628.
                c = (c << 6) | (b & 0x3Fu);
            }
        }
        // `minimum` catches overlong forms the lead byte alone does not show: E0 80 80 decodes to
        // 0, below 0x800.
        if (valid && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            out.push_back(ReplacementCharacter);
            // Only one byte is passed over, so a good character after a broken sequence survives:
            // E2 82 41 gives two replacements and then 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

void AppendCodePoint(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = ReplacementCharacter;
    }
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Encode(std::u32string_view codePoints)
{
    std::string out;
    // Only a starting size: presentation forms take three bytes each, and the string grows as
    // needed.
    out.reserve(codePoints.size() * 2);
    for (const char32_t c : codePoints) {
        AppendCodePoint(out, c);
    }
    return out;
}

} // namespace Brimwell::Core::Utf8
