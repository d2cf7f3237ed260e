#pragma once
// The authored asset that carries the game's configuration and the development switch for simulated
// services. Its stored form is GameConfigJson; the scene names it as the host's `config`. A new asset
// and a reset one hold GameConfig::CreateDefault(). Read on the main thread once the game runs.
#include "game/config/GameConfig.h"

namespace Brimwell::Runtime {

class GameConfigAsset {
public:
    GameConfigAsset() : config(Core::GameConfig::CreateDefault()) {}

    const Core::GameConfig& Config() const noexcept { return config; }
    // In a development build, simulated advertisements stand in for a real network.
    bool SimulateServicesInDevelopment() const noexcept { return simulateServicesInDevelopment; }
    // Back to the built-in configuration (the switch keeps its value).
    void Reset() { config = Core::GameConfig::CreateDefault(); }

    // The stored fields; the reader sets them.
    Core::GameConfig config;
    bool simulateServicesInDevelopment = true;
};

}  // namespace Brimwell::Runtime
