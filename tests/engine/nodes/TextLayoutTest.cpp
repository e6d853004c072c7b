/*
 * Checks how text becomes positioned glyph quads, using a real font rasterised into an atlas. The
 * tests cover UTF-8 decoding first, then line breaking and alignment, then the atlas that supplies
 * glyph metrics and pixels. Layout results are read from the size, line count and glyph list a
 * TextLayout holds after a call to layout(). Expected positions are mostly worked out from widths
 * and line heights measured at run time, so few pixel figures are fixed. The atlas is fetched by
 * font and size and shared between callers, so tests that ask for the same pair work on the same
 * object.
 */
#include <gtest/gtest.h>

#include "NodesTestSupport.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/TextLayout.h"

namespace engine {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(TextLayout, DecodesUtf8AndReplacesWhatIsBroken) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // Each malformed sequence is expected to give one U+FFFD for the whole run, not one per byte:
    // C0 AF gives one mark, and so do the four bytes F4 90 80 80. A valid byte that interrupts a
    // sequence is kept, so E2 82 followed by b gives the mark and then b.
    const Case cases[] = {
        {"ascii", "Ab 1", U"Ab 1"},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", U"\u00E9\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"lone continuation", "a\x80z", U"a\uFFFDz"},
        {"cut short at the end", "a\xE2\x82", U"a\uFFFD"},
        {"cut short by a new start",
         "\xE2\x82"
         "b",
         U"\uFFFDb"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"beyond unicode", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"invalid lead byte", "\xFF", U"\uFFFD"},
    };
    // One vector serves all the cases, so decodeUtf8 has to replace its contents. If it appended,
    // the second case would still begin with "Ab 1".
    std::vector<char32_t> out;
    for (const Case& c : cases) {
        TextLayout::decodeUtf8(c.bytes, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected) << c.name;
    }
}

class TextLayoutWithFont : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can dereference atlas_
    // without checking it.
    void SetUp() override {
        atlas_ = FontAtlas::get(kFont, 20);
        ASSERT_NE(atlas_, nullptr);
    }
    // Measures the natural width of a text: the empty box sets no limit, so nothing wraps and the
    // size is that of the text itself.
    float widthOf(const std::string& text) {
        TextLayout l;
        l.layout(text, *atlas_, {}, TextHAlignment::LEFT, TextVAlignment::TOP);
        return l.size().width;
    }
    FontAtlas* atlas_ = nullptr;
};

TEST_F(TextLayoutWithFont, OneLineIsAsWideAsItsGlyphsAndOneLineHigh) {
    TextLayout l;
    l.layout("Hello", *atlas_, {}, TextHAlignment::LEFT, TextVAlignment::TOP);
    EXPECT_EQ(l.lineCount(), 1);
    EXPECT_EQ(l.glyphs().size(), 5u);
    EXPECT_GT(l.size().width, 40);
    EXPECT_LT(l.size().width, 70);
    EXPECT_FLOAT_EQ(l.size().height, atlas_->lineHeight());
    // Glyphs run left to right inside the box.
    for (size_t i = 1; i < l.glyphs().size(); ++i)
        EXPECT_GT(l.glyphs()[i].quad.getMinX(), l.glyphs()[i - 1].quad.getMinX());
    // One pixel of slack on each side allows for ink and rounding that reach slightly past the
    // box.
    for (const auto& g : l.glyphs()) {
        EXPECT_GE(g.quad.getMinX(), -1);
        EXPECT_LE(g.quad.getMaxX(), l.size().width + 1);
        EXPECT_GE(g.quad.getMinY(), -1);
        EXPECT_LE(g.quad.getMaxY(), l.size().height + 1);
    }
    // Trailing blanks take no width, and blanks draw no quads.
    EXPECT_FLOAT_EQ(widthOf("Hello   "), l.size().width);
    // The same object is laid out again, so the count of 2 also shows that the five glyphs of
    // "Hello" were dropped.
    l.layout("a b", *atlas_, {}, TextHAlignment::LEFT, TextVAlignment::TOP);
    EXPECT_EQ(l.glyphs().size(), 2u);
}

TEST_F(TextLayoutWithFont, NewlinesAndWrappingMakeLines) {
    struct Case {
        const char* text;
        float boxWidth;
        int lines;
    };
    // Box widths are multiples of a measured word, so the cases don't depend on exact font
    // metrics. At 2.5 words, two words and their blank fit and the third wraps, giving 2 lines; at
    // 1.2 words each word stands alone, giving 3.
    const float word = widthOf("word");
    // A newline always opens another line, even with nothing after it, so "one\n" counts 2 and
    // "\n\n" counts 3. The unbroken text is three words wide in a box of 1.5, but cuts fall only
    // between letters, so two lines can't quite hold it and a third is needed.
    const Case cases[] = {
        {"one\ntwo", 0, 2},
        {"one\n", 0, 2},
        {"\n\n", 0, 3},
        {"word word word", 0, 1},
        {"word word word", word * 2.5f, 2},
        {"word word word", word * 1.2f, 3},
        // A word wider than the box is cut inside.
        {"wordwordword", word * 1.5f, 3},
        // Every line gets at least one character, however narrow the box.
        {"abc", 1, 3},
        {"word\nword word", word * 1.2f, 3},
    };
    for (const Case& c : cases) {
        TextLayout l;
        l.layout(c.text, *atlas_, {c.boxWidth, 0}, TextHAlignment::LEFT, TextVAlignment::TOP);
        EXPECT_EQ(l.lineCount(), c.lines) << c.text << " in " << c.boxWidth;
        // Width 0 means no limit, and in a box of width 1 a single letter is already wider than
        // the box, so neither can be held to the right edge.
        if (c.boxWidth > 1) {
            for (const auto& g : l.glyphs()) EXPECT_LE(g.quad.getMaxX(), c.boxWidth + 1) << c.text;
        }
    }
}

