#pragma once
// The nesting check every reader of a JSON file applies before the JSON library sees the text. The
// library builds nested arrays and objects by recursion, so a few hundred kilobytes of '[' exhaust the
// stack of any build; a file the game ships (configuration, scene, stages, cue table, art catalog) or
// keeps (the save) nests a handful of levels, so anything past MaxJsonDepth is refused unread.
//
// One pass over the bytes: strings are skipped (an escaped quote never ends one), brackets are counted.
// Text that is not JSON at all is left for the parser to refuse. Standard library only; any thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace Brimwell::Engine {

inline constexpr int MaxJsonDepth = 64;

// Empty when `text` nests no deeper than `maxDepth` arrays and objects. Otherwise the problem, naming
// `source` (a file or asset name) and where the limit is passed:
// «config/game.json: the text is nested deeper than 64 levels (line 1, column 70).»
std::string JsonNestingProblem(std::string_view source, std::string_view text, int maxDepth = MaxJsonDepth);

// At most `limit` bytes of `text` for quoting a bad value in a message, cut on a UTF-8 character
// boundary, with "..." and the full length when it was cut, so a huge value never floods the log.
std::string JsonExcerpt(std::string_view text, std::size_t limit = 100);

}  // namespace Brimwell::Engine
