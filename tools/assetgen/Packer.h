// Places rectangles in one picture without overlap (maximal rectangles),
// searching many sheet shapes for the one with the fewest texels once cut
// down to what its items use.
#pragma once

#include <vector>

namespace assetgen {

struct PackItem {
    /// The item's size upright.
    int width = 0;
    int height = 0;
    /// Top-left corner in the sheet, set by Packer::pack.
    int x = 0;
    int y = 0;
    /// Stored turned a quarter: it covers height x width texels from (x, y).
    bool turned = false;
};

class Packer {
public:
    /// Places every item, leaving `padding` texels free around each, in the
    /// sheet of at most `maxSide` a side with the smallest area once cut
    /// down to the part used (sides need not be powers of two). Sheets of
    /// many widths are tried, each with a few placement rules and item
    /// orders, and the same with heights; of equal areas the squarer, then
    /// the narrower wins, then the first tried, so the result is the same on
    /// every run. With `mayTurn`, items may be turned a quarter where that
    /// gives a smaller sheet than any upright packing. Returns false (items
    /// unplaced, sizes untouched) when they do not fit `maxSide`.
    static bool pack(std::vector<PackItem>& items, int maxSide, int padding, int& sheetWidth,
                     int& sheetHeight, bool mayTurn = false);

    /// Places the items upright in a sheet of exactly `width` x `height`
    /// (best short side fit, largest first); false when they do not fit.
    static bool packInto(std::vector<PackItem>& items, int width, int height, int padding);
};

}  // namespace assetgen
