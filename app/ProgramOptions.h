#pragma once
// The game program's command line:
//   brimwell [--data-dir DIR] [--assets DIR] [--headless FRAMES | --frames FRAMES] [--screenshot PATH]
//            [--startup-times] [--trace-screens]
// --headless runs that many fixed-step frames on an offscreen surface of 1080 x 1920 and exits;
// --frames runs that many frames in the window and exits; --screenshot writes the last frame of such a
// run (it needs one of the two); --startup-times prints how long the start-up took to the first
// presented frame; --trace-screens prints a line as each screen or popup opens and closes (what a
// script driving the window waits for before it taps). Without a frame count the window runs until it is closed or the process is told
// to stop.
#include <cstdint>
#include <optional>
#include <string>

namespace Brimwell::Program {

struct ProgramOptions {
    std::string dataDir;     // empty: the platform's folder
    std::string assetsDir;   // empty: $BRIMWELL_ASSETS, else the game's own assets
    bool headless = false;
    std::int64_t frames = -1;  // -1: until a quit is asked for
    std::string screenshot;
    bool startupTimes = false;
    bool traceScreens = false;
    bool help = false;
};

extern const char* const Usage;

// The options, or nullopt with `error` set to what is wrong (the usage follows it when printed).
std::optional<ProgramOptions> ParseProgramOptions(int argc, const char* const* argv, std::string& error);

}  // namespace Brimwell::Program
