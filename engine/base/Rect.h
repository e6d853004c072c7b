// An axis-aligned rectangle: origin at its bottom-left corner.
#pragma once

#include <algorithm>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    // Expects a width of zero or more; a negative one puts the right edge left of the origin, and
    // containsPoint then matches nothing.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }

    /// Points on the edges count as inside.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    /// Touching edges count as intersecting.
    constexpr bool intersectsRect(const Rect& r) const {
        // Two rects are apart only if one ends before the other begins on some axis. Spans 0..10
        // and 10..20 share 10, so they still meet.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The smallest rect covering both. An empty rect still counts through its origin: ZERO joined
    // with (5, 5, 10, 10) gives (0, 0, 15, 15).
    Rect unionWithRect(const Rect& r) const {
        float x0 = std::min(getMinX(), r.getMinX());
        float y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX());
        float y1 = std::max(getMaxY(), r.getMaxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;

    // Defined after the struct, because Rect is still incomplete here.
    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

}  // namespace engine
