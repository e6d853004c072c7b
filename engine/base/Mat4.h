// A 4 x 4 column-major matrix, as GL wants it. The scene graph only builds
// 2-D affine transforms, but the projection is a full 4 x 4.
#pragma once

#include <array>

#include "engine/base/Vec2.h"

namespace engine {

struct Mat4 {
    /// m[column * 4 + row]
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(float x, float y, float z = 0);
    static Mat4 scaling(float sx, float sy, float sz = 1);
    /// Turns by `radians` counter-clockwise about z (math convention).
    static Mat4 rotationZ(float radians);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

    Mat4 operator*(const Mat4& o) const;
    bool operator==(const Mat4&) const = default;

    /// Transforms the point (x, y, 0, 1) and returns its x and y.
    Vec2 transformPoint(Vec2 p) const;
    /// Transforms the direction (x, y, 0, 0).
    Vec2 transformVector(Vec2 v) const;
    /// The general inverse; identity when the matrix is singular.
    Mat4 inverse() const;

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

}  // namespace engine
