#pragma once
// The main loop. One frame, in order:
//   time (the frame clock); OS events and input (pause, resume, focus, quit, pointer, back key);
//   the scene's frame: starts, frame pass, main-thread posts, routines, starts, late pass;
//   drawing through the display (when one is attached); freeing what was destroyed; pacing.
// Windowed, the clock is real time and the loop paces to Application::TargetFrameRate(). Headless, the
// clock advances by a fixed step per frame and nothing waits, so runs are repeatable.
//
// Every orderly exit delivers OnAppQuit to the scene before anything is torn down: the window closed,
// Application::Quit(), SIGINT or SIGTERM (while the app is open), and Close() or the destructor called
// by the owner. Teardown then shuts down the shared thread pool, destroys every object, drops pending
// main-thread posts, closes the display and shuts SDL down.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Display.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Brimwell::Engine {

struct AppOptions {
    DisplayOptions display;
    // Headless: fixed time steps of this length; no pacing.
    double fixedStep = 1.0 / 60.0;
    // Headless without a display, the screen size reported to the game (a virtual display).
    int screenWidth = 1080;
    int screenHeight = 1920;
    // An inset safe area for the virtual display (pixels, origin bottom-left); the whole screen when unset.
    std::optional<Rect> safeArea;
    // A clock to use instead of real time (windowed) or the fixed-step clock (headless).
    std::shared_ptr<IFrameClock> clock;
};

class App {
public:
    // display may be null: the app then runs its frames without drawing (logic tests).
    explicit App(AppOptions options, IDisplay* display = nullptr);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Scene& GetScene() noexcept { return scene_; }
    const AppOptions& Options() const noexcept { return options_; }
    bool IsOpen() const noexcept { return open_; }

    // Starts SDL and the display; false when that fails (logged, and the app is closed again). Not
    // headless, a window-less video driver that nobody asked for is no display and fails too.
    bool Open();
    // Replaces the scene's objects (keeping those that survive loads) with what build makes.
    void Load(const std::function<void(Scene&)>& build);
    // Runs one frame.
    void Frame();
    // True once a quit was asked for by the window, Application::Quit or a signal.
    bool QuitRequested() const;
    // Delivers the quit callbacks (once) and tears everything down. Idempotent.
    void Close();

    // Open, Load(build), frames until a quit is requested (or maxFrames frames ran, when not
    // negative), Close. Answers 0, or 1 when opening failed.
    int Run(const std::function<void(Scene&)>& build, std::int64_t maxFrames = -1);

    // ---- injection (headless runs and tests): take effect at the next frame
    void InjectPointerDown(Vec2 pixel);
    void InjectPointerUp(Vec2 pixel);
    // The held pointer moved to the pixel (a drag).
    void InjectPointerMove(Vec2 pixel);
    void InjectBack();
    void InjectPause(bool paused);
    void InjectFocus(bool focused);
    // Headless the last frame is written at once; in a window the next frame is, at its present
    // (before the swap), so run one more Frame() after asking.
    bool SaveScreenshot(const std::string& path);

private:
    void PumpEvents();
    void Pace();

    AppOptions options_;
    IDisplay* display_;
    Scene scene_;
    std::shared_ptr<IFrameClock> clock_;
    std::shared_ptr<ManualFrameClock> fixedClock_;
    bool open_ = false;
    bool sdlStarted_ = false;
    bool displayOpen_ = false;
    bool quitDelivered_ = false;
    bool windowClosed_ = false;
    bool signalsInstalled_ = false;
    std::optional<bool> pendingPause_;
    std::optional<bool> pendingFocus_;
    double nextFrameDue_ = 0;
    std::int64_t primaryFinger_ = -1;  // the touch that acts as the pointer, -1 when none is down
};

}  // namespace Brimwell::Engine
