/*
 * Decides whether SDL's current video driver leaves the program without a visible window, and
 * words the reason. The overload without arguments gathers the driver and the hint from SDL and
 * passes them to the other, which answers empty unless the driver is windowless and missing from
 * the requested list.
 */
#include "engine/app/WindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Brimwell::Engine {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, and a plain char
               // can be negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool Requested(std::string_view driver, std::string_view list) {
    while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        if (SameName(list.substr(0, comma), driver)) return true;
        // With "dummy,offscreen", comma is 5 and six characters go; then comma is 9, the list's
        // length, and the clamp removes just those nine, ending the loop.
        list.remove_prefix(std::min(list.size(), comma + 1));
    }
    return false;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string(name) + " unset" : std::string(name) + "=\"" + value + "\"";
}

}  // namespace

bool IsWindowlessVideoDriver(std::string_view driver) {
    for (const std::string_view windowless : {"offscreen", "dummy", "evdev"}) {
        if (SameName(driver, windowless)) return true;
    }
    return false;
}

std::string NoDisplayProblem(std::string_view driver, const char* requested) {
    if (!IsWindowlessVideoDriver(driver)) return {};
    if (requested != nullptr && Requested(driver, requested)) return {};
    return "No display: no window system could be reached (" + Variable("DISPLAY") + ", " + Variable("WAYLAND_DISPLAY") +
           "), and SDL fell back to its window-less \"" + std::string(driver) + "\" video driver.";
}

std::string NoDisplayProblem() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return NoDisplayProblem(driver == nullptr ? "" : driver, SDL_GetHint(SDL_HINT_VIDEODRIVER));
}

}  // namespace Brimwell::Engine
