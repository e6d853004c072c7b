// Writes a sprite sheet's property list in the texture-packer layout the
// engine reads (format 2, trimmed, colours premultiplied, frames upright or
// turned a quarter clockwise).
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/OpaqueRegions.h"

namespace assetgen {

struct SheetFrame {
    std::string name;
    /// Top-left corner in the sheet picture (y down) and the size of what is
    /// stored, upright: the picture trimmed of its transparent border.
    int x = 0, y = 0, width = 0, height = 0;
    /// The untrimmed picture's size, and where the stored part's top-left
    /// corner sits in it (y down).
    int sourceWidth = 0, sourceHeight = 0;
    int trimX = 0, trimY = 0;
    /// Stored turned a quarter clockwise: it covers height x width texels from (x, y).
    bool rotated = false;
    /// A sliced frame ("capInsets"): the stretchable middle in texels of the
    /// stored part (capWidth 0 for a plain frame), and the size the stored
    /// part is shown stretched to, from (trimX, trimY) of the source.
    int capX = 0, capY = 0, capWidth = 0, capHeight = 0;
    int slicedWidth = 0, slicedHeight = 0;
    /// Where the frame is opaque through and through ("opaqueRegions"), in
    /// texels of the sheet picture.
    std::vector<TexelRect> opaqueRegions;

    bool sliced() const { return capWidth > 0 && capHeight > 0; }
};

class PlistWriter {
public:
    /// The whole document for a sheet whose picture is `textureFileName` of
    /// `sheetWidth` x `sheetHeight` texels; `rgb565`: an opaque sheet the
    /// game keeps in 16 bits a texel.
    static std::string sheet(const std::vector<SheetFrame>& frames, const std::string& textureFileName,
                             int sheetWidth, int sheetHeight, bool rgb565 = false);
    /// `text` with &, < and > written as entities.
    static std::string escape(const std::string& text);
};

}  // namespace assetgen
