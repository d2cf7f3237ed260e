/*
 * Turns SDL's preference path into an owned string without trailing separators and registers that
 * lookup with DataFolder, which supplies the names.
 */
#include "engine/io/sdl/SdlDataFolder.h"

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"

#include <SDL.h>

namespace Brimwell::Engine {

std::string SdlDataFolder::Locate()
{
    const std::string organization(DataFolder::Organization);
    const std::string application(DataFolder::Application);
    char* path = SDL_GetPrefPath(organization.c_str(), application.c_str());
    if (path == nullptr) {
        Log::Warning(std::string("[Engine] No data folder: ") + SDL_GetError());
        return {};
    }
    std::string folder(path);
    SDL_free(path);
    // The size test keeps a bare "/" whole; "/a/b//" becomes "/a/b".
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

void SdlDataFolder::Install() { DataFolder::SetLocator(&SdlDataFolder::Locate); }

}  // namespace Brimwell::Engine
