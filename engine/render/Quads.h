#pragma once
// Quads in the one vertex layout, appended to vertex and triangle lists: the plain quad and the 9-slice
// drawing that sprite drawers and interface images share.
#include "engine/core/Math.h"
#include "engine/render/Vertex.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Brimwell::Engine {

// An axis-aligned quad from (x0, y0) to (x1, y1) with UVs from uv0 to uv1, as corners 0-1-2 and 0-2-3.
// A quad of no area (or of NaN corners) adds nothing.
void AppendQuad(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1,
                Color color);

// The four cut points along one axis of a sliced drawing of `length` from `start`, the borders
// shrunk in proportion when they do not fit.
std::array<float, 4> SliceCuts(float start, float length, float lowBorder, float highBorder);

// Nine quads filling `area`: corners keep `border` (left, bottom, right, top, in the area's units),
// edges stretch one way and the middle both. `textureRect` (texels) of a texture of `textureSize`
// texels is cut at `borderTexels` (same order).
void AppendSliced(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, Rect area, Vec4 border,
                  Rect textureRect, Vec2 textureSize, Vec4 borderTexels, Color color);

}  // namespace Brimwell::Engine
