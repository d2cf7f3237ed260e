#pragma once
// The player record as the JSON payload of the save file: compact, keys in the record's declaration
// order, 64-bit integers exact, enumerations as numbers, no record as null.
//
// Reading throws FormatError only for a copy that cannot be read at all, so that the save service
// falls back to the temporary or backup file: text longer than 16 MiB, nesting deeper than 64,
// text that is not JSON (NaN included), invalid UTF-8 and a top level that is not an object. Within
// a readable record, a field that is missing, null, of the wrong type or out of its range (an int32
// field holding 2147483648, 1e20 or 2.5; a double holding 1e400) keeps its default and the rest is
// read. In lists, null texts read as "", null records and entries of the wrong type are dropped.
// Unknown keys are ignored.
#include "engine/assets/JsonNesting.h"
#include "game/save/IPlayerDataSerializer.h"

#include <cstddef>

namespace Brimwell::Runtime {

class JsonPlayerDataSerializer final : public Save::IPlayerDataSerializer {
public:
    static constexpr std::size_t MaxTextBytes = 16u * 1024u * 1024u;
    static constexpr int MaxDepth = Engine::MaxJsonDepth;

    // Non-finite doubles are written as 0 and invalid UTF-8 in texts as U+FFFD, so the writer never
    // produces a payload that the reader would refuse.
    std::string Serialize(const Save::PlayerData& data) const override;
    std::optional<Save::PlayerData> Deserialize(std::string_view text) const override;
};

} // namespace Brimwell::Runtime
