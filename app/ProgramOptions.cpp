/*
 * Turns argv into options in one pass from left to right, stopping at the first problem with its
 * text in `error`. Matches recognises both spellings of an option with a value, and TakeValue
 * fetches the value, moving the shared index when it is a separate argument. Frame counts go on
 * through FrameCount.
 */
#include "app/ProgramOptions.h"

#include <charconv>
#include <string_view>

namespace Brimwell::Program {

const char* const Usage =
    "usage: brimwell [--data-dir DIR] [--assets DIR] [--headless FRAMES | --frames FRAMES] [--screenshot PATH]\n"
    "                [--startup-times] [--trace-screens] [--help]\n"
    "  --data-dir DIR     keep the player's data in DIR\n"
    "  --assets DIR       read the game's assets from DIR\n"
    "  --headless FRAMES  run FRAMES frames without a window, then save and exit\n"
    "  --frames FRAMES    run FRAMES frames in the window, then save and exit\n"
    "  --screenshot PATH  write the last frame of the run to PATH (a PNG)\n"
    "  --startup-times    print the time from start to the first presented frame\n"
    "  --trace-screens    print 'screen: NAME opened' once a screen or popup has opened and settled,\n"
    "                     and 'screen: NAME closed' when it goes\n";

namespace {

// A value given as "--name VALUE" or "--name=VALUE"; false with `error` set when it is missing.
bool TakeValue(int argc, const char* const* argv, int& i, std::string_view name, std::string& value,
               std::string& error)
{
    const std::string_view arg = argv[i];
    // Relies on Matches having accepted the argument. In "--assets=art" the name is 8 characters
    // long, position 8 holds '=', and the value is "art".
    if (arg.size() > name.size() && arg[name.size()] == '=') {
        value = std::string(arg.substr(name.size() + 1));
    } else if (i + 1 < argc) {
        // Advances the caller's index, so the loop does not read the value as the next option.
        value = argv[++i];
    } else {
        value.clear();
    }
    // Refuses "--assets=" as well as a missing argument, so an empty field goes on meaning that
    // the option was not given.
    if (value.empty()) {
        error = "the option " + std::string(name) + " needs a value.";
        return false;
    }
    return true;
}

// The character after the name must be '=', so "--framesets=3" is not taken for --frames.
bool Matches(std::string_view arg, std::string_view name)
{
    return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=');
}

bool FrameCount(std::string_view name, const std::string& text, std::int64_t& frames, std::string& error)
{
    std::int64_t value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text and fit 64 bits: "12x" stops early and is refused, as
    // is 0. Negative counts are refused too, which keeps -1 free to mean no limit.
    if (problem != std::errc() || end != text.data() + text.size() || value < 1) {
        error = "the option " + std::string(name) + " needs a whole number of frames, at least 1 (got '" + text + "').";
        return false;
    }
    frames = value;
    return true;
}

}  // namespace

std::optional<ProgramOptions> ParseProgramOptions(int argc, const char* const* argv, std::string& error)
{
    ProgramOptions options;
    bool counted = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string value;
        if (Matches(arg, "--data-dir")) {
            if (!TakeValue(argc, argv, i, "--data-dir", options.dataDir, error)) return std::nullopt;
        } else if (Matches(arg, "--assets")) {
            if (!TakeValue(argc, argv, i, "--assets", options.assetsDir, error)) return std::nullopt;
        } else if (Matches(arg, "--headless") || Matches(arg, "--frames")) {
            // Cuts "--headless=30" down to "--headless"; without an '=' the whole argument is the
            // name.
            const std::string_view name = arg.substr(0, arg.find('='));
            // Also refuses the same option given twice, whereas a repeated --assets or
            // --screenshot takes the last value.
            if (counted) {
                error = "give only one of --headless and --frames.";
                return std::nullopt;
            }
            if (!TakeValue(argc, argv, i, name, value, error)) return std::nullopt;
            if (!FrameCount(name, value, options.frames, error)) return std::nullopt;
            options.headless = name == "--headless";
            counted = true;
        } else if (Matches(arg, "--screenshot")) {
            if (!TakeValue(argc, argv, i, "--screenshot", options.screenshot, error)) return std::nullopt;
        } else if (arg == "--startup-times") {
            options.startupTimes = true;
        } else if (arg == "--trace-screens") {
            options.traceScreens = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else {
            error = "unknown option '" + std::string(arg) + "'.";
            return std::nullopt;
        }
    }
    // Checked after the loop because the frame count may come after --screenshot on the command
    // line.
    if (!options.screenshot.empty() && !counted) {
        error = "--screenshot needs a run of known length: give --headless FRAMES or --frames FRAMES.";
        return std::nullopt;
    }
    return options;
}

}  // namespace Brimwell::Program
