/*
 * Both effects hand their offsets to AddCopies, which rebuilds the geometry with the tinted copies
 * first and the original last. Each effect works on what the previous one left, so sizes multiply:
 * an outline makes 5 times the vertices, and a shadow after it makes 10.
 */
#include "engine/ui/TextEffects.h"

#include <initializer_list>

namespace Brimwell::Engine {

namespace {

// Puts one copy per offset in front of the original triangles, so the original draws last (on top).
void AddCopies(UiGeometry& geometry, Color color, std::initializer_list<Vec2> offsets) {
    if (geometry.vertices.empty()) return;
    // The originals are set aside before Clear, because the buffers are refilled from them.
    const std::vector<Vertex> original = geometry.vertices;
    const std::vector<std::uint32_t> triangles = geometry.indices;
    const std::vector<UiGeometry::TextureRun> runs = geometry.runs;
    const auto count = static_cast<std::uint32_t>(original.size());
    geometry.Clear();
    std::uint32_t copy = 0;
    for (const Vec2 offset : offsets) {
        for (Vertex v : original) {
            v.position.x += offset.x;
            v.position.y += offset.y;
            v.color = {color.r, color.g, color.b, color.a * v.color.a};
            geometry.vertices.push_back(v);
        }
        // Indices shift by whole vertex blocks: with 4 vertices, index 1 of copy 2 becomes 9.
        for (const std::uint32_t i : triangles) geometry.indices.push_back(i + copy * count);
        ++copy;
    }
    geometry.vertices.insert(geometry.vertices.end(), original.begin(), original.end());
    for (const std::uint32_t i : triangles) geometry.indices.push_back(i + copy * count);
    // Each copy repeats the texture runs of the original.
    if (!runs.empty()) {
        // The bound is inclusive because the last round serves the original, whose indices follow
        // all the copies.
        for (std::size_t c = 0; c <= copy; ++c)
            for (const UiGeometry::TextureRun& run : runs)
                geometry.runs.push_back({run.firstIndex + c * triangles.size(), run.texture});
    }
}

}  // namespace

void Shadow::ModifyMesh(UiGeometry& geometry) const { AddCopies(geometry, effectColor, {distance}); }

void Outline::ModifyMesh(UiGeometry& geometry) const {
    const float x = distance.x;
    const float y = distance.y;
    AddCopies(geometry, effectColor, {Vec2{x, y}, Vec2{x, -y}, Vec2{-x, y}, Vec2{-x, -y}});
}

}  // namespace Brimwell::Engine
