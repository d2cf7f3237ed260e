/*
 * Keeps triangle geometry in CPU lists and copies it to GL buffers only when it is about to be
 * drawn. The setters replace a list and mark the mesh dirty; BindForDraw then creates the GL
 * objects if needed, interleaves the lists into vertices, uploads them and leaves the vertex array
 * bound. GL names belong to one device generation, so names from an older one are forgotten, not
 * deleted. Positions must be set before triangles, because indices are checked against the current
 * vertex count.
 */
#include "engine/render/Mesh.h"

#include "core/Errors.h"
#include "engine/render/Gl.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Vertex.h"

#include <algorithm>
#include <cstddef>

namespace Brimwell::Engine {

void SetVertexLayout() {
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

Mesh::~Mesh() { FreeGl(); }

void Mesh::FreeGl() const {
    // Names from an older generation may since have been given to other objects, so deleting them
    // here could free something this mesh does not own.
    if (vertexArray_ != 0 && Gl::HasContext() && generation_ == GraphicsDevice::Generation()) {
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
    }
    vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
}

// Keeps the GL objects for reuse: BindForDraw returns at the empty lists before it touches them.
void Mesh::Clear() {
    positions_.clear();
    colors_.clear();
    uvs_.clear();
    indices_.clear();
    dirty_ = true;
}

void Mesh::SetVertices(std::span<const Vec3> positions) {
    positions_.assign(positions.begin(), positions.end());
    dirty_ = true;
}

void Mesh::SetColors(std::span<const Color> colors) {
    colors_.assign(colors.begin(), colors.end());
    dirty_ = true;
}

void Mesh::SetUVs(std::span<const Vec2> uvs) {
    uvs_.assign(uvs.begin(), uvs.end());
    dirty_ = true;
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices) {
    if (indices.size() % 3 != 0) throw ArgumentError("The index count must be a multiple of 3.", "indices");
    // Every index is checked before the assignment, so a throw leaves the previous triangles in
    // place.
    for (const std::uint32_t i : indices) {
        if (i >= positions_.size()) throw ArgumentOutOfRangeError("indices", "A triangle index is not below the vertex count.");
    }
    indices_.assign(indices.begin(), indices.end());
    dirty_ = true;
}

Bounds Mesh::ComputeBounds() const {
    if (positions_.empty()) return {};
    // Starting at the first vertex, not at zero, keeps the origin out of the box: x values 2 and 5
    // give 2 to 5.
    Bounds b{positions_.front(), positions_.front()};
    for (const Vec3& p : positions_) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

bool Mesh::BindForDraw() const {
    if (indices_.empty() || positions_.empty() || !Gl::HasContext()) return false;
    if (vertexArray_ == 0 || generation_ != GraphicsDevice::Generation()) {
        if (generation_ != GraphicsDevice::Generation()) vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
        glGenVertexArrays(1, &vertexArray_);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        generation_ = GraphicsDevice::Generation();
        // New buffers hold nothing, so the lists must go up even if they have not changed since
        // the last upload.
        dirty_ = true;
    }
    glBindVertexArray(vertexArray_);
    if (dirty_) {
        // Vertices after a shrink of the position list would index past it: the indices were checked
        // against the list as it was, so drop those that no longer fit.
        std::vector<std::uint32_t> indices;
        indices.reserve(indices_.size());
        // Whole triangles are dropped, not single indices, so the rest stay in threes: with 4
        // positions left, (0, 1, 2) stays and (2, 3, 4) goes. The stored list keeps them all, so
        // they return at the next upload after the positions grow back.
        for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
            if (indices_[t] < positions_.size() && indices_[t + 1] < positions_.size() && indices_[t + 2] < positions_.size()) {
                indices.insert(indices.end(), {indices_[t], indices_[t + 1], indices_[t + 2]});
            }
        }
        std::vector<Vertex> vertices(positions_.size());
        const bool hasColors = colors_.size() == positions_.size();
        const bool hasUVs = uvs_.size() == positions_.size();
        for (std::size_t i = 0; i < positions_.size(); ++i) {
            vertices[i] = {positions_[i], hasColors ? colors_[i] : Color::White(), hasUVs ? uvs_[i] : Vec2{}};
        }
        const GLenum usage = dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), usage);
        SetVertexLayout();
        // The vertex array records this binding, so it must be made while that array is bound;
        // later clean draws then need only glBindVertexArray.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), usage);
        uploadedIndexCount_ = static_cast<int>(indices.size());
        dirty_ = false;
    }
    return uploadedIndexCount_ > 0;
}

}  // namespace Brimwell::Engine
