#pragma once
// Application-wide settings and requests that game code may use without knowing the app loop.
#include <string>

namespace Brimwell::Engine {

class Application {
public:
    // Asks the app loop to end after the current frame; the quit callbacks still run. Thread-safe.
    static void Quit() noexcept;
    static bool IsQuitRequested() noexcept;
    // The app loop clears the request when it starts a new run.
    static void ClearQuitRequest() noexcept;

    // Frames per second the loop paces to; 0 or less leaves pacing to the display.
    static int TargetFrameRate() noexcept;
    static void SetTargetFrameRate(int fps) noexcept;

    // The version of the build ("1.0.0" unless the build sets another).
    static const std::string& Version();
    // True in development builds (the CMake option BRIMWELL_DEVELOPMENT_BUILD), unless overridden.
    static bool IsDevelopmentBuild() noexcept;
    // Makes IsDevelopmentBuild answer `development` (tests of both kinds of build in one program);
    // ClearDevelopmentBuildOverride returns to the build option.
    static void OverrideDevelopmentBuild(bool development) noexcept;
    static void ClearDevelopmentBuildOverride() noexcept;
};

}  // namespace Brimwell::Engine