TEST_F(TextLayoutWithFont, AlignsLinesInTheBox) {
    const Size box(300, 200);
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float left;    // expected left edge of the ink, roughly
        // Y grows upwards, so a line at the top has its bottom at the box height minus one line
        // height. In the 200 high box, a line height of 24 would give 176 at the top, 88 in the
        // centre and 0 at the bottom.
        float bottom;  // expected bottom of the line box
    };
    const float w = widthOf("Hi");
    const float lh = atlas_->lineHeight();
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, box.height - lh},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, (box.width - w) / 2, (box.height - lh) / 2},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, box.width - w, 0},
    };
    for (const Case& c : cases) {
        TextLayout l;
        l.layout("Hi", *atlas_, box, c.h, c.v);
        // With both box dimensions given, the reported size is the box and not the smaller extent
        // of the text.
        EXPECT_EQ(l.size(), box);
        ASSERT_EQ(l.glyphs().size(), 2u);
        // The tolerance covers the small gap a font leaves between the pen position and the ink of
        // the letter.
        EXPECT_NEAR(l.glyphs()[0].quad.getMinX(), c.left, 3);
        // The glyphs sit on a baseline one ascender below the line's top.
        float baseline = c.bottom + lh - atlas_->ascender();
        // This works because H has no descender, so the lowest edge of its quad rests on the
        // baseline.
        EXPECT_NEAR(l.glyphs()[0].quad.getMinY(), baseline, 2);
    }
}

TEST_F(TextLayoutWithFont, EmptyTextIsEmpty) {
    TextLayout l;
    // Without a box, empty text has no height either, not even one line. With a box, as in the
    // second call, the box size is still reported.
    l.layout("", *atlas_, {}, TextHAlignment::LEFT, TextVAlignment::TOP);
    EXPECT_EQ(l.size(), Size::ZERO);
    EXPECT_TRUE(l.glyphs().empty());
    l.layout("", *atlas_, {50, 20}, TextHAlignment::CENTER, TextVAlignment::CENTER);
    EXPECT_EQ(l.size(), Size(50, 20));
}

TEST(FontAtlas, SharesOneAtlasPerFontAndSizeAndRefusesWhatIsNoFont) {
    FontAtlas* a = FontAtlas::get(kFont, 18);
    ASSERT_NE(a, nullptr);
    // Pointer equality is the point here: the same font and size must return the same atlas, while
    // another size gets its own.
    EXPECT_EQ(FontAtlas::get(kFont, 18), a);
    EXPECT_NE(FontAtlas::get(kFont, 19), a);

    testing::LogCapture logs;
    EXPECT_EQ(FontAtlas::get("/nowhere/font.ttf", 18), nullptr);
    EXPECT_TRUE(logs.has({"/nowhere/font.ttf"}));
    EXPECT_EQ(FontAtlas::get(testing::fixturesDir() + "sheet.plist", 18), nullptr);
    EXPECT_TRUE(logs.has({"sheet.plist", "not a font"}));
    EXPECT_EQ(FontAtlas::get(kFont, 0), nullptr);
}

TEST(FontAtlas, GrowsWhenFullAndKeepsEarlierGlyphsWhereTheyWere) {
    FontAtlas* a = FontAtlas::get(kFont, 64);
    ASSERT_NE(a, nullptr);
    const FontAtlas::Glyph* first = a->glyph('A');
    ASSERT_NE(first, nullptr);
    // The rectangle is copied by value, so the later comparison is with the position before growth
    // and not with whatever the pointer shows by then.
    Rect firstRect = first->rect;
    // The glyph's coverage, summed, and whether colour equals coverage (premultiplied white).
    auto ink = [&](const Rect& r, bool& premultiplied) {
        long sum = 0;
        premultiplied = true;
        for (int y = static_cast<int>(r.getMinY()); y < static_cast<int>(r.getMaxY()); ++y)
            for (int x = static_cast<int>(r.getMinX()); x < static_cast<int>(r.getMaxX()); ++x) {
                // Pixels are rows of four bytes, indexed with the atlas's current width. At width
                // 256 the pixel (3, 2) starts at byte 2060, at width 512 at byte 4108, so growing
                // must move the rows to the new stride for this sum to stay the same.
                const uint8_t* t = &a->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(a->width()) +
                                                 static_cast<size_t>(x)) *
                                                4];
                sum += t[3];
                premultiplied = premultiplied && t[0] == t[3] && t[1] == t[3] && t[2] == t[3];
            }
        return sum;
    };
    bool premultiplied = false;
    long before = ink(firstRect, premultiplied);
    EXPECT_GT(before, 0);
    EXPECT_TRUE(premultiplied);
    // These are 96 code points, while 256 x 256 holds only 16 full squares of 64.
    for (char32_t c = 0x410; c < 0x470; ++c) a->glyph(c);  // Cyrillic: enough to fill 256 x 256 at 64 px
    EXPECT_GT(a->width(), FontAtlas::kInitialSize);
    EXPECT_EQ(a->glyph('A')->rect, firstRect);
    EXPECT_EQ(ink(firstRect, premultiplied), before);
}

}  // namespace
}  // namespace engine
