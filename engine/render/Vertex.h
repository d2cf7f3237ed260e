#pragma once
// Internal to engine/render: the one interleaved vertex layout every draw uses.
#include "engine/core/Math.h"
#include "engine/core/Math.h"

namespace Brimwell::Engine {

struct Vertex {
    Vec3 position;
    Color color;
    Vec2 uv;
};

// Points attributes 0..2 (a_Position, a_Color, a_UV) at the bound GL_ARRAY_BUFFER.
void SetVertexLayout();

}  // namespace Brimwell::Engine
