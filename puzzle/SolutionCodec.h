#pragma once
// The solution text of stage data: two alphabet symbols per move (source, then destination), no
// separator; the moves 0->2 and 1->0 are "0210". Indices are not checked against any layout here.
// Stateless, usable from any thread.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/Move.h"

namespace Brimwell::Puzzle {

class SolutionCodec {
public:
    SolutionCodec() = delete;

    static constexpr std::string_view Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // Raises ArgumentOutOfRangeError("index") for an index outside 0..35.
    static std::string Format(std::span<const Move> moves);
    static char ToChar(int index);

    // Raises FormatError with the error text of TryParse.
    static std::vector<Move> Parse(std::string_view text);

    // `moves` is cleared first and receives the moves as they are read, so on failure it keeps the
    // moves before the failing pair. True with `error` empty, or false with the error text. The text is
    // not trimmed; an empty text is an empty solution. Positions in errors count characters (code
    // points), not bytes.
    static bool TryParse(std::string_view text, std::vector<Move>& moves, std::string& error);
};

}  // namespace Brimwell::Puzzle
