// PNG reading and writing, and premultiplied alpha on the way in and out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Image.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

TEST(ImageTest, StraightAlphaRoundTripsThroughPremultiplication) {
    std::string path = testing::freshDir("image") + "round.png";
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 200, 100, 64, 10, 20, 30, 0, 255, 255, 255, 255};
    Image source;
    ASSERT_TRUE(source.initWithRawData(pixels, 2, 2, false));
    ASSERT_TRUE(source.saveToPNG(path, true));

    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(path));
    EXPECT_EQ(loaded.getWidth(), 2);
    EXPECT_EQ(loaded.getHeight(), 2);
    EXPECT_TRUE(loaded.hasAlpha());
    EXPECT_EQ(loaded.getPixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(loaded.getPixel(1, 0), 0x00321940u);  // (0, 200, 100) * 64 / 255
    EXPECT_EQ(loaded.getPixel(0, 1), 0x00000000u);  // fully transparent: colour gone
    EXPECT_EQ(loaded.getPixel(5, 5), 0u);           // outside

    // Saving the premultiplied picture writes straight alpha again (within rounding).
    std::string again = testing::freshDir("image_again") + "again.png";
    ASSERT_TRUE(loaded.saveToPNG(again, true));
    Image reloaded;
    ASSERT_TRUE(reloaded.initWithImageFile(again));
    EXPECT_EQ(reloaded.getData(), loaded.getData());
}

TEST(ImageTest, BrokenInputIsRefusedWithItsName) {
    std::string dir = testing::freshDir("image_broken");
    std::ofstream(dir + "text.png") << "not a picture";
    std::vector<uint8_t> valid = testing::solidImage(4, 4, Color4B::WHITE).encodePNG(true);
    ASSERT_FALSE(valid.empty());
    std::ofstream(dir + "cut.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(valid.data()), static_cast<std::streamsize>(valid.size() / 2));
    struct Case {
        std::string file;
        std::string named;
    };
    const Case cases[] = {
        {dir + "missing.png", "missing.png"}, {dir + "text.png", "text.png"}, {dir + "cut.png", "cut.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing::LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageFile(c.file));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_TRUE(log.has({"Image", c.named}));
    }
}

TEST(ImageTest, SavingFailsCleanly) {
    testing::LogCapture log;
    Image empty;
    EXPECT_FALSE(empty.saveToPNG(testing::freshDir("image_save") + "empty.png", true));
    Image red = testing::solidImage(2, 2, Color4B(255, 0, 0, 255));
    EXPECT_FALSE(red.saveToPNG("/proc/no/such/place.png", true));
    EXPECT_TRUE(log.has({"/proc/no/such/place.png"}));
}

// A picture whose alpha is `shape(x, y)` (0 or 255), colour anything.
template <typename Shape>
Image shaped(int width, int height, Shape shape) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = 200, p[1] = 100, p[2] = 50, p[3] = shape(x, y);
        }
    Image image;
    image.initWithRawData(pixels.data(), width, height, false);
    return image;
}

TEST(ImageTest, OpaqueRegionsHoldOnlyWhatSamplesOpaque) {
    using Shape = uint8_t (*)(int, int);
    struct Case {
        const char* name;
        Shape shape;
        Rect within;       // the rectangle asked about
        double leastArea;  // the regions cover at least this much
    };
    const Case cases[] = {
        {"transparent", [](int, int) -> uint8_t { return 0; }, Rect(0, 0, 80, 80), 0},
        {"opaque block",
         [](int x, int y) -> uint8_t { return x >= 10 && x < 70 && y >= 5 && y < 75 ? 255 : 0; },
         Rect(0, 0, 80, 80), 58 * 68},
        // Opaque along every edge, a hole in the middle.
        {"ring",
         [](int x, int y) -> uint8_t { return std::abs(x - 40) < 20 && std::abs(y - 40) < 20 ? 0 : 255; },
         Rect(0, 0, 80, 80), 2 * 78 * 18},
        // A slot from the top edge down into the middle.
        {"notch", [](int x, int y) -> uint8_t { return x >= 36 && x < 44 && y < 50 ? 0 : 255; },
         Rect(0, 0, 80, 80), 78 * 28},
        {"a disc",
         [](int x, int y) -> uint8_t {
             return (x - 40) * (x - 40) + (y - 40) * (y - 40) < 35 * 35 ? 255 : 0;
         },
         Rect(0, 0, 80, 80), 40 * 40},
        // A frame of a sheet: the regions are where it lies in the picture;
        // the other frame beside it does not count.
        {"frame in a sheet", [](int x, int) -> uint8_t { return x < 40 ? 255 : 0; }, Rect(40, 0, 40, 80), 0},
        {"frame reaching past the picture", [](int, int) -> uint8_t { return 255; }, Rect(50, 50, 60, 60),
         28 * 28},
    };
    for (const Case& c : cases) {
        const Image image = shaped(80, 80, c.shape);
        const auto x = static_cast<int>(c.within.origin.x), y = static_cast<int>(c.within.origin.y);
        const auto w = static_cast<int>(c.within.size.width), h = static_cast<int>(c.within.size.height);
        const std::vector<Rect> regions = image.findOpaqueRegions(x, y, w, h, 8, 4);
        EXPECT_LE(regions.size(), 4u) << c.name;
        double area = 0;
        for (size_t i = 0; i < regions.size(); ++i) {
            const Rect& r = regions[i];
            area += r.size.width * r.size.height;
            EXPECT_GE(r.size.width, 8) << c.name;
            EXPECT_GE(r.size.height, 8) << c.name;
            if (i > 0) {
                EXPECT_GE(regions[i - 1].size.width * regions[i - 1].size.height,
                          r.size.width * r.size.height)
                    << c.name << ": largest first";
            }
            // Smooth sampling anywhere inside reads the texels one around it:
            // each of those is opaque and inside the rectangle asked about.
            for (int ty = static_cast<int>(r.getMinY()) - 1; ty <= static_cast<int>(r.getMaxY()); ++ty)
                for (int tx = static_cast<int>(r.getMinX()) - 1; tx <= static_cast<int>(r.getMaxX()); ++tx) {
                    ASSERT_TRUE(c.within.containsPoint(Vec2(static_cast<float>(tx), static_cast<float>(ty))))
                        << c.name << " reads " << tx << "," << ty;
                    ASSERT_EQ(image.getPixel(tx, ty) & 0xffu, 255u) << c.name << " reads " << tx << "," << ty;
                }
        }
        EXPECT_GE(area, c.leastArea) << c.name;
    }
}

}  // namespace
}  // namespace engine
