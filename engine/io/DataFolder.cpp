/*
 * Works out which folder holds the player's data and creates it on request. Path asks the
 * override, then the locator, then the desktop rule, afresh on each call, so a later change to
 * either setting shows in the next answer. ApplyCommandLine feeds the override. Ensure does the
 * disk work through PosixFileSystem and is separate from finding the path.
 */
#include "engine/io/DataFolder.h"

#include "engine/io/PosixFileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Brimwell::Engine {

namespace {

struct FolderState {
    std::string override;
    std::function<std::string()> locator;
};

FolderState& State()
{
    static FolderState state;
    return state;
}

// Stops at one character so the root "/" survives; "/data//" becomes "/data".
std::string WithoutTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

}  // namespace

std::string DataFolder::Path()
{
    const FolderState& state = State();
    if (!state.override.empty()) {
        return WithoutTrailingSeparator(state.override);
    }
    // An installed locator has the last word: if it returns an empty string, Path is empty and the
    // desktop rule is not tried.
    if (state.locator) {
        return WithoutTrailingSeparator(state.locator());
    }
    return DesktopPath();
}

void DataFolder::SetOverride(std::string folder) { State().override = std::move(folder); }

void DataFolder::SetLocator(std::function<std::string()> locator) { State().locator = std::move(locator); }

std::string DataFolder::DesktopPath()
{
    std::string base;
    // A variable that is set but empty counts as unset. With only HOME=/home/u the result is
    // /home/u/.local/share/Brimwell/Brimwell.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] != '\0') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = Join(home, ".local/share");
    } else {
        return {};
    }
    return Join(Join(WithoutTrailingSeparator(base), Organization), Application);
}

bool DataFolder::ApplyCommandLine(int argc, const char* const* argv, std::string& error)
{
    const std::string option(CommandLineOption);
    // Starts at 1 to skip the program name. Unrelated arguments are passed over, and when the
    // option is repeated the last value wins.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        std::string folder;
        if (argument == option) {
            if (i + 1 >= argc || argv[i + 1] == nullptr || argv[i + 1][0] == '\0') {
                error = option + " needs a folder.";
                return false;
            }
            // Steps past the value so that it is not examined as an option itself.
            folder = argv[++i];
        } else if (argument.starts_with(option + "=")) {
            folder = std::string(argument.substr(option.size() + 1));
            if (folder.empty()) {
                error = option + " needs a folder.";
                return false;
            }
        } else {
            continue;
        }
        SetOverride(std::move(folder));
    }
    return true;
}

IoResult DataFolder::Ensure(const std::string& folder)
{
    if (folder.empty()) {
        return IoResult::Failure(IoError::NotFound, "No data folder");
    }
    namespace fs = std::filesystem;
    // The levels that do not exist yet, outermost first.
    std::vector<fs::path> missing;
    std::error_code ec;
    // The missing levels must be listed before anything is created, as afterwards they all exist.
    // If only /a exists, /a/b/c gives /a/b, then /a/b/c. The trailing separator is removed because
    // it would count as an extra, empty level.
    for (fs::path level = fs::path(WithoutTrailingSeparator(folder)).lexically_normal(); !level.empty(); level = level.parent_path()) {
        if (fs::exists(level, ec)) {
            break;
        }
        missing.insert(missing.begin(), level);
        // The root is its own parent, so without this stop the walk would not end.
        if (level == level.parent_path()) {
            break;
        }
    }
    PosixFileSystem files;
    if (IoResult created = files.CreateDirectories(folder); !created.Ok()) {
        return created;
    }
    for (const fs::path& level : missing) {
        fs::path parent = level.parent_path();
        // A relative name such as "saves" has no parent part; its entry lives in the current
        // directory.
        if (parent.empty()) {
            parent = ".";
        }
        if (IoResult synced = files.SyncDirectory(parent.string()); !synced.Ok()) {
            return synced;
        }
    }
    return IoResult::Success();
}

// Join("/a/", "/b") gives "/a/b". With an empty folder the name comes back untouched, leading
// separators included.
std::string DataFolder::Join(std::string_view folder, std::string_view name)
{
    if (folder.empty()) {
        return std::string(name);
    }
    std::string joined(folder);
    if (joined.back() != '/') {
        joined += '/';
    }
    while (!name.empty() && name.front() == '/') {
        name.remove_prefix(1);
    }
    joined += name;
    return joined;
}

}  // namespace Brimwell::Engine
