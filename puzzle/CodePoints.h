#pragma once
// Walking UTF-8 stage texts one character (code point) at a time, so that error messages quote a whole
// character and positions count characters rather than bytes. Internal to the text codecs.
#include "core/Text.h"
#include "core/Utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Brimwell::Puzzle::CodePoints {

// Bytes to step over at `at`: the whole character, or one byte of a malformed sequence.
inline std::size_t StepLength(std::string_view text, std::size_t at) noexcept {
    const std::size_t length = Utf8::SequenceLength(text, at);
    return length == 0 ? 1 : length;
}

// The character at `at` as it can be quoted in a message: the character itself, a control character
// escaped ("\n", "\x00") so that it cannot cut or forge a log line, or U+FFFD for a malformed byte so
// that messages always stay valid UTF-8.
inline std::string Quote(std::string_view text, std::size_t at) {
    const std::size_t length = Utf8::SequenceLength(text, at);
    if (length == 0) return "\xEF\xBF\xBD";
    return Text::EscapeControls(text.substr(at, length));
}

}  // namespace Brimwell::Puzzle::CodePoints
