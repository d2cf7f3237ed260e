// Rewrites every clip of the game: soundsynth [folder], by default the repository's assets/sounds.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/soundsynth/Clips.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : std::string(BRIMWELL_SOURCE_DIR) + "/assets/sounds";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string error;
    if (!Brimwell::SoundSynth::WriteAllClips(folder, error)) {
        std::fprintf(stderr, "soundsynth: %s\n", error.c_str());
        return 1;
    }
    std::printf("soundsynth: wrote the clips into %s\n", folder.c_str());
    return 0;
}
