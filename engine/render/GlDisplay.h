#pragma once
// The app loop's display on GL ES: opens the window (hidden when headless) and the context and draws the
// scene each frame through the main camera. In a window it draws straight into the window's back
// buffer (no copy per frame); a screenshot asked for is read back at the next Present, before the swap
// (the back buffer means nothing after it). Headless it draws into a frame target of the drawable's
// size, so a screenshot reads the last frame at any time.
//
// Cameras that have a target of their own are drawn first, into those targets; the main camera is
// the first active and enabled camera without one. With no such camera the frame is black.
#include "engine/app/Display.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"

#include <memory>
#include <string>

namespace Brimwell::Engine {

class GlDisplay final : public IDisplay {
public:
    GlDisplay() = default;
    ~GlDisplay() override;

    bool Open(const DisplayOptions& options) override;
    void DrawableSize(int& width, int& height) const override;
    void Render(Scene& scene) override;
    void Present() override;
    void Close() override;
    bool SaveScreenshot(const std::string& path) override;
    bool PacesBySwap() const override { return device_ && !headless_ && device_->VsyncOn(); }

    GraphicsDevice* Device() const { return device_.get(); }
    // The last frame drawn (null before the first Render).
    const std::shared_ptr<RenderTarget>& Frame() const { return frame_; }
    // A screenshot waiting for the next Present (windowed only); empty when none.
    const std::string& PendingScreenshot() const { return pendingScreenshot_; }

private:
    std::unique_ptr<GraphicsDevice> device_;
    std::shared_ptr<RenderTarget> frame_;
    bool headless_ = false;
    std::string pendingScreenshot_;
};

}  // namespace Brimwell::Engine
