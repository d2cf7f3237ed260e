/*
 * Makes, checks and frees a framebuffer with one colour texture. The static Create builds the
 * object and its texture, then the member Create gives both their storage on the device; it can be
 * called again after a loss. The device generation stored with the framebuffer tells whether its
 * name still belongs to the current context.
 */
#include "engine/render/RenderTarget.h"

#include "core/Errors.h"
#include "engine/render/Gl.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/GraphicsState.h"

#include <algorithm>
#include <stdexcept>

namespace Brimwell::Engine {

std::shared_ptr<RenderTarget> RenderTarget::Create(int width, int height, const std::string& name) {
    if (!Gl::HasContext()) throw InvalidOperationError("No graphics device exists.");
    if (width < 1) throw ArgumentOutOfRangeError("width");
    if (height < 1) throw ArgumentOutOfRangeError("height");
    std::shared_ptr<RenderTarget> target(new RenderTarget());
    // A request for 3 x 20 gives 8 x 20, so callers should read the size back from the target.
    target->texture_.reset(new Texture(std::max(8, width), std::max(8, height), TextureFormat::Rgba8, false));
    target->texture_->name = name;
    // Whatever is drawn into a transparent target ends up multiplied by its coverage.
    target->texture_->premultiplied = true;
    if (!target->Create()) throw std::runtime_error("The device cannot make the render target '" + name + "'.");
    return target;
}

RenderTarget::~RenderTarget() {
    GraphicsState::ForgetTarget(this);
    Release();
}

bool RenderTarget::IsCreated() const {
    // After a new device is made the old number may be unused or name another object, so a nonzero
    // name alone proves nothing.
    return framebuffer_ != 0 && generation_ == GraphicsDevice::Generation() && Gl::HasContext() &&
           texture_->IsAlive();
}

bool RenderTarget::Create() {
    if (IsCreated()) return true;
    if (!Gl::HasContext()) return false;
    // Clears away a half that is left, such as a live framebuffer whose texture has gone.
    Release();
    // Cleared below once it is attached.
    texture_->Allocate({}, true);
    glGenFramebuffers(1, &framebuffer_);
    generation_ = GraphicsDevice::Generation();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->name_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // A new target shows transparent, never whatever memory the driver handed out.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The caller's binding comes back on success and failure alike, so creating a target in the
    // middle of drawing does not redirect it.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Release();
        return false;
    }
    Gl::Check("render target creation");
    return true;
}

void RenderTarget::Release() {
    // Goes first because queued drawing may still need this storage.
    GraphicsState::FlushPending();
    // A name from an earlier device is only dropped; deleting it could hit a newer object with the
    // same number.
    if (framebuffer_ != 0 && generation_ == GraphicsDevice::Generation() && Gl::HasContext()) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    framebuffer_ = 0;
    // Null when constructing the texture threw in the static Create, since the destructor still
    // comes through here.
    if (texture_) texture_->Free();
}

}  // namespace Brimwell::Engine
