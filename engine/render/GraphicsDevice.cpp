/*
 * Owns the window and the GL ES 3.0 context through a frame's whole life: opening them, pacing the
 * swaps, replacing a lost context and closing down. The live device is kept in `current` and the
 * count of contexts in `generation`; both are plain globals without a lock, which is why
 * everything here stays on one thread. Present drives each frame and turns to RecreateContext when
 * the swap reports a lost context.
 */
#include "engine/render/GraphicsDevice.h"

#include "core/Errors.h"
#include "engine/render/Gl.h"
#include "engine/render/GraphicsState.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <EGL/egl.h>

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

namespace Brimwell::Engine {

namespace {
GraphicsDevice* current = nullptr;
unsigned generation = 0;
bool errorChecks = false;
}  // namespace

namespace Gl {

namespace {
// Asking GL for errors stalls a phone's pipeline: debug builds ask at every check, others only when
// switched on (Graphics::SetErrorChecks or BRIMWELL_GL_CHECKS=1).
bool ChecksOn() {
#ifndef NDEBUG
    static const bool fromBuild = true;
#else
    // Read once, at the first check, so changing the variable later has no effect. Just the first
    // character counts: "1" and "10" both switch checks on.
    static const bool fromBuild = [] {
        const char* env = std::getenv("BRIMWELL_GL_CHECKS");
        return env != nullptr && env[0] == '1';
    }();
#endif
    // Either source is enough, so SetErrorChecks(false) cannot silence checks that the build or
    // the environment asked for.
    return fromBuild || errorChecks;
}
}  // namespace

void SetErrorChecks(bool on) { errorChecks = on; }

// glGetError gives one recorded error and clears it. The error may stem from an earlier GL call
// than the one `what` names, if nothing checked in between. The code is printed in decimal:
// GL_INVALID_ENUM shows as 1280.
void Check(const char* what) {
    if (!ChecksOn()) return;
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        throw std::runtime_error(std::string("GL error ") + std::to_string(error) + " in " + what);
    }
}

// Follows `current`, so it is still true while the destructor releases shared objects and false
// after a failed RecreateContext.
bool HasContext() { return current != nullptr; }

}  // namespace Gl

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(const GraphicsOptions& options) {
    if (current != nullptr) throw InvalidOperationError("A graphics device already exists.");
    // EGL on X11 too, so one GL ES loader serves the headless and the windowed paths.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("Cannot start SDL video: ") + SDL_GetError());
    }
    // SDL reads these attributes when it makes the window and the context, so they have to be set
    // before both. Depth and stencil are zero because drawing here has no depth test.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
    device->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (device->window_ == nullptr) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Cannot open the window: " + reason);
    }
    device->context_ = SDL_GL_CreateContext(device->window_);
    if (device->context_ == nullptr) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(device->window_);
        device->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Cannot create the GL ES 3.0 context: " + reason);
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Keeps what was granted, not what was asked: if the interval stays 0, VsyncOn is false and
    // the frame loop must do its own waiting.
    device->vsync_ = options.vsync && SDL_GL_GetSwapInterval() != 0;
    current = device.get();
    // The first device gets 1, so 0 never marks an object of that first context.
    ++generation;
    GraphicsState::Reset();
    return device;
}

GraphicsDevice::~GraphicsDevice() {
    // Shared GL objects (white texture, streaming buffers) go while the context is still current.
    if (frameFence_ != nullptr && context_ != nullptr) glDeleteSync(static_cast<GLsync>(frameFence_));
    GraphicsState::Release();
    // Cleared after Release, which still needs a device to be present; the context then goes
    // before its window.
    current = nullptr;
    if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GraphicsDevice* GraphicsDevice::Current() { return current; }

// Not changed when a device is destroyed, so an equal number alone does not prove that a context
// is alive.
unsigned GraphicsDevice::Generation() { return generation; }

int GraphicsDevice::PixelWidth() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GraphicsDevice::PixelHeight() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GraphicsDevice::Present() {
    Graphics::Flush();
    Shader::FrameEnded();
    SDL_GL_SwapWindow(window_);
    if (eglGetError() == EGL_CONTEXT_LOST) {
        Log::Warning("[Render] The GL context was lost; making a new one.");
        RecreateContext();
        return;
    }
    // A wait that runs out (a stalled device) lets the game go on rather than hang it.
    constexpr GLuint64 MostWait = 1'000'000'000;
    // The fence waited on belongs to the previous Present: presenting frame 5 waits for frame 4,
    // then leaves a fence for frame 5. The limit is in nanoseconds, so one second.
    if (frameFence_ != nullptr) {
        const auto fence = static_cast<GLsync>(frameFence_);
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, MostWait);
        glDeleteSync(fence);
    }
    frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

Event<>& GraphicsDevice::ContextRecreated() {
    // Never deleted, so objects destroyed at process exit can still reach it, and handlers stay
    // subscribed from one device to the next.
    static auto* const event = new Event<>();
    return *event;
}

void GraphicsDevice::RecreateContext() {
    // What was queued belongs to the old context; its names are not freed (they died with it).
    frameFence_ = nullptr;
    GraphicsState::Reset();
    if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        // With `current` and context_ both null, HasContext turns false and the destructor skips
        // deleting a context.
        current = nullptr;
        throw std::runtime_error(std::string("Cannot create the GL ES 3.0 context again: ") + SDL_GetError());
    }
    if (vsync_) vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    // Moves on before anything is made again, so new names are counted under the new context.
    // Textures and shaders come before the event, because its handlers draw with them.
    ++generation;
    GraphicsState::Reset();
    Texture::RecreateAll();
    Shader::RecreateAll();
    ContextRecreated().Raise();
}

std::string GraphicsDevice::Description() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

}  // namespace Brimwell::Engine
