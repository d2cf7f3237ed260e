/*
 * Writes a player record as a short text and reads it back, so tests can store and compare saves
 * by hand. Coins are the one field that survives; the others come back at their defaults.
 */
#pragma once
// A stand-in for the JSON serializer: the record travels as "coins=<n>", enough to tell records apart.
#include "core/Errors.h"
#include "game/save/IPlayerDataSerializer.h"

#include <string>

namespace Brimwell::Save::Testing {

class TestSerializer final : public IPlayerDataSerializer {
public:
    std::string Serialize(const PlayerData& data) const override { return "coins=" + std::to_string(data.coins); }

    std::optional<PlayerData> Deserialize(std::string_view text) const override
    {
        // Blank text means there is no record, which is a different answer from malformed text.
        if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            return std::nullopt;
        }
        // Only digits may follow the six-character prefix, so "coins=" and "coins=-5" both throw.
        if (!text.starts_with("coins=") || text.size() == 6 ||
            text.substr(6).find_first_not_of("0123456789") != std::string_view::npos) {
            throw FormatError("Not a test record.");
        }
        PlayerData data;
        data.coins = std::stoll(std::string(text.substr(6)));
        return data;
    }
};

inline PlayerData WithCoins(std::int64_t coins)
{
    PlayerData data;
    data.coins = coins;
    return data;
}

} // namespace Brimwell::Save::Testing
