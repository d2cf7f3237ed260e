/*
 * Turns a file name into a shared decoded clip through one process-wide map guarded by a mutex.
 * Find looks in the map, then checks the name, reads the bytes through Reader, decodes them and
 * stores the result. The lock covers the map and the root but not the reading or decoding, so a
 * slow file does not hold up other callers.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <span>

#include "engine/assets/AssetReader.h"

namespace Brimwell::Engine {

namespace {

struct LibraryState {
    std::mutex mutex;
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
    std::lock_guard lock(Clips().mutex);
    Clips().root = folder;
    // Clips are keyed by name alone, so those of the old folder must go or Find would answer them
    // for the new one.
    Clips().loaded.clear();
}

std::string ClipLibrary::Root() {
    {
        std::lock_guard lock(Clips().mutex);
        if (!Clips().root.empty()) return Clips().root;
    }
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("BRIMWELL_SOUNDS"); env != nullptr && *env != '\0') return env;
    const std::string& assets = Assets::Root();
    return assets.empty() ? "sounds" : assets + "/sounds";
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(const std::string& name, std::string& error) {
    LibraryState& state = Clips();
    {
        std::lock_guard lock(state.mutex);
        if (const auto it = state.loaded.find(name); it != state.loaded.end()) return it->second;
    }
    if (!IsPlainName(name)) {
        error = "\"" + name + "\" is not a plain file name";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    try {
        // Reader calls Root, which takes the same non-recursive mutex, so that mutex must not be
        // held here.
        bytes = Reader()->ReadBytes(name);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    auto clip = AudioClip::FromWavBytes(name, std::as_bytes(std::span(bytes)), error);
    if (!clip) return nullptr;
    // Two threads may have read the same clip at once: both answer the one kept.
    std::lock_guard lock(state.mutex);
    return state.loaded.emplace(name, clip).first->second;
}

std::shared_ptr<IAssetReader> ClipLibrary::Reader() { return Assets::Shared()->WithRoot(Root()); }

bool ClipLibrary::ReadText(const std::string& name, std::string& text, std::string& error) {
    try {
        text = Reader()->ReadText(name);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void ClipLibrary::Clear() {
    std::lock_guard lock(Clips().mutex);
    Clips().loaded.clear();
}

}  // namespace Brimwell::Engine
