#pragma once
// Whether the video driver SDL started can show a window. With no reachable window system (DISPLAY
// naming no server, no Wayland compositor) SDL falls back to a driver that draws into memory, and a
// program that wanted a window would run unseen. Such a driver is only right when the caller asked for
// it by name in SDL_VIDEODRIVER (tests and scripts that draw offscreen on purpose).
//
// Main thread, after SDL's video subsystem has started.
#include <string>
#include <string_view>

namespace Brimwell::Engine {

// True for the drivers that show nothing on a screen ("offscreen", "dummy", "evdev").
bool IsWindowlessVideoDriver(std::string_view driver);

// Empty when the running driver shows windows or was asked for in `requested` (the SDL_VIDEODRIVER
// value: one name or a comma-separated list; null when unset). Otherwise why there is no display:
// «No display: no window system could be reached (DISPLAY=":99"), and SDL fell back to its window-less
// "offscreen" video driver.»
std::string NoDisplayProblem(std::string_view driver, const char* requested);
// The same for the driver running now and the SDL_VIDEODRIVER hint or environment variable.
std::string NoDisplayProblem();

}  // namespace Brimwell::Engine
