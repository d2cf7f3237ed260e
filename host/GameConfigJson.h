#pragma once
// The stored form of the configuration asset: {"config": {...}, "simulateServicesInDevelopment": true},
// the configuration under the field names of its records, in field order, with enumerations by name
// ("StagesCompleted", "Coins", "FrozenBottles, Bombs").
//
// Reading starts from the built-in configuration and overlays what the text holds, so whoever tunes
// the game writes only what differs:
//  - a missing or null record or value keeps its default; a list given (even empty) replaces the
//    built-in list, each entry starting from the record's own defaults;
//  - enumerations are read by name or by number;
//  - a value of the wrong type or out of range keeps its default, and a key that names no field is
//    ignored; each of these is one warning naming its path ("config.economy.startingCoins").
// Only text that is not JSON, nests deeper than 64 levels or whose top level is not an object, is
// refused (FormatError): then there
// is no asset at all, and the host refuses to start as it does for a missing one.
#include "host/GameConfigAsset.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Runtime {

class GameConfigJson {
public:
    GameConfigJson() = delete;

    // Every key of every record: records one key a line, list entries one a line, floats with the
    // fewest digits that read back to the same value. The shipped asset is Write(GameConfigAsset()).
    static std::string Write(const GameConfigAsset& asset);

    // Throws FormatError("Game configuration: ...") for text that cannot be read at all.
    static GameConfigAsset Read(std::string_view text, std::vector<std::string>& warnings);
};

}  // namespace Brimwell::Runtime
