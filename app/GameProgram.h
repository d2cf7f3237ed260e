#pragma once
// The game program: reads the game's scene description through the component registry and runs it,
// in a portrait window fitted to the desktop (1080 x 1920 at most) or headless on an offscreen
// 1080 x 1920 surface, at the host's target frame rate. Closing the window, SIGINT and SIGTERM end the
// run through the app's quit path, so the host saves before anything is torn down.
//
// Exit status: 0 after an orderly end; 1 when the display cannot open, the scene cannot be built, the
// host could not start the game or the screenshot cannot be written; 2 for a bad command line.
#include "app/ProgramOptions.h"

namespace Brimwell::Program {

// The whole program; argv is handed on to the data folder's own option reader.
int RunGame(int argc, const char* const* argv);

}  // namespace Brimwell::Program
