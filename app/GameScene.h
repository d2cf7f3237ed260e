#pragma once
// What every run of the game shares, the program's and the in-process drivers' alike: where the assets
// are read from, and the game's scene built from its description with every game component type
// registered. A test that boots the game this way runs exactly the scene a player runs.
#include "engine/app/App.h"

#include <string>

namespace Brimwell::Program {

// Roots the asset door at `assetsDir`; when it is empty, at $BRIMWELL_ASSETS, else at the build's
// assets. Call before the app opens (the app re-roots its reader at the door's root).
void ChooseAssets(const std::string& assetsDir);

// The build's assets folder, compiled in: the source tree's assets with the texel sheets of the art
// beside their pictures (the source tree's own folder where the build lays out none).
const char* DefaultAssets();

// Starts loading, on worker threads, what the game's scene names (configuration, stages, sounds, the
// art's textures), for LoadGameScene to take. Call after ChooseAssets; the app may open meanwhile.
void PreloadGameScene();

// Builds the game's scene in the opened app. False, with `error` set to the reason and the scene left as
// it was, when the description cannot be read or built.
bool LoadGameScene(Engine::App& app, std::string& error);

}  // namespace Brimwell::Program
