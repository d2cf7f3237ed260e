/*
 * Guards JSON parsing with a single scan that counts open brackets outside strings, and shortens
 * long text for messages. Neither function parses or checks the JSON itself.
 */
#include "engine/assets/JsonNesting.h"

namespace Brimwell::Engine {

std::string JsonNestingProblem(std::string_view source, std::string_view text, int maxDepth)
{
    int depth = 0;
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // An unterminated string runs to the end; the parser refuses it.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Skips the escaped character too, so in "a\"b" the middle quote does not end the
                // string.
                if (text[i] == '\\') ++i;
            }
        } else if (c == '[' || c == '{') {
            // With a limit of 64, the 65th open bracket is refused; in a line of nothing but '['
            // that is i = 64, reported as column 65.
            if (++depth > maxDepth) {
                return std::string(source) + ": the text is nested deeper than " + std::to_string(maxDepth) +
                       " levels (line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1) + ").";
            }
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {};
}

std::string JsonExcerpt(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) return std::string(text);
    // If a two-byte character fills bytes 99 and 100 and the limit is 100, cut moves back to 99
    // and the whole character is left out.
    std::size_t cut = limit;
    // Back off continuation bytes so the excerpt stays valid UTF-8.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace Brimwell::Engine
