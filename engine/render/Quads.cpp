/*
 * Appends rectangles as four vertices and six indices to lists the caller owns. AppendSliced cuts
 * the target area and the texture area into three columns and three rows each, then passes the
 * nine cells to AppendQuad, which skips those without area.
 */
#include "engine/render/Quads.h"

namespace Brimwell::Engine {

void AppendQuad(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1,
                Color color) {
    // The negated comparisons also catch NaN, which compares false with everything.
    if (!(p1.x > p0.x) || !(p1.y > p0.y)) return;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({{p0.x, p0.y, 0}, color, {uv0.x, uv0.y}});
    vertices.push_back({{p1.x, p0.y, 0}, color, {uv1.x, uv0.y}});
    vertices.push_back({{p1.x, p1.y, 0}, color, {uv1.x, uv1.y}});
    vertices.push_back({{p0.x, p1.y, 0}, color, {uv0.x, uv1.y}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::array<float, 4> SliceCuts(float start, float length, float lowBorder, float highBorder) {
    const float borders = lowBorder + highBorder;
    // With length 10 and borders 12 and 8 the factor is 0.5, and both inner cuts land on start +
    // 6, so the middle cell has no width.
    const float shrink = borders > length && borders > 0 ? length / borders : 1.0f;
    return {start, start + lowBorder * shrink, start + length - highBorder * shrink, start + length};
}

void AppendSliced(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, Rect area, Vec4 border,
                  Rect textureRect, Vec2 textureSize, Vec4 borderTexels, Color color) {
    const auto xs = SliceCuts(area.x, area.width, border.x, border.z);
    const auto ys = SliceCuts(area.y, area.height, border.y, border.w);
    const Rect& t = textureRect;
    const float tw = textureSize.x;
    const float th = textureSize.y;
    // Texture cuts do not shrink with the area's borders, so a squeezed corner still shows all its
    // texels, only smaller.
    const std::array<float, 4> us{t.x / tw, (t.x + borderTexels.x) / tw, (t.XMax() - borderTexels.z) / tw, t.XMax() / tw};
    const std::array<float, 4> vs{t.y / th, (t.y + borderTexels.y) / th, (t.YMax() - borderTexels.w) / th, t.YMax() / th};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            AppendQuad(vertices, indices, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                       {us[column + 1], vs[row + 1]}, color);
}

}  // namespace Brimwell::Engine
