/*
 * Reads assets by opening an SDL stream at the location Locate builds from the root and a name.
 * ReadText and ReadBytes differ only in the container they ask ReadInto to fill; ReadInto takes
 * over the opened stream and closes it both on success and before each AssetError it throws. The
 * object holds nothing but its root, so moving to another root means making another reader.
 * InstallAtCurrentRoot swaps this kind in for a plain file reader at the door.
 */
#include "engine/app/SdlAssetReader.h"

#include <SDL.h>

namespace Brimwell::Engine {

SdlAssetReader::SdlAssetReader(std::string root) : root_(std::move(root)) {}

bool SdlAssetReader::Exists(std::string_view name) const {
    // Locate throws for a refused name, so the check comes first and Exists answers false instead.
    if (!IsValidName(name)) return false;
    SDL_RWops* stream = SDL_RWFromFile(Locate(root_, name).c_str(), "rb");
    if (stream == nullptr) return false;
    SDL_RWclose(stream);
    return true;
}

namespace {

// The whole stream into `contents` (a string or a byte vector), read into place when its size is known.
template <typename Container>
Container ReadInto(SDL_RWops* stream, const std::string& what, std::size_t maxBytes) {
    Container contents;
    // A negative size means SDL cannot tell the length; such a stream skips the sized read and is
    // bounded by the loop below.
    const Sint64 size = SDL_RWsize(stream);
    if (size > 0 && static_cast<std::uint64_t>(size) > maxBytes) {
        SDL_RWclose(stream);
        throw AssetError(what + " is larger than " + std::to_string(maxBytes) + " bytes.");
    }
    if (size > 0) {
        contents.resize(static_cast<std::size_t>(size));
        // Trimming to the bytes delivered lets the size test further down notice a loss: 600 bytes
        // from a 1000-byte stream leave 600, which differs from 1000 unless the loop fetches the
        // rest.
        contents.resize(SDL_RWread(stream, contents.data(), 1, contents.size()));
    }
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t got = SDL_RWread(stream, buffer, 1, sizeof buffer);
        if (got == 0) break;
        if (contents.size() + got > maxBytes) {
            SDL_RWclose(stream);
            throw AssetError(what + " is larger than " + std::to_string(maxBytes) + " bytes.");
        }
        contents.insert(contents.end(), buffer, buffer + got);
    }
    // A short read with a known size means the stream failed part way (a folder, a bad package entry).
    const bool shortRead = size >= 0 && static_cast<std::uint64_t>(size) != contents.size();
    SDL_RWclose(stream);
    if (shortRead) throw AssetError(what + " cannot be read: the stream ended early.");
    return contents;
}

}  // namespace

std::string SdlAssetReader::ReadText(std::string_view name) const {
    const std::string location = Locate(root_, name);
    const std::string what = "The asset '" + std::string(name) + "' in '" + root_ + "'";
    SDL_RWops* stream = SDL_RWFromFile(location.c_str(), "rb");
    if (stream == nullptr) throw AssetError(what + " cannot be read: " + SDL_GetError());
    return ReadInto<std::string>(stream, what, MaxBytes);
}

std::vector<std::uint8_t> SdlAssetReader::ReadBytes(std::string_view name) const {
    const std::string location = Locate(root_, name);
    const std::string what = "The asset '" + std::string(name) + "' in '" + root_ + "'";
    SDL_RWops* stream = SDL_RWFromFile(location.c_str(), "rb");
    if (stream == nullptr) throw AssetError(what + " cannot be read: " + SDL_GetError());
    return ReadInto<std::vector<std::uint8_t>>(stream, what, MaxBytes);
}

std::shared_ptr<IAssetReader> SdlAssetReader::WithRoot(std::string root) const {
    return std::make_shared<SdlAssetReader>(std::move(root));
}

void SdlAssetReader::InstallAtCurrentRoot() {
    const std::shared_ptr<const IAssetReader> current = Assets::Shared();
    // A second call finds an SdlAssetReader, fails the cast and changes nothing.
    if (dynamic_cast<const FileAssetReader*>(current.get()) == nullptr) return;
    Assets::Install(std::make_shared<SdlAssetReader>(current->Root()));
}

}  // namespace Brimwell::Engine
