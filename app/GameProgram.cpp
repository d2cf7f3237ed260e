/*
 * Carries one run from the command line to the exit status in a fixed order: options, data folder
 * and its lock, asset root, preload, display, scene, frame loop, screenshot, close. A stage that
 * fails reports on stderr and returns a non-zero status; a folder that cannot be locked only draws
 * a warning. Preloading starts before the display opens, and the scene's building collects it
 * afterwards. The start time taken on entry is the base of the totals printed for --startup-times.
 */
#include "app/GameProgram.h"

#include "app/GameScene.h"
#include "app/ScreenTrace.h"
#include "engine/app/App.h"
#include "engine/app/DesktopBounds.h"
#include "engine/core/FreeMemory.h"
#include "engine/core/StartupTimes.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/sdl/SdlDataFolder.h"
#include "engine/render/GlDisplay.h"
#include "host/GameBootstrap.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <iostream>
#include <string>

namespace Brimwell::Program {
namespace {

constexpr int PortraitWidth = 1080;
constexpr int PortraitHeight = 1920;
// Room left for the window's title bar and frame inside the usable desktop.
constexpr int WindowDecoration = 64;

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time during the run cannot distort a
// figure.
double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The portrait screen scaled down, never up, to fit the desktop.
void FitWindow(Engine::DisplayOptions& display)
{
    // Set before the desktop is measured, so the full portrait size stands when no usable area can
    // be had.
    display.width = PortraitWidth;
    display.height = PortraitHeight;
    Engine::DesktopArea area;
    if (!Engine::UsableDesktopArea(area)) return;
    // The smallest ratio wins, so both sides fit and the shape is kept. A usable area of 1920 x
    // 1024 leaves 960 of height: min(1, 1.78, 0.5) is 0.5, which gives a window of 540 x 960.
    const double scale = std::min({1.0, static_cast<double>(area.width) / PortraitWidth,
                                   static_cast<double>(std::max(1, area.height - WindowDecoration)) / PortraitHeight});
    // The cast truncates, so a tiny area could come out as 0; each side keeps at least one pixel.
    display.width = std::max(1, static_cast<int>(PortraitWidth * scale));
    display.height = std::max(1, static_cast<int>(PortraitHeight * scale));
}

}  // namespace

int RunGame(int argc, const char* const* argv)
{
    const Clock::time_point started = Clock::now();
    Engine::StartupTimes::Begin();
    std::string error;
    const std::optional<ProgramOptions> parsed = ParseProgramOptions(argc, argv, error);
    if (!parsed) {
        std::cerr << "brimwell: " << error << "\n" << Usage;
        return 2;
    }
    const ProgramOptions& options = *parsed;
    // Reached only when the whole command line parsed, so a bad option beside --help still ends
    // with status 2. Nothing has touched the data folder yet.
    if (options.help) {
        std::cout << Usage;
        return 0;
    }
    Engine::SdlDataFolder::Install();
    // Reads the same argv a second time. The folder used below comes from this reading, not from
    // options.dataDir.
    if (!Engine::DataFolder::ApplyCommandLine(argc, argv, error)) {
        std::cerr << "brimwell: " << error << "\n" << Usage;
        return 2;
    }
    // Taken before anything in the folder is read, and held to the end: a second copy would save
    // over this one's progress.
    const std::string dataFolder = Engine::DataFolder::Path();
    const Engine::DataFolderLock folderLock = Engine::DataFolderLock::Acquire(dataFolder);
    if (folderLock.Result() == Engine::DataFolderLock::Outcome::Busy) {
        std::cerr << "brimwell: another copy of the game is already running on the data folder " << dataFolder
                  << "; close it first.\n";
        return 1;
    }
    // Unlike Busy, this does not end the run: the player can still play, only without the guard
    // against a second copy.
    if (folderLock.Result() == Engine::DataFolderLock::Outcome::Unavailable) {
        std::cerr << "brimwell: the data folder " << dataFolder << " could not be locked (" << folderLock.Message()
                  << "); a second copy of the game would not be kept off it.\n";
    }
    ChooseAssets(options.assetsDir);
    // The loading runs on workers while the display opens; the scene's building takes the results.
    PreloadGameScene();

    Engine::AppOptions appOptions;
    appOptions.display.title = "Brimwell";
    appOptions.display.headless = options.headless;
    // The screen stays 1080 x 1920 in both modes; only the display's own size is fitted to the
    // desktop.
    appOptions.screenWidth = PortraitWidth;
    appOptions.screenHeight = PortraitHeight;
    if (options.headless) {
        appOptions.display.width = PortraitWidth;
        appOptions.display.height = PortraitHeight;
    } else {
        FitWindow(appOptions.display);
    }

    // Declared before the app, which holds a pointer to it, so it is destroyed after the app.
    Engine::GlDisplay display;
    Engine::App app(appOptions, &display);
    Engine::StartupTimes::Timer displayTimer("display");
    const bool opened = app.Open();
    displayTimer.Stop();
    if (!opened) {
        std::cerr << "brimwell: the display could not open (see the log above)"
                  << (options.headless ? ".\n" : "; without a display, run with --headless FRAMES or under xvfb-run.\n");
        return 1;
    }
    const double openedAt = MillisecondsSince(started);

    if (!LoadGameScene(app, error)) {
        // The app is open by now, so this early return has to close it first.
        app.Close();
        std::cerr << "brimwell: the game's scene could not be built: " << error << "\n";
        return 1;
    }
    // What the loading read, parsed and compiled once goes back to the system rather than staying
    // resident all game long.
    Engine::ReturnFreeMemory();
    // Counted from the start of the run like openedAt, not from the end of the previous stage: 300
    // ms and then 800 ms mean about 500 ms between the two.
    const double builtAt = MillisecondsSince(started);

    std::int64_t ran = 0;
    bool gameStarted = true;
    std::optional<ScreenTrace> trace;
    if (options.traceScreens) trace.emplace(std::cout);
    // A negative count leaves a quit request as the only end from outside the loop; with a count,
    // a quit can still end the run early.
    while (!app.QuitRequested() && (options.frames < 0 || ran < options.frames)) {
        const Clock::time_point frameStarted = Clock::now();
        app.Frame();
        ++ran;
        if (trace) trace->Look(app.GetScene());
        // Repeated once for what the first frame has freed; later frames do not pay for it.
        if (ran == 1) Engine::ReturnFreeMemory();
        if (ran == 1) {
            if (options.startupTimes) {
                Engine::StartupTimes::Add("first frame", MillisecondsSince(frameStarted));
                const double cpu = Engine::StartupTimes::ThreadCpuMilliseconds();
                std::cout << "startup: display open " << openedAt << " ms, scene built " << builtAt
                          << " ms, first frame presented " << MillisecondsSince(started) << " ms\n"
                          << "startup parts: " << Engine::StartupTimes::Report() << "; main thread CPU " << cpu
                          << " ms\n"
                          << std::flush;
            }
            // Checked once, after the first frame: without services the host has not started, so
            // the loop ends and the screenshot is skipped.
            if (!Runtime::GameBootstrap::Services()) {
                gameStarted = false;
                break;
            }
        }
    }

    bool shot = true;
    if (gameStarted && !options.screenshot.empty()) {
        shot = app.SaveScreenshot(options.screenshot);
        // A window's frame is read back at the next present, before the swap.
        if (shot && !options.headless) app.Frame();
    }
    // Closed before the outcome is judged, so a failed start or screenshot gets the same orderly
    // close as a good run.
    app.Close();
    if (!gameStarted) {
        std::cerr << "brimwell: the game could not start (see the log above).\n";
        return 1;
    }
    if (!shot) {
        std::cerr << "brimwell: could not write the screenshot " << options.screenshot << "\n";
        return 1;
    }
    return 0;
}

}  // namespace Brimwell::Program
