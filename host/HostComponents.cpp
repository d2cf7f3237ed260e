#include "host/HostComponents.h"

#include "engine/core/Log.h"
#include "engine/assets/AssetReader.h"
#include "host/GameBootstrap.h"
#include "host/GameConfigJson.h"
#include "host/StageDatabaseJson.h"

#include <exception>
#include <string>
#include <vector>

namespace Brimwell::Runtime {

void RegisterHostComponents(ComponentRegistry& registry)
{
    registry.Register<GameBootstrap>("GameBootstrap")
        .Field("config", [](GameBootstrap& host, const SceneField& value) {
            const std::string name = value.AssetName();
            host.config = name.empty() ? nullptr : LoadConfigAsset(name);
        })
        .Field("stages", [](GameBootstrap& host, const SceneField& value) {
            const std::string name = value.AssetName();
            host.stages = name.empty() ? nullptr : LoadStageDatabase(name);
        })
        .Field("targetFrameRate", [](GameBootstrap& host, const SceneField& value) { host.targetFrameRate = value.Int32(); });
}

std::shared_ptr<const GameConfigAsset> LoadConfigAsset(std::string_view name)
{
    try {
        const std::string text = Engine::Assets::ReadText(name);
        std::vector<std::string> warnings;
        auto asset = std::make_shared<const GameConfigAsset>(GameConfigJson::Read(text, warnings));
        for (const std::string& warning : warnings) Engine::Log::Warning("[Config] " + warning);
        return asset;
    } catch (const std::exception& failure) {
        Engine::Log::Error("[Config] " + std::string(name) + ": " + failure.what());
        return nullptr;
    }
}

std::shared_ptr<const StageDatabase> LoadStageDatabase(std::string_view name)
{
    std::string text;
    try {
        text = Engine::Assets::ReadText(name);
    } catch (const Engine::AssetError& failure) {
        Engine::Log::Error(std::string("[Stages] ") + failure.what());
        return nullptr;
    }
    std::string error;
    auto database = std::make_shared<StageDatabase>();
    if (!StageDatabaseJson::TryRead(text, *database, error)) {
        Engine::Log::Error("[Stages] " + std::string(name) + ": " + error);
        return nullptr;
    }
    // The game opens on stage 1; a database without it would start to a Play button that does nothing.
    const StageDatabase::StagePointer first = database->Get(1);
    std::string unplayable;
    if (database->Count() == 0) {
        unplayable = "the stage list is empty";
    } else if (!first) {
        unplayable = "there is no stage 1";
    } else {
        try {
            (void)first->GetLayout();
        } catch (const std::exception& failure) {
            unplayable = "stage 1 has no board that can be played: " + std::string(failure.what());
        }
    }
    if (!unplayable.empty()) {
        Engine::Log::Error("[Stages] " + std::string(name) + ": " + unplayable + ", so there is nothing to play.");
        return nullptr;
    }
    return database;
}

}  // namespace Brimwell::Runtime
