#pragma once
// The player record to text and back; the host supplies the JSON implementation. Main thread.
#include "game/save/PlayerData.h"

#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Save {

class IPlayerDataSerializer {
public:
    virtual ~IPlayerDataSerializer() = default;

    // Never fails and never writes text that its own Deserialize would refuse.
    virtual std::string Serialize(const PlayerData& data) const = 0;
    // None for an empty or blank text. Throws (any std::exception, with a message fit for the log)
    // when the text is not a well-formed record; callers treat that copy as unreadable.
    virtual std::optional<PlayerData> Deserialize(std::string_view text) const = 0;
};

} // namespace Brimwell::Save
