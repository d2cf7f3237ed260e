#pragma once
// UTF-8 to code points and back. The interface strings are UTF-8, but joining and reordering must see
// whole characters: reversing bytes or UTF-16 units would tear a multi-unit character apart.
#include <string>
#include <string_view>

namespace Brimwell::Core::Utf8 {

// U+FFFD stands in for every byte that does not start a well-formed sequence (stray continuation
// bytes, overlong forms, surrogates, values past U+10FFFF, a sequence cut short), one per bad byte,
// so malformed input is visible on screen instead of crashing or swallowing its neighbours.
constexpr char32_t ReplacementCharacter = U'\uFFFD';

std::u32string Decode(std::string_view text);

// Code points that cannot be encoded (surrogates, values past U+10FFFF) are written as U+FFFD.
std::string Encode(std::u32string_view codePoints);
void AppendCodePoint(std::string& out, char32_t c);

} // namespace Brimwell::Core::Utf8
