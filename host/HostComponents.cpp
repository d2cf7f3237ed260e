/*
 * Connects GameBootstrap's scene fields to its two assets. A preload runs ReadConfig or ReadStages
 * on a worker and keeps the Loaded result under a key of root and name; the matching Load takes
 * it, or runs the same reader on the spot, then logs what was found and returns the asset. The
 * readers log nothing themselves, so a failure during a preload surfaces only when the asset is
 * loaded.
 */
#include "host/HostComponents.h"

#include "engine/assets/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/core/Preloads.h"
#include "engine/core/StartupTimes.h"
#include "host/GameBootstrap.h"
#include "host/GameConfigJson.h"
#include "host/StageDatabaseJson.h"

#include <exception>
#include <string>
#include <vector>

namespace Brimwell::Runtime {

namespace {

// What a load finds, errors included, so a worker can do the loading and the main thread the logging.
template <typename T>
struct Loaded {
    // Null when the load failed, and then error holds the reason.
    std::shared_ptr<const T> asset;
    std::vector<std::string> warnings;
    std::string error;
};

// Preloads are keyed by the root they read from as well: a load under another root is another load.
std::string Key(const Engine::IAssetReader& assets, std::string_view name)
{
    // The line break keeps the two parts apart: without it root "a" with name "bc" and root "ab"
    // with name "c" would share a key.
    return assets.Root() + "\n" + std::string(name);
}

Loaded<GameConfigAsset> ReadConfig(const Engine::IAssetReader& assets, const std::string& name)
{
    Engine::StartupTimes::Timer timer("configuration");
    Loaded<GameConfigAsset> loaded;
    try {
        const std::string text = assets.ReadText(name);
        loaded.asset = std::make_shared<const GameConfigAsset>(GameConfigJson::Read(text, loaded.warnings));
    } catch (const std::exception& failure) {
        loaded.error = name + ": " + failure.what();
    }
    return loaded;
}

Loaded<StageDatabase> ReadStages(const Engine::IAssetReader& assets, const std::string& name)
{
    Engine::StartupTimes::Timer timer("stages");
    Loaded<StageDatabase> loaded;
    std::string text;
    try {
        text = assets.ReadText(name);
    } catch (const Engine::AssetError& failure) {
        loaded.error = failure.what();
        return loaded;
    }
    auto database = std::make_shared<StageDatabase>();
    if (!StageDatabaseJson::TryRead(text, *database, loaded.error)) {
        loaded.error = name + ": " + loaded.error;
        return loaded;
    }
    // The game opens on stage 1; a database without it would start to a Play button that does nothing.
    const StageDatabase::StagePointer first = database->Get(1);
    std::string unplayable;
    if (database->Count() == 0) {
        unplayable = "the stage list is empty";
    } else if (!first) {
        unplayable = "there is no stage 1";
    } else {
        // The layout itself is discarded; the call is made because an exception from it means the
        // board cannot be played, which becomes a load error here.
        try {
            (void)first->GetLayout();
        } catch (const std::exception& failure) {
            unplayable = "stage 1 has no board that can be played: " + std::string(failure.what());
        }
    }
    if (!unplayable.empty()) {
        loaded.error = name + ": " + unplayable + ", so there is nothing to play.";
        return loaded;
    }
    // Set only after the checks above, so a non-null asset has a stage 1 whose layout could be
    // built.
    loaded.asset = std::move(database);
    return loaded;
}

Engine::Preloads<Loaded<GameConfigAsset>>& ConfigPreloads()
{
    // Never deleted, so no destructor runs at process exit, when a worker might still be using it.
    static auto* const preloads = new Engine::Preloads<Loaded<GameConfigAsset>>();
    return *preloads;
}

Engine::Preloads<Loaded<StageDatabase>>& StagePreloads()
{
    static auto* const preloads = new Engine::Preloads<Loaded<StageDatabase>>();
    return *preloads;
}

}  // namespace

void RegisterHostComponents(ComponentRegistry& registry)
{
    registry.Register<GameBootstrap>("GameBootstrap")
        .Field("config", [](GameBootstrap& host, const SceneField& value) {
            const std::string name = value.AssetName();
            // An empty name clears the reference without an error line; only a named asset that
            // fails to load is logged.
            host.config = name.empty() ? nullptr : LoadConfigAsset(name);
        })
        .Preload([](const std::string& name) { PreloadConfigAsset(name); })
        .Field("stages", [](GameBootstrap& host, const SceneField& value) {
            const std::string name = value.AssetName();
            host.stages = name.empty() ? nullptr : LoadStageDatabase(name);
        })
        .Preload([](const std::string& name) { PreloadStageDatabase(name); })
        .Field("targetFrameRate", [](GameBootstrap& host, const SceneField& value) { host.targetFrameRate = value.Int32(); });
}

void PreloadConfigAsset(std::string_view name)
{
    const std::shared_ptr<const Engine::IAssetReader> assets = Engine::Assets::Shared();
    // The task holds its own share of the reader and a copy of the name, since the string_view may
    // no longer be valid when the worker runs.
    ConfigPreloads().Start(Key(*assets, name), [assets, name = std::string(name)] { return ReadConfig(*assets, name); });
}

void PreloadStageDatabase(std::string_view name)
{
    const std::shared_ptr<const Engine::IAssetReader> assets = Engine::Assets::Shared();
    StagePreloads().Start(Key(*assets, name), [assets, name = std::string(name)] { return ReadStages(*assets, name); });
}

std::shared_ptr<const GameConfigAsset> LoadConfigAsset(std::string_view name)
{
    const Engine::IAssetReader& assets = Engine::Assets::Reader();
    std::optional<Loaded<GameConfigAsset>> loaded = ConfigPreloads().Take(Key(assets, name));
    // Nothing was preloaded under this key, for example because the root changed since the
    // preload, so the load runs on the calling thread. A failed preload does come back from Take,
    // with its error, and is not retried.
    if (!loaded) loaded = ReadConfig(assets, std::string(name));
    for (const std::string& warning : loaded->warnings) Engine::Log::Warning("[Config] " + warning);
    if (!loaded->error.empty()) Engine::Log::Error("[Config] " + loaded->error);
    return loaded->asset;
}

std::shared_ptr<const StageDatabase> LoadStageDatabase(std::string_view name)
{
    const Engine::IAssetReader& assets = Engine::Assets::Reader();
    std::optional<Loaded<StageDatabase>> loaded = StagePreloads().Take(Key(assets, name));
    if (!loaded) loaded = ReadStages(assets, std::string(name));
    // ReadStages gathers no warnings, so the error is all there is to log.
    if (!loaded->error.empty()) Engine::Log::Error("[Stages] " + loaded->error);
    return loaded->asset;
}

}  // namespace Brimwell::Runtime
