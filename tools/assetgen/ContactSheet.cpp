// Grid of thumbnails on a checkerboard (so transparency shows), a title bar per
// sheet, the frame name and size under each thumbnail.
#include "tools/assetgen/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "tools/assetgen/Texels.h"

namespace assetgen {

namespace {

// Lays out thumbnails of built pictures on one tall page and writes it as a PNG. write() first has
// groupsOf() sort the frames into titled blocks, adds up the page height from them, and then draws
// block by block with the same row arithmetic. Plain frames are painted straight from their sheet
// through a clip and, when turned, a pattern matrix. Sliced frames go through atFullSize(), which
// computes the stretched picture texel by texel with sample() and uprightTexel(). The sheets are
// borrowed from the caller throughout and must outlive the call.
constexpr int kColumns = 8;
// A cell is 20 wider than its thumbnail, which leaves the gap between columns; the page is 8 * 190
// + 20 = 1540 wide.
constexpr int kCell = 190;
constexpr int kThumb = 170;
constexpr int kLabel = 30;
constexpr int kTitle = 44;
constexpr int kWidth = kColumns * kCell + 20;

// One titled block of thumbnails: a sheet, or all standalone files together.
struct Entry {
    // Borrowed from the BuiltPicture, not owned, so an entry must not outlive the list it was made
    // from. The frame beside it is a copy.
    cairo_surface_t* picture;
    SheetFrame frame;
};
struct Group {
    std::string title;
    std::vector<Entry> entries;
};

// Rounds up: 8 entries give (8 + 7) / 8 = 1 row, 9 give 2, and none give 0.
int rowsOf(const Group& g) { return (static_cast<int>(g.entries.size()) + kColumns - 1) / kColumns; }

// Sheets keep the order they were built in, and a sheet without frames still gets its title. The
// standalone pictures share one block at the end, which is left out when there are none.
std::vector<Group> groupsOf(const std::vector<BuiltPicture>& built) {
    std::vector<Group> groups;
    Group files{"FILES (standalone pictures)", {}};
    for (const BuiltPicture& b : built) {
        if (b.isSheet) {
            Group g{"SHEET " + b.name + "  (" +
                        std::to_string(cairo_image_surface_get_width(b.picture.get())) + " x " +
                        std::to_string(cairo_image_surface_get_height(b.picture.get())) + ")",
                    {}};
            for (const SheetFrame& f : b.frames) g.entries.push_back({b.picture.get(), f});
            groups.push_back(g);
        } else {
            for (const SheetFrame& f : b.frames) files.entries.push_back({b.picture.get(), f});
        }
    }
    if (!files.entries.empty()) groups.push_back(files);
    return groups;
}

void checker(cairo_t* cr, double x, double y, double w, double h) {
    // A clip can only shrink until it is restored, so without this pair the later drawing would be
    // confined to the first thumbnail. The clip also trims the last squares when the area is no
    // multiple of 10.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 10 < h; ++j)
        for (int i = 0; i * 10 < w; ++i) {
            double v = ((i + j) % 2) ? 0.86 : 0.96;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Text that is too long is made smaller, not cut: at size 20, an advance of 3032 in a width of
// 1516 gives size 10. y is the baseline, and the font face and colour are whatever the caller has
// set.
void label(cairo_t* cr, const std::string& s, double x, double y, double size, double maxWidth) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    if (ext.x_advance > maxWidth) cairo_set_font_size(cr, size * maxWidth / ext.x_advance);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// The texel at column x, row y of the frame as it stands upright, in its
// stored rectangle (clamped to it).
uint32_t uprightTexel(cairo_surface_t* sheet, const SheetFrame& f, int x, int y) {
    // Width and height are those of the upright frame, and both must be at least 1 for the clamp
    // to hold. A turned 30x10 frame stored at (100, 50) takes up 10x30 in the sheet: upright (0,
    // 0) is read from (109, 50) and (29, 9) from (100, 79).
    x = std::clamp(x, 0, f.width - 1), y = std::clamp(y, 0, f.height - 1);
    const int sx = f.rotated ? f.x + f.height - 1 - y : f.x + x, sy = f.rotated ? f.y + x : f.y + y;
    return *texel(sheet, sx, sy);
}

// Filtered like a texture: at (u, v) in texels of the upright frame, the
// four nearest texel centres mixed by distance, channel by channel
// (premultiplied, as GL mixes them).
uint32_t sample(cairo_surface_t* sheet, const SheetFrame& f, double u, double v) {
    // Texel centres sit at halves, so u = 11 falls midway between texels 10 and 11. floor is
    // needed near the edge: u = 0.25 gives x = -0.25, x0 = -1 and fx = 0.75, and the clamp then
    // turns both neighbours into texel 0.
    const double x = u - 0.5, y = v - 0.5;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    const uint32_t t[4] = {uprightTexel(sheet, f, x0, y0), uprightTexel(sheet, f, x0 + 1, y0),
                           uprightTexel(sheet, f, x0, y0 + 1), uprightTexel(sheet, f, x0 + 1, y0 + 1)};
    // The four weights add up to 1, so a mixed channel stays within 0..255 and does not spill into
    // the next one when shifted back.
    const double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double c = 0;
        for (int i = 0; i < 4; ++i) c += w[i] * ((t[i] >> shift) & 0xff);
        out |= static_cast<uint32_t>(std::lround(c)) << shift;
    }
    return out;
}

}  // namespace

Surface ContactSheet::atFullSize(cairo_surface_t* sheet, const SheetFrame& f) {
    // The texels are read directly from memory, so cairo must finish pending drawing first; the
    // mark_dirty call at the end is its counterpart for the texels written here.
    cairo_surface_flush(sheet);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, f.sourceWidth, f.sourceHeight);
    // What the stored part covers in the source, and how it is cut.
    const int shownWidth = f.sliced() ? f.slicedWidth : f.width;
    const int shownHeight = f.sliced() ? f.slicedHeight : f.height;
    // The caps are measured within the stored upright part, so the right and bottom borders are
    // what remains of its width and height.
    Slices slices;
    if (f.sliced()) {
        slices.left = f.capX, slices.top = f.capY;
        slices.middleWidth = f.capWidth, slices.middleHeight = f.capHeight;
        slices.right = f.width - f.capX - f.capWidth, slices.bottom = f.height - f.capY - f.capHeight;
    }
    for (int y = 0; y < f.sourceHeight; ++y) {
        uint32_t* row = texelRow(out, y);
        for (int x = 0; x < f.sourceWidth; ++x) {
            // Output texels outside the shown part are the trimmed margin and become transparent.
            // The 0.5 added below samples at the texel's centre, which makes the borders of a
            // sliced frame come out texel for texel.
            const int u = x - f.trimX, v = y - f.trimY;
            if (u < 0 || v < 0 || u >= shownWidth || v >= shownHeight)
                row[x] = 0;
            else if (f.sliced())
                row[x] = sample(sheet, f, slices.sourceX(u + 0.5, shownWidth),
                                slices.sourceY(v + 0.5, shownHeight));
            else
                row[x] = uprightTexel(sheet, f, u, v);
        }
    }
    cairo_surface_mark_dirty(out);
    return Surface(out, cairo_surface_destroy);
}

bool ContactSheet::write(const std::vector<BuiltPicture>& built, const std::string& path,
                         std::string& error) {
    std::vector<Group> groups = groupsOf(built);
    // This sum must match how y advances in the drawing loop, or the last blocks run off the page.
    // A block of 9 entries takes 44 + 2 * 220 + 10 = 494.
    int height = 10;
    for (const Group& g : groups) height += kTitle + rowsOf(g) * (kCell + kLabel) + 10;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, height);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);

    int y = 10;
    for (const Group& g : groups) {
        cairo_set_source_rgb(cr, 0.22, 0.3, 0.5);
        cairo_rectangle(cr, 0, y, kWidth, kTitle - 6);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        label(cr, g.title, 12, y + 27, 20, kWidth - 24);
        y += kTitle;
        for (size_t i = 0; i < g.entries.size(); ++i) {
            const SheetFrame& f = g.entries[i].frame;
            const size_t row = i / kColumns;
            double cx = 10 + (i % kColumns) * kCell, cy = y + row * (kCell + kLabel);
            checker(cr, cx, cy, kThumb, kThumb);
            // The untrimmed picture, with its stored part where it was cut from.
            double s = std::min(1.0, double(kThumb) / std::max(f.sourceWidth, f.sourceHeight));
            double tw = f.sourceWidth * s, th = f.sourceHeight * s;
            cairo_save(cr);
            // Shifts before scaling, so that the drawing below can use the frame's own units. A
            // 340x170 frame gets s = 0.5 and sits 42.5 below the top of its square; smaller frames
            // are not enlarged.
            cairo_translate(cr, cx + (kThumb - tw) / 2, cy + (kThumb - th) / 2);
            cairo_scale(cr, s, s);
            // The surface returned by atFullSize() is a temporary, but cairo's source pattern
            // holds its own reference, so it lives until the paint.
            if (f.sliced()) {
                // Stretched to its full size first, as the game shows it.
                cairo_set_source_surface(cr, atFullSize(g.entries[i].picture, f).get(), 0, 0);
            } else {
                // The clip keeps neighbouring frames of the sheet out of the thumbnail.
                cairo_rectangle(cr, f.trimX, f.trimY, f.width, f.height);
                cairo_clip(cr);
                cairo_set_source_surface(cr, g.entries[i].picture, f.trimX - f.x, f.trimY - f.y);
                if (f.rotated) {
                    // Stored turned clockwise: upright (u, v) of the stored part is
                    // sheet (x + height - v, y + u).
                    cairo_matrix_t turn;
                    // Maps thumbnail coordinates to sheet coordinates, replacing the plain offset
                    // set above, so it has to follow cairo_set_source_surface. For a 30x10 frame
                    // stored at (100, 50) with trim (4, 6), the point (4, 6) reads (110, 50) and
                    // (34, 16) reads (100, 80).
                    cairo_matrix_init(&turn, 0, 1, -1, 0, f.x + f.height + f.trimY, f.y - f.trimX);
                    cairo_pattern_set_matrix(cairo_get_source(cr), &turn);
                }
            }
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            label(cr, f.name, cx, cy + kThumb + 14, 12, kCell - 8);
            cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
            label(cr, std::to_string(f.sourceWidth) + "x" + std::to_string(f.sourceHeight), cx,
                  cy + kThumb + 28, 11, kCell - 8);
        }
        y += rowsOf(g) * (kCell + kLabel) + 10;
    }
    cairo_destroy(cr);
    // Cairo keeps errors in its objects, so a page surface that could not be created also shows up
    // in this status. The surface is released before the test, which covers both returns.
    cairo_status_t status = cairo_surface_write_to_png(out, path.c_str());
    cairo_surface_destroy(out);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace assetgen
