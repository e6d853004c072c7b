// Places rectangles in one picture without overlap (maximal rectangles,
// best short side fit) in the smallest power-of-two picture they fit, cut
// down to what they use.
#pragma once

#include <vector>

namespace assetgen {

struct PackItem {
    int width = 0;
    int height = 0;
    /// Top-left corner in the sheet, set by Packer::pack.
    int x = 0;
    int y = 0;
};

class Packer {
public:
    /// Places every item, leaving `padding` texels free around each. Tries
    /// power-of-two sheets from 64 up to `maxSide` on each side, smallest area
    /// first, and gives the first that holds them cut down to the part used
    /// (so sides need not be powers of two). Returns false (items unplaced)
    /// when they do not fit `maxSide`.
    static bool pack(std::vector<PackItem>& items, int maxSide, int padding, int& sheetWidth,
                     int& sheetHeight);

    /// Places the items in a sheet of exactly `width` x `height`; false when they do not fit.
    static bool packInto(std::vector<PackItem>& items, int width, int height, int padding);
};

}  // namespace assetgen
