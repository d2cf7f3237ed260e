/*
 * Checks a name part by part before joining it to the root and opening the file. `text` is
 * assigned only on success and `error` only on failure, so the other keeps its old content.
 */
#include "host/AssetText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Brimwell::Runtime {

namespace {

bool IsValidName(std::string_view name)
{
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    // With `<=`, a name ending in '/' gets one more round, whose empty part refuses it: "config/"
    // fails like "config//a".
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos ||
            part.find('\0') != std::string_view::npos) {
            return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

std::string AssetText::Root()
{
    const char* root = std::getenv("BRIMWELL_ASSETS");
    // An empty variable counts as unset.
    return root != nullptr && root[0] != '\0' ? root : "assets";
}

bool AssetText::Read(std::string_view name, std::string& text, std::string& error)
{
    if (!IsValidName(name)) {
        error = "The asset name '" + std::string(name) + "' is not a plain relative name.";
        return false;
    }
    const std::string path = Root() + "/" + std::string(name);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "The asset '" + std::string(name) + "' cannot be read from '" + Root() + "': " + std::strerror(errno) + ".";
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    // An empty file sets a fail flag on `contents`, not on `file`, so it is read successfully as
    // an empty text.
    if (file.bad()) {
        error = "The asset '" + std::string(name) + "' cannot be read from '" + Root() + "'.";
        return false;
    }
    text = contents.str();
    return true;
}

}  // namespace Brimwell::Runtime
