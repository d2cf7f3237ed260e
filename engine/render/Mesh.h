#pragma once
// Triangles in an object's own units: positions, optional per-vertex colours (white when absent) and
// UVs ((0, 0) when absent), and indices in threes. Both windings draw (no culling). The GPU copy is
// made on the first draw after a change.
//
// Ownership: shared_ptr; a mesh drawer holds a shared reference.
#include "engine/core/Math.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Brimwell::Engine {

struct Bounds {
    Vec3 min;
    Vec3 max;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    // A mesh that changes often (every frame) asks the driver for a buffer meant for that.
    void MarkDynamic() { dynamic_ = true; }
    bool IsDynamic() const { return dynamic_; }

    // Drops every vertex and index.
    void Clear();
    void SetVertices(std::span<const Vec3> positions);
    // Either empty or one per vertex (checked at draw time: a mismatch draws the mesh white / at UV 0).
    void SetColors(std::span<const Color> colors);
    void SetUVs(std::span<const Vec2> uvs);
    // Throws ArgumentError when the count is not a multiple of 3, ArgumentOutOfRangeError when an
    // index is not below the vertex count.
    void SetTriangles(std::span<const std::uint32_t> indices);

    const std::vector<Vec3>& Vertices() const { return positions_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<Vec2>& UVs() const { return uvs_; }
    const std::vector<std::uint32_t>& Triangles() const { return indices_; }
    // The box around every vertex ((0,0,0) twice for an empty mesh).
    Bounds ComputeBounds() const;

    // engine/render's own use: uploads when changed and binds the vertex array; false when empty.
    bool BindForDraw() const;
    int IndexCount() const { return uploadedIndexCount_; }

private:
    void FreeGl() const;
    std::vector<Vec3> positions_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    bool dynamic_ = false;
    mutable bool dirty_ = true;
    mutable unsigned vertexArray_ = 0;
    mutable unsigned vertexBuffer_ = 0;
    mutable unsigned indexBuffer_ = 0;
    mutable unsigned generation_ = 0;
    mutable int uploadedIndexCount_ = 0;
};

}  // namespace Brimwell::Engine
