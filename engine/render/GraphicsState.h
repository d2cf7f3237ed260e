#pragma once
// Internal to engine/render: what the immediate drawing code keeps between calls for the live device.
#include "engine/core/Math.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Brimwell::Engine {

class RenderTarget;
class Texture;

namespace GraphicsState {

// Called by GraphicsDevice right after making the context, and before dropping it.
void Reset();
void Release();

const std::shared_ptr<Texture>& WhiteTexture();
// Sends queued draws before GL state they depend on changes (texture contents, targets); nothing
// without a device.
void FlushPending();
// Counts an upload of pixel data for the frame statistics.
void CountUpload(std::size_t bytes);
// A program being deleted is forgotten by the uniform cache.
void ForgetProgram(unsigned program);
// A target being destroyed stops being the active one.
void ForgetTarget(const RenderTarget* target);

// The streaming buffers for immediate draws; made on first use.
void BindStreamBuffers();

}  // namespace GraphicsState
}  // namespace Brimwell::Engine
