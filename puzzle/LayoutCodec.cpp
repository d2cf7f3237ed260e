/*
 * Converts layouts to compact text and back. Writing walks the containers in index order and emits
 * one symbol per unit; reading trims and splits the text, maps symbols to colours and hands the
 * result to the layout constructor, which has the last word on whether the contents fit the
 * capacity. The raising parser is a thin wrapper over the non-raising one, so both accept the same
 * texts and give the same messages.
 */
#include "puzzle/LayoutCodec.h"

#include <cstddef>
#include <vector>

#include "core/Errors.h"
#include "core/Text.h"
#include "puzzle/CodePoints.h"

namespace Brimwell::Puzzle {

std::string LayoutCodec::Format(const PuzzleLayout& layout) {
    std::string text;
    const int count = layout.ContainerCount();
    // An upper bound of one separator and a full stack per container: 4 containers of capacity 4
    // reserve 20 characters, while the longest text needs 19.
    text.reserve(static_cast<std::size_t>(count + count * layout.Capacity()));
    for (int c = 0; c < count; ++c) {
        if (c > 0) text.push_back(ContainerSeparator);
        const int fill = layout.GetFill(c);
        for (int slot = 0; slot < fill; ++slot) text.push_back(ColorToChar(layout.GetUnit(c, slot)));
    }
    return text;
}

PuzzleLayout LayoutCodec::Parse(std::string_view text, int capacity) {
    std::optional<PuzzleLayout> layout;
    std::string error;
    if (!TryParse(text, capacity, layout, error)) throw FormatError(error);
    return std::move(*layout);
}

bool LayoutCodec::TryParse(std::string_view text, int capacity, std::optional<PuzzleLayout>& layout,
                           std::string& error) {
    layout.reset();
    error.clear();
    if (Text::IsNullOrWhiteSpace(text)) {
        error = "Layout text is empty.";
        return false;
    }
    const std::string_view body = Text::TrimAscii(text);
    std::vector<std::vector<int>> contents;
    std::size_t start = 0;
    // Empty pieces count as empty containers, so "0011,1100,," gives four: after the last comma
    // `start` equals the text size, which substr still accepts, and one more empty piece is added
    // before the loop ends.
    while (true) {
        const std::size_t end = body.find(ContainerSeparator, start);
        const std::size_t length = end == std::string_view::npos ? std::string_view::npos : end - start;
        const std::string_view piece = Text::TrimAscii(body.substr(start, length));
        std::vector<int>& units = contents.emplace_back();
        // Every symbol is a single ASCII byte, so a multi-byte character fails at its first byte
        // and is quoted whole.
        for (std::size_t at = 0; at < piece.size(); at += CodePoints::StepLength(piece, at)) {
            const int color = CharToColor(piece[at]);
            if (color < 0) {
                error = Text::Format("Container {0} has an unknown color symbol '{1}'.", contents.size() - 1,
                                     CodePoints::Quote(piece, at));
                return false;
            }
            units.push_back(color);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // An emplace that throws leaves the optional empty, which keeps the promise of no layout on
    // failure.
    try {
        layout.emplace(capacity, contents);
    } catch (const ArgumentError& e) {
        error = e.what();
        return false;
    }
    return true;
}

char LayoutCodec::ColorToChar(int color) {
    if (color < 0 || color >= static_cast<int>(Alphabet.size())) throw ArgumentOutOfRangeError("color");
    return Alphabet[static_cast<std::size_t>(color)];
}

int LayoutCodec::CharToColor(char c) noexcept {
    // ASCII only: a locale or Unicode upper-casing would let letters such as U+0131 pass as symbols.
    const std::size_t at = Alphabet.find(Text::AsciiUpper(c));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace Brimwell::Puzzle
