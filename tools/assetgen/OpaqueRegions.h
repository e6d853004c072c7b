// Where a sheet frame is opaque enough that nothing under it shows: the
// sheet records it, and the game's renderer leaves out what lies beneath.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <vector>

namespace assetgen {

/// A rectangle of a sheet's picture, in texels (y down).
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TexelRect&) const = default;
};

/// Parts of the rectangle (x, y, width, height) of `sheet` (ARGB32) where
/// smooth sampling anywhere inside gives alpha 255: runs of fully opaque
/// texels found by bands of rows, merged down the picture, grown by whole
/// opaque rows and shrunk by one texel on every side (a sample reads the
/// texels around it). At most `maxRegions`, the largest first, each at
/// least `minSide` texels both ways.
std::vector<TexelRect> findOpaqueRegions(cairo_surface_t* sheet, int x, int y, int width, int height,
                                         int minSide = 8, size_t maxRegions = 8);

}  // namespace assetgen
