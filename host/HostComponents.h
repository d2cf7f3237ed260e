#pragma once
// Registers the host's own scene components (GameBootstrap) and the loaders of its two assets.
//
// GameBootstrap's fields: "config" and "stages" name assets under the assets root (both preload on
// worker threads); "targetFrameRate" is a whole number. An asset that is missing or does not parse is
// logged as an error and leaves its reference empty, so the host refuses to start as it does for a
// missing one. The tap and back-key
// inputs register through RegisterInputComponents (host/input).
#include "host/ComponentRegistry.h"
#include "host/GameConfigAsset.h"
#include "host/StageDatabase.h"

#include <memory>
#include <string_view>

namespace Brimwell::Runtime {

void RegisterHostComponents(ComponentRegistry& registry);

// The configuration asset of that name; warnings of its reader are logged ("[Config] ..."). Null, with
// the reason logged as an error, when it cannot be read or does not parse.
std::shared_ptr<const GameConfigAsset> LoadConfigAsset(std::string_view name);
// The stage database of that name; null, with the reason logged as an error, when it cannot be read,
// does not parse or has no stage 1 with a board to play.
std::shared_ptr<const StageDatabase> LoadStageDatabase(std::string_view name);
// Start reading and parsing that asset on a worker thread; the Load above then takes the result (and
// logs what it found), or loads it itself when nothing was started under the asset door's root.
void PreloadConfigAsset(std::string_view name);
void PreloadStageDatabase(std::string_view name);

}  // namespace Brimwell::Runtime
