#pragma once
// The seam between the app loop and the renderer. engine/app drives it and never includes GL;
// engine/render implements it.
//
// Contract:
//  - The app initialises SDL (video and events) before calling Open, pumps every SDL event itself and
//    calls SDL_Quit after Close. The display creates and owns the window (or, when headless, an
//    offscreen surface) and the GL context, inside Open.
//  - All calls come from the main thread, in this order: Open once; then per frame Render and Present;
//    DrawableSize whenever the app needs the pixel size (after Open and after every window resize);
//    Close once (also when Open failed).
//  - Render draws the scene as it stands after the late pass; Present shows the frame (swaps buffers;
//    a headless display may do nothing). Neither may destroy scene objects.
#include <string>

namespace Brimwell::Engine {

class Scene;

struct DisplayOptions {
    std::string title = "Brimwell";
    int width = 540;   // pixels of the window, or of the offscreen surface when headless
    int height = 960;
    bool headless = false;
    bool vsync = true;
    bool resizable = true;
};

class IDisplay {
public:
    virtual ~IDisplay() = default;

    // Creates the window or surface and the context; false (after logging why) when that fails.
    virtual bool Open(const DisplayOptions& options) = 0;
    // The drawable size in pixels (may differ from the window size on high-density screens).
    virtual void DrawableSize(int& width, int& height) const = 0;
    virtual void Render(Scene& scene) = 0;
    virtual void Present() = 0;
    virtual void Close() = 0;
    // Writes the last rendered frame to a PNG file; false when not supported or on failure.
    virtual bool SaveScreenshot(const std::string& /*path*/) { return false; }
    // True when Present waits for the display's refresh (a swap interval of 1): the app then leaves
    // pacing to the swap and never sleeps on top of it.
    virtual bool PacesBySwap() const { return false; }
};

}  // namespace Brimwell::Engine
