// A 2-D point or vector in design units (or pixels, where a function says so).
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison with no tolerance, so results of float arithmetic that differ by rounding
    // are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths; compare it with a squared limit, as (3,
    // 4) gives 25 here but 5 from length().
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector, negative when clockwise, zero when
    // parallel: (1, 0) with (0, 1) gives 1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    Vec2 normalized() const {
        float l = length();
        // A zero vector has no direction and stays zero; dividing by its length would give NaN.
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    /// Angle from the x axis in radians, counter-clockwise.
    float angle() const { return std::atan2(y, x); }
    // t is not clamped: from (0, 0) to (10, 0), 0.5 gives (5, 0) and 1.5 runs past the end to (15,
    // 0).
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};

}  // namespace engine
