// Writes a sprite sheet's property list in the texture-packer layout the
// engine reads (format 2, frames upright, trimmed, colours premultiplied).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct SheetFrame {
    std::string name;
    /// Top-left corner in the sheet picture (y down) and the size of what is
    /// stored: the picture trimmed of its transparent border.
    int x = 0, y = 0, width = 0, height = 0;
    /// The untrimmed picture's size, and where the stored part's top-left
    /// corner sits in it (y down).
    int sourceWidth = 0, sourceHeight = 0;
    int trimX = 0, trimY = 0;
};

class PlistWriter {
public:
    /// The whole document for a sheet whose picture is `textureFileName` of
    /// `sheetWidth` x `sheetHeight` texels.
    static std::string sheet(const std::vector<SheetFrame>& frames, const std::string& textureFileName,
                             int sheetWidth, int sheetHeight);
    /// `text` with &, < and > written as entities.
    static std::string escape(const std::string& text);
};

}  // namespace assetgen
