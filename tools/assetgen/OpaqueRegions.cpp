/*
 * Finds large opaque rectangles within one area of a cairo image, largest first. The area is
 * scanned in bands of 16 rows, each reduced to its longest opaque run of columns; a run that lines
 * up with the open rectangle extends it, any other long enough starts a new one. Finished
 * rectangles then grow row by row, lose a texel on each side, and are filtered by size and cut to
 * the allowed number. Results are in sheet coordinates, not relative to the area.
 */
#include "tools/assetgen/OpaqueRegions.h"

#include <algorithm>
#include <cstdint>

#include "tools/assetgen/Texels.h"

namespace assetgen {

std::vector<TexelRect> findOpaqueRegions(cairo_surface_t* sheet, int x, int y, int width, int height,
                                         int minSide, size_t maxRegions) {
    std::vector<TexelRect> regions;
    // Cairo has to finish pending drawing before the pixels are read directly.
    cairo_surface_flush(sheet);
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, cairo_image_surface_get_width(sheet));
    const int y1 = std::min(y + height, cairo_image_surface_get_height(sheet));
    if (!cairo_image_surface_get_data(sheet) || maxRegions == 0 || x1 - x0 < minSide + 2 ||
        y1 - y0 < minSide + 2)
        return regions;

    // Rows go by bands: in each, the longest run of columns opaque on every
    // row. A run that lines up with the one above (most of both widths in
    // common) extends it down, narrowed to what they share.
    constexpr int kBand = 16;
    std::vector<uint32_t> columnAnd(static_cast<size_t>(x1 - x0));
    struct Open {
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    std::vector<Open> found;
    Open open;
    bool isOpen = false;
    auto close = [&] {
        if (isOpen) found.push_back(open);
        isOpen = false;
    };
    for (int top = y0; top < y1; top += kBand) {
        const int bottom = std::min(top + kBand, y1);
        std::fill(columnAnd.begin(), columnAnd.end(), ~uint32_t{0});
        for (int r = top; r < bottom; ++r) {
            const uint32_t* texels = texelRow(sheet, r) + x0;
            // A bit survives only if it is set on every row, so a column keeps full alpha just
            // when all its texels in the band have it.
            for (size_t col = 0; col < columnAnd.size(); ++col) columnAnd[col] &= texels[col];
        }
        int bestLeft = 0, bestRight = 0;
        for (int col = 0, n = static_cast<int>(columnAnd.size()); col < n;) {
            if (!isOpaqueTexel(columnAnd[static_cast<size_t>(col)])) {
                ++col;
                continue;
            }
            int end = col;
            while (end < n && isOpaqueTexel(columnAnd[static_cast<size_t>(end)])) ++end;
            if (end - col > bestRight - bestLeft) bestLeft = col, bestRight = end;
            col = end;
        }
        if (bestRight - bestLeft < minSide + 2) {
            close();
            continue;
        }
        const int left = x0 + bestLeft, right = x0 + bestRight;
        if (isOpen) {
            // Negative when the runs lie apart, which fails the test below. Runs 0 to 160 and 10
            // to 170 share 150, and 150 * 8 = 1200 reaches 160 * 7 = 1120, so they join as 10 to
            // 160.
            const int shared = std::min(right, open.right) - std::max(left, open.left);
            const int wider = std::max(right - left, open.right - open.left);
            if (shared * 8 >= wider * 7) {
                open.left = std::max(left, open.left);
                open.right = std::min(right, open.right);
                open.bottom = bottom;
                continue;
            }
            close();
        }
        open = {left, right, top, bottom};
        isOpen = true;
    }
    close();
    // Bands cut rows off at their edges: each region grows up and down by
    // whole rows that are opaque across it.
    auto rowOpaque = [&](int r, const Open& o) {
        const uint32_t* texels = texelRow(sheet, r);
        return std::all_of(texels + o.left, texels + o.right, isOpaqueTexel);
    };
    for (Open& o : found) {
        while (o.top > y0 && rowOpaque(o.top - 1, o)) --o.top;
        while (o.bottom < y1 && rowOpaque(o.bottom, o)) ++o.bottom;
        const TexelRect inner{o.left + 1, o.top + 1, o.right - o.left - 2, o.bottom - o.top - 2};
        // Repeated narrowing can leave a region too slim, so the size is tested again here.
        if (inner.width >= minSide && inner.height >= minSide) regions.push_back(inner);
    }
    // Sorting by area first means the cut drops the smallest; equal areas stay in the order found.
    std::stable_sort(regions.begin(), regions.end(), [](const TexelRect& a, const TexelRect& b) {
        return a.width * a.height > b.width * b.height;
    });
    if (regions.size() > maxRegions) regions.resize(maxRegions);
    return regions;
}

}  // namespace assetgen
