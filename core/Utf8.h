#pragma once
// UTF-8 to code points and back, shared by every layer that must see whole characters: the stage text
// codecs (messages quote a whole character, positions count characters), the Persian shaper (joining
// and reordering must not tear a multi-byte character apart) and the labels (one glyph per code point).
#include <cstddef>
#include <string>
#include <string_view>

namespace Brimwell::Utf8 {

// U+FFFD stands in for every byte that does not start a well-formed sequence (stray continuation
// bytes, overlong forms, surrogates, values past U+10FFFF, a sequence cut short), one per bad byte,
// so malformed input is visible on screen instead of crashing or swallowing its neighbours.
constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Bytes of the well-formed sequence starting at `at` (1 to 4), or 0 when the bytes there are malformed.
// `at` must be inside `text`.
std::size_t SequenceLength(std::string_view text, std::size_t at) noexcept;

std::u32string Decode(std::string_view text);

// Code points that cannot be encoded (surrogates, values past U+10FFFF) are written as U+FFFD.
std::string Encode(std::u32string_view codePoints);
void AppendCodePoint(std::string& out, char32_t c);

} // namespace Brimwell::Utf8
