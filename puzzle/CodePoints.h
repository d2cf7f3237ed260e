#pragma once
// Walking UTF-8 stage texts one character (code point) at a time, so that error messages quote a whole
// character and positions count characters rather than bytes. Internal to the text codecs.
#include <cstddef>
#include <string>
#include <string_view>

namespace Brimwell::Puzzle::CodePoints {

// Bytes of the well-formed UTF-8 sequence starting at `at`, or 0 when the bytes there are malformed
// (a stray continuation byte, an overlong form, a surrogate, a value above U+10FFFF or a cut-off tail).
inline std::size_t SequenceLength(std::string_view text, std::size_t at) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

// Bytes to step over at `at`: the whole character, or one byte of a malformed sequence.
inline std::size_t StepLength(std::string_view text, std::size_t at) noexcept {
    const std::size_t length = SequenceLength(text, at);
    return length == 0 ? 1 : length;
}

// The character at `at` as it can be quoted in a message: the character itself, or U+FFFD for a
// malformed byte so that messages always stay valid UTF-8.
inline std::string Quote(std::string_view text, std::size_t at) {
    const std::size_t length = SequenceLength(text, at);
    if (length == 0) return "\xEF\xBF\xBD";
    return std::string(text.substr(at, length));
}

}  // namespace Brimwell::Puzzle::CodePoints
