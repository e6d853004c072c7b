// The quads a sprite draws its picture with: one for a plain frame, up to
// nine for a sliced one.
#pragma once

#include <cstddef>

#include "engine/base/Rect.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// A sliced picture is cut by its cap insets into three columns and three
/// rows. Laid over a box, the corners keep their size, the top and bottom
/// edges stretch across, the left and right ones up, the middle both ways;
/// a box narrower (or lower) than the two caps together shrinks the caps to
/// fit and leaves the middle out. A piece drawn at another size than its
/// texels samples from half a texel inside them, so filtering never reaches
/// across a seam into the next piece or past the frame into the sheet's
/// padding; a piece at its own size maps texel for texel. Along an axis
/// that is not stretched at all the three pieces are drawn as one.
class NineSlice {
public:
    static constexpr size_t kMaxQuads = 9;

    /// What the picture is made from, in texels.
    struct Source {
        /// Where the frame is stored in the texture (top-left, y down) and its
        /// upright size; rotated as in SpriteFrame.
        Rect rect;
        bool rotated = false;
        Size textureSize;
        /// The stretchable middle in texels of the upright frame (y down); the
        /// whole frame for a plain picture.
        Rect capInsets;
    };

    /// Writes the quads that draw `source` over `box` (y up), mirrored inside
    /// it as flipped, into `out` (room for kMaxQuads): positions and texture
    /// coordinates, colours untouched. Pieces without area are left out;
    /// returns how many quads were written.
    static size_t layOut(const Source& source, const Rect& box, bool flippedX, bool flippedY, Quad* out);
};

}  // namespace engine
