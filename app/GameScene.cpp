/*
 * Roots the assets, then preloads and builds the scene from one description. Preloading and
 * loading each fill a registry of their own through the same function, so both know the same
 * component types.
 */
#include "app/GameScene.h"

#include "app/GameComponents.h"
#include "engine/assets/AssetReader.h"
#include "host/ComponentRegistry.h"
#include "host/SceneDescription.h"

#include <cstdlib>
#include <exception>

#ifndef BRIMWELL_DEFAULT_ASSETS
#define BRIMWELL_DEFAULT_ASSETS "assets"
#endif

namespace Brimwell::Program {

const char* DefaultAssets() { return BRIMWELL_DEFAULT_ASSETS; }

void ChooseAssets(const std::string& assetsDir)
{
    // A non-empty $BRIMWELL_ASSETS matches neither branch, and the root is then left untouched
    // here; a variable set to nothing counts as unset.
    if (!assetsDir.empty()) {
        Engine::Assets::SetRoot(assetsDir);
    } else if (const char* env = std::getenv("BRIMWELL_ASSETS"); env == nullptr || *env == '\0') {
        Engine::Assets::SetRoot(BRIMWELL_DEFAULT_ASSETS);
    }
}

void PreloadGameScene()
{
    Runtime::ComponentRegistry registry;
    RegisterGameComponents(registry);
    Runtime::SceneDescription::Preload(Runtime::SceneDescription::GameScene, registry);
}

bool LoadGameScene(Engine::App& app, std::string& error)
{
    Runtime::ComponentRegistry registry;
    RegisterGameComponents(registry);
    bool built = false;
    app.Load([&](Engine::Scene& scene) {
        // Turns an exception from the description into text for the caller. `built` is set last,
        // so a throw leaves it false.
        try {
            Runtime::SceneDescription::Load(scene, Runtime::SceneDescription::GameScene, registry);
            built = true;
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    return built;
}

}  // namespace Brimwell::Program
