#pragma once
// The one vertex layout every draw uses: position, colour (floats, unclamped) and UV. Shaders read
// them as a_Position, a_Color and a_UV.
#include "engine/core/Math.h"

namespace Brimwell::Engine {

struct Vertex {
    Vec3 position;
    Color color;
    Vec2 uv;
};

// engine/render's own use: points attributes 0..2 at the bound GL_ARRAY_BUFFER.
void SetVertexLayout();

}  // namespace Brimwell::Engine
