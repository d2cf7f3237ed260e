/*
 * Gives the renderer plain float value types and a 4 x 4 matrix, nearly all of it usable in
 * constant expressions. The matrix factories start from the identity and overwrite single entries.
 * Points count as columns, so in A * B the right-hand matrix B acts first, and a view-projection
 * is built as projection * view.
 */
#pragma once
// The small vector and matrix types the renderer works in. Matrices are column-major, as GL reads them.
#include <array>
#include <cmath>

namespace Brimwell::Engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact float comparison: values that differ by rounding are unequal, and a NaN makes a vector
    // unequal to itself.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    constexpr bool operator==(const Vec3&) const = default;
};

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    constexpr bool operator==(const Vec4&) const = default;
};

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4 Identity() { return {}; }
    static constexpr Matrix4 Translation(float x, float y, float z = 0.0f) {
        Matrix4 r;
        r.m[12] = x;
        r.m[13] = y;
        r.m[14] = z;
        return r;
    }
    static constexpr Matrix4 Scaling(float x, float y, float z = 1.0f) {
        Matrix4 r;
        r.m[0] = x;
        r.m[5] = y;
        r.m[10] = z;
        return r;
    }
    // Maps x in [left, right] and y in [bottom, top] to clip space; z passes through untouched.
    static constexpr Matrix4 Orthographic(float left, float right, float bottom, float top) {
        // With left 0 and right 800, m[0] is 0.0025 and m[12] is -1, so x = 0 lands on -1 and x =
        // 800 on 1. Equal opposite sides would divide by zero.
        Matrix4 r;
        r.m[0] = 2.0f / (right - left);
        r.m[5] = 2.0f / (top - bottom);
        r.m[10] = 0.0f;
        r.m[12] = -(right + left) / (right - left);
        r.m[13] = -(top + bottom) / (top - bottom);
        return r;
    }

    // Row 1, column 3 reads m[13], the y translation.
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }

    constexpr Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, c);
                r.m[c * 4 + row] = sum;
            }
        }
        return r;
    }

    // Takes the point's w as 1 and neither computes nor divides by the resulting w, so a
    // perspective matrix needs more than this.
    constexpr Vec3 TransformPoint(const Vec3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
};

}  // namespace Brimwell::Engine
