// The parts of a frame the sheet records as opaque hold nothing a smooth
// sample could see through, and cover most of what is opaque.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "tools/assetgen/OpaqueRegions.h"

namespace assetgen {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// An 80 x 80 sheet whose alpha is `shape(x, y)` (0 or 255).
template <typename Shape>
Surface shaped(Shape shape) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 80), cairo_surface_destroy);
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const uint32_t a = shape(x, y);
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = a << 24 | (a * 3 / 4) << 16 | (a / 2) << 8;
        }
    cairo_surface_mark_dirty(s.get());
    return s;
}

uint32_t alphaAt(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] >> 24;
}

TEST(OpaqueRegionsTest, RegionsHoldOnlyWhatSamplesOpaque) {
    using Shape = uint32_t (*)(int, int);
    struct Case {
        const char* name;
        Shape shape;
        TexelRect within;  // the frame's stored texels
        int leastArea;     // the regions cover at least this much
    };
    const Case cases[] = {
        {"transparent", [](int, int) -> uint32_t { return 0; }, {0, 0, 80, 80}, 0},
        {"opaque block",
         [](int x, int y) -> uint32_t { return x >= 10 && x < 70 && y >= 5 && y < 75 ? 255 : 0; },
         {0, 0, 80, 80},
         58 * 68},
        // Opaque along every edge, a hole in the middle.
        {"ring",
         [](int x, int y) -> uint32_t { return std::abs(x - 40) < 20 && std::abs(y - 40) < 20 ? 0 : 255; },
         {0, 0, 80, 80},
         2 * 78 * 18},
        // A slot from the top edge down into the middle.
        {"notch",
         [](int x, int y) -> uint32_t { return x >= 36 && x < 44 && y < 50 ? 0 : 255; },
         {0, 0, 80, 80},
         78 * 28},
        {"a disc",
         [](int x, int y) -> uint32_t {
             return (x - 40) * (x - 40) + (y - 40) * (y - 40) < 35 * 35 ? 255 : 0;
         },
         {0, 0, 80, 80},
         40 * 40},
        // Mostly opaque, with a see-through texel every few rows and columns.
        {"speckled",
         [](int x, int y) -> uint32_t { return x % 13 == 5 && y % 11 == 3 ? 0 : 255; },
         {0, 0, 80, 80},
         0},
        // A frame of a sheet: its regions are where it lies in the picture;
        // the frame opaque beside it does not count.
        {"frame beside an opaque one",
         [](int x, int) -> uint32_t { return x < 40 ? 255 : 0; },
         {40, 0, 40, 80},
         0},
        {"frame reaching past the picture",
         [](int, int) -> uint32_t { return 255; },
         {50, 50, 60, 60},
         28 * 28},
    };
    for (const Case& c : cases) {
        Surface sheet = shaped(c.shape);
        const std::vector<TexelRect> regions =
            findOpaqueRegions(sheet.get(), c.within.x, c.within.y, c.within.width, c.within.height, 8, 4);
        EXPECT_LE(regions.size(), 4u) << c.name;
        int area = 0;
        for (size_t i = 0; i < regions.size(); ++i) {
            const TexelRect& r = regions[i];
            area += r.width * r.height;
            EXPECT_GE(r.width, 8) << c.name;
            EXPECT_GE(r.height, 8) << c.name;
            if (i > 0) {
                EXPECT_GE(regions[i - 1].width * regions[i - 1].height, r.width * r.height)
                    << c.name << ": largest first";
            }
            // Smooth sampling anywhere inside reads the texels one around it:
            // each of those is opaque and inside the frame.
            for (int ty = r.y - 1; ty <= r.y + r.height; ++ty)
                for (int tx = r.x - 1; tx <= r.x + r.width; ++tx) {
                    ASSERT_TRUE(tx >= c.within.x && ty >= c.within.y && tx < c.within.x + c.within.width &&
                                ty < c.within.y + c.within.height && tx < 80 && ty < 80)
                        << c.name << " reads " << tx << "," << ty;
                    ASSERT_EQ(alphaAt(sheet.get(), tx, ty), 255u) << c.name << " reads " << tx << "," << ty;
                }
        }
        EXPECT_GE(area, c.leastArea) << c.name;
    }
}

}  // namespace
}  // namespace assetgen
