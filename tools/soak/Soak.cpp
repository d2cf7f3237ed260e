// The soak run: a bot plays the real game headless, stage after stage, through taps and the back key,
// with detours, and checks the save after every stage; then prints what it saw.
//
//   brimwell_soak [--stages N] [--first ID] [--seed S] [--size W H] [--notch] [--detours P]
//                 [--home-detours P] [--no-finish] [--quiet]
//
// --stages: how many stages to complete (default 1000, every stage of the game from --first on);
// --first: the stage to start at (default 1); --size: the screen (default 1080 x 1920); --notch: a
// 100 px inset at the top; --detours: the chance of a detour before each move (default 0.25, below 1);
// --home-detours: the chance of a visit to a menu on Home before a stage (default 0.5);
// --no-finish: do not wait for the GPU after each frame (the software rasteriser then queues frames).
// Exit status 0 when nothing failed and no error line was logged, 1 otherwise, 2 for a bad command line.
#include "tests/app/GameSceneDriver.h"
#include "tests/app/SoakBot.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace Brimwell::Testing;

namespace {

bool Number(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv)
{
    SoakOptions soak;
    soak.stages = 1000;
    GameSceneOptions game;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        double v = 0, w = 0;
        if (a == "--stages" && i + 1 < argc && Number(argv[i + 1], v) && v >= 1) {
            soak.stages = static_cast<int>(v);
            ++i;
        } else if (a == "--first" && i + 1 < argc && Number(argv[i + 1], v) && v >= 1) {
            soak.firstStage = static_cast<int>(v);
            ++i;
        } else if (a == "--seed" && i + 1 < argc && Number(argv[i + 1], v) && v >= 0) {
            soak.seed = static_cast<std::uint32_t>(v);
            game.seed = soak.seed;
            ++i;
        } else if (a == "--detours" && i + 1 < argc && Number(argv[i + 1], v) && v >= 0 && v < 1) {
            soak.detourChance = v;
            ++i;
        } else if (a == "--home-detours" && i + 1 < argc && Number(argv[i + 1], v) && v >= 0 && v <= 1) {
            soak.homeDetourChance = v;
            ++i;
        } else if (a == "--size" && i + 2 < argc && Number(argv[i + 1], v) && Number(argv[i + 2], w) && v >= 64 && w >= 64) {
            game.width = static_cast<int>(v);
            game.height = static_cast<int>(w);
            i += 2;
        } else if (a == "--notch") {
            game.safeArea = Brimwell::Engine::Rect{0, 0, 0, 0};
        } else if (a == "--no-finish") {
            game.finishEveryFrame = false;
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            std::cerr << "usage: brimwell_soak [--stages N] [--first ID] [--seed S] [--size W H] [--notch] "
                         "[--detours P] [--home-detours P] [--no-finish] [--quiet]\n";
            return 2;
        }
    }
    if (game.safeArea) {
        const float inset = 100.0f * static_cast<float>(game.height) / 2400.0f;
        game.safeArea = Brimwell::Engine::Rect{0, 0, static_cast<float>(game.width), static_cast<float>(game.height) - inset};
    }
    if (!quiet) soak.progress = [](const std::string& line) { std::cout << "soak: " << line << std::endl; };

    const auto began = std::chrono::steady_clock::now();
    GameSceneDriver driver(game);
    if (!driver.Booted()) {
        std::cerr << "brimwell_soak: " << driver.BootError() << "\n";
        return 1;
    }
    SoakBot bot(driver, soak);
    const SoakReport report = bot.Run();
    driver.Quit();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::cout << "soak: " << game.width << " x " << game.height << (game.safeArea ? " with a notch" : "") << ", seed "
              << soak.seed << ", stages " << soak.firstStage << " on, " << seconds << " s\n"
              << report.Summary();
    return report.failures.empty() && report.errorLines == 0 ? 0 : 1;
}
