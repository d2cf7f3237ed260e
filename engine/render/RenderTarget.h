#pragma once
// An offscreen colour buffer that shaders draw into and sprites or images then show: RGBA8, no depth,
// one sample, bilinear, clamped, no mip maps, at least 8 x 8. Its texture object stays the same for
// the target's whole life, so whoever shows it keeps showing it after a re-create.
//
// A device may lose the contents (on phones when the app goes to the background); IsCreated() tells,
// and Create() makes the storage again, cleared to transparent, for the owner to redraw.
//
// Ownership: the code that made it (shared_ptr); Release() frees the GPU memory early. The storage
// belongs to the target, not to the texture object: once the target is released or destroyed,
// whoever still holds the texture samples white.
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace Brimwell::Engine {

class RenderTarget {
public:
    // Makes the target on the device at once. Each side is raised to at least 8 pixels. Throws
    // ArgumentOutOfRangeError for a side below 1 and std::runtime_error when the device refuses it.
    static std::shared_ptr<RenderTarget> Create(int width, int height, const std::string& name = {});
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return texture_->Width(); }
    int Height() const { return texture_->Height(); }
    const std::string& Name() const { return texture_->name; }
    // The colour texture; the same object across losses and re-creates.
    const std::shared_ptr<Texture>& ColorTexture() const { return texture_; }

    // True while the storage still exists on the device.
    bool IsCreated() const;
    // Makes the storage again when it is gone (cleared to transparent); true when it exists afterwards.
    bool Create();
    // Frees the GPU storage; IsCreated() is false until the next Create().
    void Release();
    // Test hook: drops the storage as a device losing it would.
    void SimulateLossForTests() { Release(); }

    // The framebuffer name for engine/render's own use (0 when not created).
    unsigned GlFramebuffer() const { return IsCreated() ? framebuffer_ : 0; }

private:
    RenderTarget() = default;
    std::shared_ptr<Texture> texture_;
    unsigned framebuffer_ = 0;
    unsigned generation_ = 0;
};

}  // namespace Brimwell::Engine
