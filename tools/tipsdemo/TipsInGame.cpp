// Photographs the mechanic tips and the first-stage hand in the whole game: the real scene, assets and
// stage database booted in-process. A new player starts stage 1 (the hand over the first source, then,
// with the source tapped, over the destination); then, for each mechanic, the first stage of the
// database that has it is started for a player who has seen every other tip, so that its tip shows.
//
//   tipsgame [--out-dir DIR] [--notched]
//
// --notched runs on a 1080 x 2400 screen with a 100 px notch; the default is 1080 x 1920.
#include "tests/app/GameSceneDriver.h"

#include "game/GameServices.h"
#include "game/progression/ProgressionService.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/StageDefinition.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <string>

using namespace Brimwell;
using Flags = Puzzle::StageRuleFlags;

namespace {

bool Shoot(Testing::GameSceneDriver& game, const std::string& path) {
    if (!game.Screenshot(path)) {
        std::cerr << "tipsgame: could not write " << path << "\n";
        return false;
    }
    std::cout << "tipsgame: wrote " << path << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = "tips-in-game";
    bool notched = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out-dir" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--notched") {
            notched = true;
        } else {
            std::cerr << "usage: tipsgame [--out-dir DIR] [--notched]\n";
            return 2;
        }
    }
    std::filesystem::create_directories(outDir);
    Testing::GameSceneDriver game(notched ? Testing::GameSceneOptions::NotchedPhone() : Testing::GameSceneOptions::Phone());
    if (!game.Booted()) {
        std::cerr << "tipsgame: the game did not boot: " << game.BootError() << "\n";
        return 1;
    }
    auto services = game.Services();
    game.Seconds(2);

    // A new player on stage 1.
    if (!services->Flow().StartStage(1, false)) {
        std::cerr << "tipsgame: stage 1 did not start\n";
        return 1;
    }
    game.Seconds(1);
    if (!Shoot(game, outDir + "/game-hand-source.png")) return 1;
    const Puzzle::Move first = services->Flow().Session()->NextStoredSolutionMove();
    game.TapBottle(first.From);
    game.Seconds(1);
    if (!Shoot(game, outDir + "/game-hand-destination.png")) return 1;
    services->Flow().ExitStage(Core::GameState::Home);
    game.Seconds(1);

    const std::array<std::pair<Flags, const char*>, 9> mechanics{{{Flags::HiddenLayers, "hidden"},
                                                                  {Flags::FrozenBottles, "frozen"},
                                                                  {Flags::LockedBottles, "locked"},
                                                                  {Flags::MoveLimit, "limit"},
                                                                  {Flags::ColorCaps, "capped"},
                                                                  {Flags::NarrowNecks, "necks"},
                                                                  {Flags::Stones, "stones"},
                                                                  {Flags::Bombs, "bombs"},
                                                                  {Flags::Tight, "tight"}}};
    const auto& stages = services->Progression().Stages();
    for (const auto& [mechanic, name] : mechanics) {
        int found = 0;
        for (int id = 1; id <= stages.Count() && found == 0; ++id) {
            const auto stage = stages.Get(id);
            if (stage && Puzzle::HasFlag(stage->GetRules()->Flags(), mechanic)) found = id;
        }
        if (found == 0) {
            std::cerr << "tipsgame: no stage has " << name << "\n";
            continue;
        }
        auto& data = services->Store().Data();
        data.seenMechanics = 511 & ~static_cast<int>(mechanic);
        data.highestUnlockedStage = std::max(data.highestUnlockedStage, found);
        if (!services->Flow().StartStage(found, false)) {
            std::cerr << "tipsgame: stage " << found << " did not start\n";
            return 1;
        }
        game.Seconds(1);
        std::cout << "tipsgame: stage " << found << " for " << name << "\n";
        if (!Shoot(game, outDir + "/game-tip-" + name + ".png")) return 1;
        services->Flow().ExitStage(Core::GameState::Home);
        game.Seconds(0.5);
    }
    std::cout << "tipsgame: " << game.Errors() << " errors and " << game.Warnings() << " warnings logged\n";
    return 0;
}
