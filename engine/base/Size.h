// A width and height.
#pragma once

#include "engine/base/Vec2.h"

namespace engine {

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
    // One side of zero or less is enough, so (10, 0) is empty despite its width.
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr Vec2 toVec2() const { return {width, height}; }

    // Only declared here: a constexpr member cannot have the type of the struct still being
    // defined.
    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0, 0};

}  // namespace engine
