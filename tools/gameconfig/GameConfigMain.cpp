// gameconfig [file]: writes the built-in configuration, every key of every record, to the shipped
// configuration asset (assets/config/game.json of the source tree unless a file is given), so whoever
// tunes the game sees every value there is to change.
#include "host/GameConfigAsset.h"
#include "host/GameConfigJson.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: gameconfig [file]\n");
        return 2;
    }
    const std::filesystem::path target = argc == 2 ? std::filesystem::path(argv[1])
                                                   : std::filesystem::path(BRIMWELL_SOURCE_DIR) / "assets/config/game.json";
    const std::string text = Brimwell::Runtime::GameConfigJson::Write(Brimwell::Runtime::GameConfigAsset());
    // Written beside the target and renamed over it, so a failed write never leaves half an asset.
    const std::filesystem::path temporary = target.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file) {
            std::fprintf(stderr, "gameconfig: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::fprintf(stderr, "gameconfig: cannot replace %s: %s\n", target.c_str(), error.message().c_str());
        return 1;
    }
    std::printf("wrote %s (%zu bytes)\n", target.c_str(), text.size());
    return 0;
}
