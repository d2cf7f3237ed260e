/*
 * Runs the display through a frame: Open makes the device, Render draws the cameras, Present swaps
 * and Close frees everything. Until Open has succeeded, and again after Close, the drawing calls
 * return without touching GL. The headless flag decides where the main camera draws, and with it
 * whether a screenshot is read at once or waits for Present.
 */
#include "engine/render/GlDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/TemporaryTargets.h"

#include <exception>

namespace Brimwell::Engine {

GlDisplay::~GlDisplay() { Close(); }

bool GlDisplay::Open(const DisplayOptions& options) {
    GraphicsOptions graphics;
    graphics.title = options.title;
    graphics.width = options.width;
    graphics.height = options.height;
    graphics.hidden = options.headless;
    graphics.resizable = options.resizable;
    graphics.vsync = options.vsync && !options.headless;
    try {
        device_ = GraphicsDevice::Create(graphics);
    } catch (const std::exception& e) {
        // device_ stays null here, which is what turns the later calls into no-ops.
        Log::Error(std::string("[Render] ") + e.what());
        return false;
    }
    headless_ = options.headless;
    Log::Info("[Render] " + device_->Description());
    return true;
}

void GlDisplay::DrawableSize(int& width, int& height) const {
    width = device_ ? device_->PixelWidth() : 0;
    height = device_ ? device_->PixelHeight() : 0;
}

void GlDisplay::Render(Scene& scene) {
    if (!device_) return;
    const int width = device_->PixelWidth();
    const int height = device_->PixelHeight();
    if (width < 1 || height < 1) return;  // a minimised window has nothing to draw into
    // Set once for the whole frame, so all its cameras start from the same shader time.
    Graphics::SetTime(Time::UnscaledTime());
    if (!headless_) {
        frame_.reset();
        Camera* window = nullptr;
        for (Camera* camera : scene.FindAll<Camera>()) {
            if (camera->target) SceneRenderer::Render(scene, *camera);
            else if (window == nullptr) window = camera;
        }
        // A camera drawn above may have left its own target active, and Clear acts on whichever
        // target is active.
        Graphics::SetActiveTarget(nullptr);
        if (window == nullptr) Graphics::Clear(Color::Black());
        else SceneRenderer::Render(scene, *window);
        return;
    }
    // Sides below 8 compare as 8, so a 4 by 4 drawable accepts an 8 by 8 frame.
    if (!frame_ || frame_->Width() != std::max(8, width) || frame_->Height() != std::max(8, height)) {
        frame_ = RenderTarget::Create(width, height, "Frame");
    } else if (!frame_->Create()) {
        return;
    }

    Camera* main = nullptr;
    for (Camera* camera : scene.FindAll<Camera>()) {
        if (camera->target) SceneRenderer::Render(scene, *camera);
        else if (main == nullptr) main = camera;
    }
    if (main == nullptr) {
        Graphics::SetActiveTarget(frame_.get());
        Graphics::Clear(Color::Black());
        return;
    }
    // The camera borrows the frame only for this call, which also makes its pixel size and aspect
    // the frame's. Left in place, the target would make the next Render take it for a camera with
    // a target of its own.
    main->target = frame_;
    SceneRenderer::Render(scene, *main);
    main->target.reset();
}

void GlDisplay::Present() {
    if (!device_) return;
    if (!pendingScreenshot_.empty()) {
        const std::string path = std::move(pendingScreenshot_);
        // A moved-from string has no guaranteed content; clearing it makes sure the shot is taken
        // once.
        pendingScreenshot_.clear();
        RenderTarget* previous = Graphics::ActiveTarget();
        Graphics::SetActiveTarget(nullptr);
        try {
            Graphics::ReadPixels().SavePng(path);
        } catch (const std::exception& e) {
            Log::Error(std::string("[Render] ") + e.what());
        }
        Graphics::SetActiveTarget(previous);
    }
    device_->Present();
}

void GlDisplay::Close() {
    if (!device_) return;
    // Whatever owns GL objects goes first, because they can only be freed while the context
    // exists; the device goes last.
    frame_.reset();
    TemporaryTargets::ReleaseAll();
    ShaderLibrary::Clear();
    device_.reset();
}

bool GlDisplay::SaveScreenshot(const std::string& path) {
    if (!device_) return false;
    if (!headless_) {
        // Read back at the next Present, before the swap.
        pendingScreenshot_ = path;
        // True means queued here; Present logs a failure to write the file.
        return true;
    }
    if (!frame_ || !frame_->IsCreated()) return false;
    RenderTarget* previous = Graphics::ActiveTarget();
    Graphics::SetActiveTarget(frame_.get());
    // The pixels are in memory from here on, so the previous target can return before the PNG is
    // written.
    const Image image = Graphics::ReadPixels();
    Graphics::SetActiveTarget(previous);
    try {
        image.SavePng(path);
    } catch (const std::exception& e) {
        Log::Error(std::string("[Render] ") + e.what());
        return false;
    }
    return true;
}

}  // namespace Brimwell::Engine
