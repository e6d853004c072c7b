// PNG reading and writing, and premultiplied alpha on the way in and out.
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestSupport.h"
#include "engine/render/Image.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

TEST(ImageTest, StraightAlphaRoundTripsThroughPremultiplication) {
    std::string path = testing::freshDir("image") + "round.png";
    // Straight alpha: opaque red, a colour at alpha 64, a colour at alpha 0, and opaque white.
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
    // 200 * 64 / 255 = 50.2 gives 0x32, 100 * 64 / 255 = 25.1 gives 0x19, and alpha 64 is 0x40.
    EXPECT_EQ(loaded.getPixel(1, 0), 0x00321940u);  // (0, 200, 100) * 64 / 255
    EXPECT_EQ(loaded.getPixel(0, 1), 0x00000000u);  // fully transparent: colour gone
    EXPECT_EQ(loaded.getPixel(5, 5), 0u);           // outside

    // Saving the premultiplied picture writes straight alpha again (within rounding).
    std::string again = testing::freshDir("image_again") + "again.png";
    ASSERT_TRUE(loaded.saveToPNG(again, true));
    Image reloaded;
    ASSERT_TRUE(reloaded.initWithImageFile(again));
    // Compared premultiplied, since the straight values may shift: 50 goes back to 50 * 255 / 64 =
    // 199, not 200, but 199 * 64 / 255 = 49.9 rounds to 50 again.
    EXPECT_EQ(reloaded.getData(), loaded.getData());
}

TEST(ImageTest, BrokenInputIsRefusedWithItsName) {
    std::string dir = testing::freshDir("image_broken");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(dir + "text.png") << "not a picture";
    std::vector<uint8_t> valid = testing::solidImage(4, 4, Color4B::WHITE).encodePNG(true);
    ASSERT_FALSE(valid.empty());
    // Half of a real PNG keeps the signature but loses the end, so it gets past a check that
    // "text.png" already fails.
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
        // A new capture for each case, so a line logged for an earlier file can't satisfy the
        // check.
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
    // The folder is fresh and writable, so it is the empty picture that makes this fail.
    EXPECT_FALSE(empty.saveToPNG(testing::freshDir("image_save") + "empty.png", true));
    Image red = testing::solidImage(2, 2, Color4B(255, 0, 0, 255));
    // The reverse case: a good picture and a path under /proc, where no file can be created, not
    // even by root. The log must name that path.
    EXPECT_FALSE(red.saveToPNG("/proc/no/such/place.png", true));
    EXPECT_TRUE(log.has({"/proc/no/such/place.png"}));
}

}  // namespace
}  // namespace engine
