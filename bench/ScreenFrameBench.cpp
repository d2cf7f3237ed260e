// The frame CPU of every screen state of the real game at 1080 x 1920, headless: each state is reached
// from a fresh start the way the gallery reaches it (the player's taps and back key), in a process of
// its own, then the main thread's CPU time of each frame is measured (scene passes, canvas rebuilds,
// draw submission; the GPU's work is finished between frames and not counted). Prints one line per
// state; asserts nothing.
//
//   ScreenFrameBench [frames] [state]...      (SDL_VIDEODRIVER=offscreen for no display)
#include "tests/app/GameSceneDriver.h"
#include "tests/app/ScreenTour.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace Brimwell::Testing;

namespace {

int MeasureOne(const TourStop& stop, int frames)
{
    GameSceneOptions options;
    if (stop.prepare) stop.prepare(options);
    GameSceneDriver game(options);
    if (!game.Booted()) {
        std::fprintf(stderr, "ScreenFrameBench: %s\n", game.BootError().c_str());
        return 1;
    }
    const bool reached = stop.reach(game);
    // The state as it stands: what keeps moving in it (pulses, the intro, a pour) is part of it.
    std::vector<double> cpu;
    for (int i = 0; i < frames; ++i) cpu.push_back(game.TimedFrame());
    std::sort(cpu.begin(), cpu.end());
    std::printf("  %-24s %7.3f %7.3f %7.3f%s\n", stop.name.c_str(), cpu[cpu.size() / 2], cpu[cpu.size() * 95 / 100], cpu.back(),
                reached ? "" : "  (state not reached)");
    std::fflush(stdout);
    return reached ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<TourStop> tour = ScreenTour();
    if (argc == 4 && std::string(argv[1]) == "--one") {
        for (const TourStop& stop : tour)
            if (stop.name == argv[3]) return MeasureOne(stop, std::max(10, std::atoi(argv[2])));
        return 2;
    }
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 240;
    std::set<std::string> only;
    for (int i = 2; i < argc; ++i) only.insert(argv[i]);
    std::printf("frame CPU per screen state, 1080 x 1920 headless, %d frames each (median / p95 / max, ms)\n", frames);
    std::fflush(stdout);
    int failures = 0;
    const std::string count = std::to_string(frames);
    for (const TourStop& stop : tour) {
        if (!only.empty() && !only.count(stop.name)) continue;
        // Each state on a fresh process: nothing cached from the one before.
        const pid_t pid = ::fork();
        if (pid == 0) {
            const char* args[] = {"/proc/self/exe", "--one", count.c_str(), stop.name.c_str(), nullptr};
            ::execv("/proc/self/exe", const_cast<char* const*>(args));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        failures += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
