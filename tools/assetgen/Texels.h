// Direct access to the texels of a cairo ARGB32 picture (premultiplied,
// alpha in the top byte); flush the surface before reading and mark it
// dirty after writing.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>

namespace assetgen {

/// Row `y` of `surface`.
inline uint32_t* texelRow(cairo_surface_t* surface, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                       static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

/// The texel at column x, row y.
inline uint32_t* texel(cairo_surface_t* surface, int x, int y) { return texelRow(surface, y) + x; }

inline bool isOpaqueTexel(uint32_t texel) { return texel >> 24 == 0xff; }

}  // namespace assetgen
