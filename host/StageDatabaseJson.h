#pragma once
// The stored form of the stage database: one JSON object with the five fields of the asset
// (planName, generatedAtUtc, planSeed, validationSummary, stages), each stage an object with the stage
// record's keys in field order and `modifiers` and `metrics` nested. Written by the content tool, read
// once by the host at start-up.
//
// Reading is strict about what is there and forgiving about what is not: a key of the wrong type or out
// of its range is an error naming the stage and the field; a missing key keeps the record's default,
// except a stage's `id`, without which the record could not be found or named. A null `modifiers` or
// `metrics` is stored as missing. Unknown keys are ignored. A `containerCount` must lie in 1..24 and
// equal the layout's count, since the board and the rules are sized by it (a record with neither has
// no board, and 0); likewise a `capacity` must lie in 2..8, or be 0 on a record without a board. Text
// that is not JSON (a number too large for a double included) is an error naming the stage it is in,
// text nested deeper than 64 levels one naming its line and column; a quoted byte of the text has its
// control characters escaped.
#include "host/StageDatabase.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Brimwell::Runtime {

class StageDatabaseJson {
public:
    StageDatabaseJson() = delete;

    // Larger files are refused unread; the real asset is a few megabytes.
    static constexpr std::uintmax_t MaxFileBytes = 64u * 1024u * 1024u;

    // The stored text: two-space indentation, keys in field order, floats written with the fewest
    // digits that read back to the same 32-bit value. The same database always gives the same text.
    static std::string Write(const StageDatabase& database);

    // Raises FormatError: «Stage database: stages[4] (id 5): 'modifiers.bombs' must be a text.»
    static StageDatabase Read(std::string_view text);
    // False with the error text (the FormatError's message), never raises for bad content.
    static bool TryRead(std::string_view text, StageDatabase& database, std::string& error);

    // Reads a file: FormatError for bad content or a file that cannot be read, naming the path.
    static StageDatabase Load(const std::filesystem::path& path);
    // Writes Write(database) to `path` through a temporary file renamed over it, so a failed write never
    // leaves a half-written asset; raises InvalidOperationError naming the path on failure.
    static void Save(const StageDatabase& database, const std::filesystem::path& path);
};

}  // namespace Brimwell::Runtime
