/*
 * Draws labels into a 128 x 64 frame and judges them by their ink, the pixels that are not black,
 * since exact glyph shapes depend on the font. ink() reads the last drawn frame, so a test changes
 * the label, calls drawFrame and only then measures. Sizes and line counts are read from the label
 * itself, without a drawing. Two tests reach behind the label to the shared FontAtlas, growing it
 * or purging its cache, and expect the same amount of ink as before.
 */
#include <gtest/gtest.h>

#include "NodesGLTest.h"
#include "NodesTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/Label.h"

namespace engine {
namespace {

class LabelTest : public testing::NodesGLTest {
protected:
    // The wider frame leaves room for a word, and its centre is (64, 32), where the tests put
    // their labels.
    LabelTest() : NodesGLTest(128, 64) {}

    // Check pixels before the rest: in a blank frame onlyRed stays true and box keeps its starting
    // bounds, which describe no area.
    struct Ink {
        int pixels = 0;
        Rect box;  // the lit pixels' bounds
        bool onlyRed = true;
    };
    Ink ink() {
        Ink result;
        Image frame = gl_.frame();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1, y1 = -1;
        for (int y = 0; y < frame.getHeight(); ++y)
            for (int x = 0; x < frame.getWidth(); ++x) {
                const uint8_t* p = &frame.getData()[(static_cast<size_t>(y) * frame.getWidth() + x) * 4];
                if (p[0] + p[1] + p[2] == 0) continue;
                ++result.pixels;
                result.onlyRed = result.onlyRed && p[1] == 0 && p[2] == 0;
                // Rows are stored from the top, while node coordinates count from the bottom.
                int up = frame.getHeight() - 1 - y;
                x0 = std::min(x0, float(x)), x1 = std::max(x1, float(x));
                y0 = std::min(y0, float(up)), y1 = std::max(y1, float(up));
            }
        // The bounds are pixel indices with both ends included: ink from x 10 to 12 is 3 wide,
        // hence the + 1.
        result.box = Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        return result;
    }
    AutoreleasePool pool_;
};

TEST_F(LabelTest, RendersItsTextInsideItsBox) {
    Label* label = Label::createWithTTF("Hello", Label::kDefaultFont, 24);
    ASSERT_NE(label, nullptr);
    label->setPosition(64, 32);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 40);
    EXPECT_NEAR(size.height, label->getLineHeight(), 0.01);
    drawFrame(label);
    Ink lit = ink();
    EXPECT_GT(lit.pixels, 100);
    // Centred on its position (the anchor is the middle), ink within the box.
    EXPECT_GE(lit.box.getMinX(), 64 - size.width / 2 - 1);
    EXPECT_LE(lit.box.getMaxX(), 64 + size.width / 2 + 1);
    EXPECT_GE(lit.box.getMinY(), 32 - size.height / 2 - 1);
    EXPECT_LE(lit.box.getMaxY(), 32 + size.height / 2 + 1);
    EXPECT_NEAR(lit.box.getMidX(), 64, 3);
    gl_.saveFrame("label-hello");
}

TEST_F(LabelTest, ColourTintAndOpacityApplyToTheGlyphs) {
    Label* label = Label::create("Hi", 30);
    label->setPosition(64, 32);
    label->setTextColor(Color4B(255, 255, 255, 255));
    // The tint multiplies the white text colour, so green and blue must come out as exactly 0,
    // even on the soft glyph edges.
    label->setColor(Color3B(255, 0, 0));
    drawFrame(label);
    Ink red = ink();
    EXPECT_GT(red.pixels, 50);
    EXPECT_TRUE(red.onlyRed);

    label->setOpacity(0);
    drawFrame(label);
    EXPECT_EQ(ink().pixels, 0);
}

TEST_F(LabelTest, ChangingTheTextChangesTheSizeAndWhatIsDrawn) {
    Label* label = Label::create("I", 24);
    float narrow = label->getContentSize().width;
    label->setString("WWWW");
    // Four letters as narrow as the first would only reach 4 times its width, so this also shows
    // that letters have widths of their own.
    EXPECT_GT(label->getContentSize().width, narrow * 4);
    label->setString("one\ntwo\nthree");
    EXPECT_EQ(label->getStringNumLines(), 3);
    EXPECT_NEAR(label->getContentSize().height, 3 * label->getLineHeight(), 0.01);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    drawFrame(label);
    EXPECT_EQ(ink().pixels, 0);

    // Wrapping inside fixed dimensions keeps the box.
    label->setString("a few words that wrap");
    // With fixed dimensions the content size no longer follows the text, and the width of 60 is
    // what breaks it into lines.
    label->setDimensions(60, 50);
    EXPECT_EQ(label->getContentSize(), Size(60, 50));
    EXPECT_GT(label->getStringNumLines(), 1);
}

TEST_F(LabelTest, UnicodeTextAndAGrowingSharedAtlasStayDrawn) {
    // The text is UTF-8: five bytes that must be read as three characters.
    Label* first = Label::create("\xC3\xA9t\xC3\xA9", 24);  // "été"
    first->setPosition(30, 32);
    drawFrame(first);
    int before = ink().pixels;
    EXPECT_GT(before, 30);
    // Other text of the same font and size fills the shared atlas until it grows.
    FontAtlas* atlas = FontAtlas::get(Label::kDefaultFont, 24);
    ASSERT_NE(atlas, nullptr);
    // Asks for 448 characters, 0x370 to 0x52F, none of which the label uses.
    for (char32_t c = 0x370; c < 0x530; ++c) atlas->glyph(c);
    // Without this growth the comparison below would prove nothing. The label is not touched in
    // between, so it has to find its glyphs in the larger atlas by itself.
    ASSERT_GT(atlas->width(), FontAtlas::kInitialSize);
    drawFrame(first);
    EXPECT_EQ(ink().pixels, before);
}

TEST_F(LabelTest, PurgingTheAtlasCacheLeavesExistingLabelsDrawing) {
    Label* label = Label::create("Hello", 24);
    label->setPosition(64, 32);
    drawFrame(label);
    int before = ink().pixels;
    EXPECT_GT(before, 100);
    // The cache lets go of its atlases here, so the label must hold its own for the next frame to
    // match.
    FontAtlas::purgeCache();
    drawFrame(label);
    EXPECT_EQ(ink().pixels, before);
    // New glyphs still come from the atlas the label holds.
    label->setString("Hello, world");
    drawFrame(label);
    EXPECT_GT(ink().pixels, before);
}

TEST_F(LabelTest, AFontThatCannotBeLoadedIsLoggedAndShowsNothing) {
    // The capture has to exist before the label, since loading the font is what writes the
    // message.
    testing::LogCapture logs;
    // The file exists but is no font. The label is still created, so callers get an object they
    // can give another font later.
    Label* label = Label::createWithTTF("text", testing::fixturesDir() + "sheet.plist", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(logs.has({"sheet.plist"}));
    drawFrame(label);
    EXPECT_EQ(ink().pixels, 0);
    // The same label recovers once it has a usable font: its text was kept and is not set again.
    label->setFont(Label::kDefaultFont, 20);
    label->setPosition(64, 32);
    drawFrame(label);
    EXPECT_GT(ink().pixels, 0);
}

}  // namespace
}  // namespace engine
