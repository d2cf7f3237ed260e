#pragma once
// The per-user folder where the game keeps the player's data. In order of precedence: a folder set
// by a test or by the command line ("--data-dir PATH"), the answer of the installed locator (the
// program installs SDL's preference path, which on a phone is the app's private storage), and the
// desktop rule SDL follows on Linux ($XDG_DATA_HOME, else ~/.local/share, then "Brimwell/Brimwell").
// Main thread only.
#include "engine/io/IoResult.h"

#include <functional>
#include <string>
#include <string_view>

namespace Brimwell::Engine {

class DataFolder {
public:
    static constexpr std::string_view Organization = "Brimwell";
    static constexpr std::string_view Application = "Brimwell";
    static constexpr std::string_view CommandLineOption = "--data-dir";

    // The folder, without a trailing separator; empty when none can be found (no home folder and
    // nothing set). Nothing is created.
    static std::string Path();
    // A folder to use instead of every other answer; empty clears it.
    static void SetOverride(std::string folder);
    // A function that finds the folder (empty when it cannot); null restores the desktop rule.
    static void SetLocator(std::function<std::string()> locator);
    // The desktop rule alone.
    static std::string DesktopPath();

    // Takes "--data-dir PATH" or "--data-dir=PATH" from the arguments and sets the override. False,
    // with `error` set and nothing changed, when the option has no value; true otherwise (also when
    // the option is absent).
    static bool ApplyCommandLine(int argc, const char* const* argv, std::string& error);

    // Creates the folder and any missing parents. Each new folder's entry is flushed to storage in its
    // parent, so a folder that holds a save cannot vanish in a power cut. An existing folder is success.
    static IoResult Ensure(const std::string& folder);

    // folder + "/" + name (just name for an empty folder; no doubled separator).
    static std::string Join(std::string_view folder, std::string_view name);
};

}  // namespace Brimwell::Engine
