#pragma once
// The layout text of stage data, saved plays and cache keys: one alphabet symbol per unit, bottom first,
// containers separated by ',' («0011,1100,,» is two filled and two empty containers). The capacity is
// not part of the text; it travels beside it. Stateless, usable from any thread.
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/PuzzleLayout.h"

namespace Brimwell::Puzzle {

class LayoutCodec {
public:
    LayoutCodec() = delete;

    // The symbol of value v is Alphabet[v].
    static constexpr std::string_view Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr char ContainerSeparator = ',';

    static std::string Format(const PuzzleLayout& layout);

    // Raises FormatError with the error text of TryParse.
    static PuzzleLayout Parse(std::string_view text, int capacity);

    // True with `layout` set and `error` empty, or false with `layout` reset and the error text. Ends of
    // the text and of each container are trimmed of ASCII white space; lower-case letters are read as
    // their upper-case symbols. Never raises for malformed text.
    static bool TryParse(std::string_view text, int capacity, std::optional<PuzzleLayout>& layout,
                         std::string& error);

    // Raises ArgumentOutOfRangeError("color") outside 0..35.
    static char ColorToChar(int color);
    // The symbol's value (ASCII letters in either case), or -1 for any other byte.
    static int CharToColor(char c) noexcept;
};

}  // namespace Brimwell::Puzzle
