#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace Brimwell::Engine {

namespace {

struct LibraryState {
    std::string root;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> loaded;
};

LibraryState& Clips() {
    static LibraryState state;
    return state;
}

bool IsPlainName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
               ch == '-' || ch == '.';
    });
}

}  // namespace

void ClipLibrary::SetRoot(const std::string& folder) {
    Clips().root = folder;
    Clips().loaded.clear();
}

std::string ClipLibrary::Root() {
    if (!Clips().root.empty()) return Clips().root;
    if (const char* env = std::getenv("BRIMWELL_SOUNDS"); env != nullptr && *env != '\0') return env;
    return "assets/sounds";
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(const std::string& name, std::string& error) {
    LibraryState& state = Clips();
    if (const auto it = state.loaded.find(name); it != state.loaded.end()) return it->second;
    if (!IsPlainName(name)) {
        error = "\"" + name + "\" is not a plain file name";
        return nullptr;
    }
    auto clip = AudioClip::FromWavFile(Root() + "/" + name, error);
    if (clip) state.loaded.emplace(name, clip);
    return clip;
}

void ClipLibrary::Clear() { Clips().loaded.clear(); }

}  // namespace Brimwell::Engine
