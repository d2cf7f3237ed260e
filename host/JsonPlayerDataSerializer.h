#pragma once
// The player record as the JSON payload of the save file: compact, keys in the record's declaration
// order, 64-bit integers exact, enumerations as numbers, no record as null.
//
// Reading is strict about what it accepts, because a copy it refuses makes the save service fall back
// to the temporary or backup file instead of loading nonsense: text longer than 16 MiB, nesting
// deeper than 64, invalid UTF-8, a top level that is not an object, a field of the wrong type, an
// integer outside its field's range or a non-finite number all throw FormatError. Missing and null
// fields keep their defaults; unknown keys are ignored.
#include "game/save/IPlayerDataSerializer.h"

#include <cstddef>

namespace Brimwell::Runtime {

class JsonPlayerDataSerializer final : public Save::IPlayerDataSerializer {
public:
    static constexpr std::size_t MaxTextBytes = 16u * 1024u * 1024u;
    static constexpr int MaxDepth = 64;

    // Non-finite doubles are written as 0 and invalid UTF-8 in texts as U+FFFD, so the writer never
    // produces a payload that the reader would refuse.
    std::string Serialize(const Save::PlayerData& data) const override;
    std::optional<Save::PlayerData> Deserialize(std::string_view text) const override;
};

} // namespace Brimwell::Runtime
