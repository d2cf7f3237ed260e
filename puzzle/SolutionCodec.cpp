/*
 * Converts moves to symbol pairs and back. Writing uses Alphabet while reading uses
 * LayoutCodec::CharToColor, so both must agree for a text to survive the round trip. Parse wraps
 * TryParse and turns its error text into an exception.
 */
#include "puzzle/SolutionCodec.h"

#include <cstddef>

#include "core/Errors.h"
#include "core/Text.h"
#include "puzzle/CodePoints.h"
#include "puzzle/LayoutCodec.h"

namespace Brimwell::Puzzle {

std::string SolutionCodec::Format(std::span<const Move> moves) {
    std::string text;
    text.reserve(moves.size() * 2);
    for (const Move& move : moves) {
        text.push_back(ToChar(move.From));
        text.push_back(ToChar(move.To));
    }
    return text;
}

char SolutionCodec::ToChar(int index) {
    // Index 10 gives 'A'; the check must precede the cast, which would make a negative index huge.
    if (index < 0 || index >= static_cast<int>(Alphabet.size())) throw ArgumentOutOfRangeError("index");
    return Alphabet[static_cast<std::size_t>(index)];
}

std::vector<Move> SolutionCodec::Parse(std::string_view text) {
    std::vector<Move> moves;
    std::string error;
    if (!TryParse(text, moves, error)) throw FormatError(error);
    return moves;
}

bool SolutionCodec::TryParse(std::string_view text, std::vector<Move>& moves, std::string& error) {
    moves.clear();
    error.clear();
    // Symbols are single ASCII bytes, but a stray multi-byte character must count as one character so
    // that the length test and the reported positions mean what a reader of the text sees.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); at += CodePoints::StepLength(text, at)) ++characters;
    if (characters % 2 != 0) {
        error = "Solution text must contain an even number of characters.";
        return false;
    }
    std::size_t at = 0;
    for (std::size_t position = 0; position < characters; position += 2) {
        const std::size_t firstLength = CodePoints::StepLength(text, at);
        // The even character count guarantees that a second character exists here.
        const std::size_t secondLength = CodePoints::StepLength(text, at + firstLength);
        // A multi-byte character is refused by its length, without looking up its first byte.
        const int from = firstLength == 1 ? LayoutCodec::CharToColor(text[at]) : -1;
        const int to = secondLength == 1 ? LayoutCodec::CharToColor(text[at + firstLength]) : -1;
        if (from < 0 || to < 0) {
            // Names the start of the pair, not the bad symbol: "021é" reports position 2 although
            // é is character 3.
            error = Text::Format("Solution has an unknown container symbol at position {0}.", position);
            return false;
        }
        moves.emplace_back(from, to);
        at += firstLength + secondLength;
    }
    return true;
}

}  // namespace Brimwell::Puzzle
