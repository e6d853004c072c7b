// Checks on quads in world space that the renderer's policies rest on:
// whether a quad is an upright rectangle, whether it maps texels one to one
// onto pixels, and how many target pixels it covers.
#pragma once

#include <cmath>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// How world space lies on a target's pixels.
struct PixelGrid {
    /// The part of the target drawn on, in pixels, origin bottom left.
    Rect viewport;
    /// What the viewport spans, in world units.
    Size extent;
    /// Target pixels per square world unit.
    float pixelsPerArea = 1;
};

namespace quad {

/// Tolerance of the geometry checks, in world units or texels.
inline constexpr float kEps = 1e-3f;
/// Tolerance for texture coordinates (0 to 1 across a texture): well under
/// a texel of the largest one.
inline constexpr float kFlat = 1e-6f;

inline bool nearlySame(float a, float b) { return std::fabs(a - b) <= kEps; }

/// Whether corners (bl, br, tl, tr) form an upright rectangle.
inline bool isUprightRect(const Vertex* q) {
    return nearlySame(q[0].x, q[2].x) && nearlySame(q[1].x, q[3].x) && nearlySame(q[0].y, q[1].y) &&
           nearlySame(q[2].y, q[3].y);
}

/// Whether the quad (bl, br, tl, tr) puts the centres of a texture of
/// `texturePixels` on pixel centres of `grid`, so that blocky sampling gives
/// the colours smooth sampling gives.
bool mapsTexelsExactly(const Vertex* q, Size texturePixels, const PixelGrid& grid);

/// Target pixels the quad (bl, br, tl, tr) covers: its area, times the share
/// of its bounding box on the target.
double coveredPixels(const Vertex* q, const PixelGrid& grid);

}  // namespace quad
}  // namespace engine
