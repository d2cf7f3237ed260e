#include "engine/app/DesktopBounds.h"

#include <SDL.h>

namespace Brimwell::Engine {

bool UsableDesktopArea(DesktopArea& area) {
    // Started and stopped again here, so the app's own start-up later owns the video system alone.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Rect bounds{};
    const bool known = SDL_GetNumVideoDisplays() > 0 && SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 &&
                       bounds.h > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!known) return false;
    area.width = bounds.w;
    area.height = bounds.h;
    return true;
}

}  // namespace Brimwell::Engine
