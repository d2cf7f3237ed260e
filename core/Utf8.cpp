/*
 * Converts between UTF-8 bytes and code points, replacing bad input instead of failing. Decode
 * asks SequenceLength at each position: a nonzero length is decoded and stepped over whole, while
 * 0 yields one U+FFFD and a step of a single byte, so the scan picks up again at the next good
 * lead. Encode goes through AppendCodePoint for each value, so both share one rule for what cannot
 * be encoded.
 */
#include "core/Utf8.h"

namespace Brimwell::Utf8 {

std::size_t SequenceLength(std::string_view text, std::size_t at) noexcept
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    // Narrowing the second byte's range per lead rejects overlong forms, surrogates and values past
    // U+10FFFF without decoding the value first.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 would be an overlong NUL, so after E0 the second byte starts at A0; ED A0 80
        // would be the surrogate U+D800, so after ED it ends at 9F.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The subtraction cannot wrap because `at` is below the size. Passing this check keeps the
    // reads below inside the text.
    if (text.size() - at < length) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

std::u32string Decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            out.push_back(ReplacementCharacter);
            ++at;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[at]);
        static constexpr unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        // The length, 1 to 4 here, picks the mask for the lead's payload bits. For E2 82 AC the
        // value grows from 0x2 to 0x82 to 0x20AC.
        char32_t c = lead & leadBits[length];
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3Fu);
        }
        out.push_back(c);
        at += length;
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
    out.reserve(codePoints.size() * 2);
    for (const char32_t c : codePoints) {
        AppendCodePoint(out, c);
    }
    return out;
}

} // namespace Brimwell::Utf8
