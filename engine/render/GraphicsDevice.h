#pragma once
// The one GL ES 3.0 context of the process and the window it draws into. With SDL_VIDEODRIVER=offscreen
// the window is an EGL surface on Mesa with no display, which is how tests and the headless driver run;
// otherwise it is a real window. Everything else in engine/render needs a live device; GL objects made
// under one device are dead (and freed with it) once it is gone.
//
// Threading: create, use and destroy it on the main thread only.
#include "core/Event.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Brimwell::Engine {

struct GraphicsOptions {
    std::string title = "Brimwell";
    int width = 540;   // window size in pixels
    int height = 960;
    bool hidden = false;  // no visible window (offscreen drawing into render targets only)
    bool resizable = true;
    bool vsync = true;
};

class GraphicsDevice {
public:
    // Opens the window and the context and makes the context current. Throws std::runtime_error with
    // SDL's reason when either cannot be made, and InvalidOperationError when a device already exists.
    static std::unique_ptr<GraphicsDevice> Create(const GraphicsOptions& options);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // The device alive now, or null.
    static GraphicsDevice* Current();

    // Size of the window's drawable surface in pixels (the screen size for cameras and canvases).
    int PixelWidth() const;
    int PixelHeight() const;
    // Shows the frame drawn into the window's surface (queued draws go first), then waits until the
    // frame before it is drawn: at most two frames are ever in the device's hands, as a phone's swap
    // chain allows. An offscreen surface's swap never waits, and a software rasteriser then queues
    // frames without end, each holding its buffers (over a gigabyte of a headless run within seconds).
    void Present();
    SDL_Window* Window() const { return window_; }
    // "OpenGL ES 3.2 Mesa ..." and the like, for logs.
    std::string Description() const;
    // True when the swap waits for the display (swap interval 1): frame pacing then leaves the waiting
    // to the swap and never sleeps.
    bool VsyncOn() const { return vsync_; }
    // A lost context (a phone's EGL_CONTEXT_LOST, seen after a swap) is replaced by a new one on the same
    // window: the generation moves on, every restorable texture (read again from its asset, or from
    // the copy a picture made in memory keeps) and every shader is made
    // again in place, and then ContextRecreated is raised once, for the owners of render targets to
    // Create() and draw them again (baked art bakes again). Everything else of the old context is gone.
    void RecreateContext();
    // Test hook: loses the context as a device would and recreates it as above.
    void SimulateContextLossForTests() { RecreateContext(); }
    static Event<>& ContextRecreated();

    // Counts devices made in this process; GL objects remember it to know whether their names still
    // belong to the live context.
    static unsigned Generation();

private:
    GraphicsDevice() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    void* frameFence_ = nullptr;  // GLsync of the frame last presented, on the live context
    bool vsync_ = true;
};

}  // namespace Brimwell::Engine
