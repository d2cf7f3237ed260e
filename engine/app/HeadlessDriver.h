#pragma once
// Drives an app headless, frame by frame, for end-to-end tests and screenshot runs: fixed time steps,
// taps and the back key injected as the player would give them.
#include <string>

#include "engine/app/App.h"

namespace Brimwell::Engine {

class HeadlessDriver {
public:
    // The app is opened at once; options.display.headless is forced on.
    explicit HeadlessDriver(AppOptions options = {}, IDisplay* display = nullptr);

    App& GetApp() noexcept { return app_; }
    Scene& GetScene() noexcept { return app_.GetScene(); }
    bool IsOpen() const noexcept { return app_.IsOpen(); }

    // Runs n frames; stops early (answering false) when a quit was requested.
    bool Step(int frames = 1);
    // A tap at the pixel (origin bottom-left): runs one frame with the press, one with the release.
    bool Tap(Vec2 pixel);
    // A drag: a frame with the press at `from`, one frame per step moving evenly to `to`, and a frame
    // with the release there.
    bool Drag(Vec2 from, Vec2 to, int steps = 8);
    // Runs one frame in which the back key went down.
    bool Back();
    bool Screenshot(const std::string& path) { return app_.SaveScreenshot(path); }
    void Close() { app_.Close(); }

private:
    static AppOptions Headless(AppOptions options);
    App app_;
};

}  // namespace Brimwell::Engine
