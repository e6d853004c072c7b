/*
 * Runs the asset builder on small catalogs and checks what it writes. Each builder test describes
 * pictures or sounds in a Catalog, lets Builder::buildAll write them into the test's own folder,
 * and then reads the results back. The property lists go through a plain XML reader and the
 * engine's parser, the PNGs through cairo and the engine's decoder, and some sheets are also drawn
 * by the engine in a headless GL context. The drawing tests compare that frame with the same
 * picture drawn again by the tool, so both ends must agree on trimming, turning, slicing and
 * rounding. One test stands apart: it calls the 16-bit quantiser directly on a ramp.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/formats/SpriteSheetDef.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "support/GLTestContext.h"
#include "tools/assetgen/Builder.h"
#include "tools/assetgen/ContactSheet.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// A missing file gives "", so a failed write shows up in the checks on the content rather than
// here.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder of its own per test, removed afterwards.
class BuilderTest : public ::testing::Test {
protected:
    // The test's name in the path keeps tests apart that run at the same time in separate
    // processes. Whatever an aborted run left behind is removed first, since a stale sheet could
    // satisfy an existence check. The folder is not created: the builder has to make it, and a
    // test that needs it earlier makes it itself.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("assetgen-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// Adds a picture filled edge to edge, so there is no clear border to trim and the stored frame has
// the size given. The colour is captured by value because the drawing function is kept and runs
// during the build, after this function has returned.
void solid(Catalog& c, const std::string& sheet, const std::string& name, int w, int h, Rgb colour) {
    c.picture(sheet, name, w, h, [colour](Canvas& canvas) {
        cairo_rectangle(canvas.cr(), 0, 0, canvas.width(), canvas.height());
        canvas.fill(colour);
    });
}

// A frame's place in the sheet in texels, from the top left, with the width and height as written
// in the list.
struct Frame {
    int x, y, w, h;
};

// The frames of a written property list, read with a plain XML reader.
std::map<std::string, Frame> framesOf(const fs::path& plist, std::string& texture, std::string& size) {
    // An unreadable file is reported but does not stop the function, as a fatal assertion cannot
    // be used where a value is returned. Lookups in an empty document give null nodes, the loops
    // do not run, and the caller sees an empty map.
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(plist.c_str())) << plist;
    pugi::xml_node root = doc.child("plist").child("dict");
    std::map<std::string, Frame> out;
    // A property list's dict is flat: each key is followed by its value as the next sibling, so
    // the pairs are walked by stepping from key to key and taking the neighbour.
    for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        if (std::string(key.text().get()) == "frames") {
            for (pugi::xml_node k = value.child("key"); k; k = k.next_sibling("key")) {
                pugi::xml_node d = k.next_sibling("dict");
                for (pugi::xml_node fk = d.child("key"); fk; fk = fk.next_sibling("key"))
                    if (std::string(fk.text().get()) == "frame") {
                        // Starts as zeros, so text that does not match the pattern leaves zeros
                        // that the callers' size checks reject. "{{2,3},{40,30}}" gives x 2, y 3,
                        // w 40, h 30.
                        Frame f{};
                        std::sscanf(fk.next_sibling().text().get(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w,
                                    &f.h);
                        out[k.text().get()] = f;
                    }
            }
        } else if (std::string(key.text().get()) == "metadata") {
            // `texture` and `size` are written only when their keys are present; otherwise they
            // keep what the caller passed in.
            for (pugi::xml_node mk = value.child("key"); mk; mk = mk.next_sibling("key")) {
                if (std::string(mk.text().get()) == "textureFileName")
                    texture = mk.next_sibling().text().get();
                if (std::string(mk.text().get()) == "size") size = mk.next_sibling().text().get();
            }
        }
    }
    return out;
}

// The frame named `name` of a sheet the engine read; null when there is none.
const engine::SpriteFrameDef* frameNamed(const engine::SpriteSheetDef& def, const std::string& name) {
    // The pointer refers into `def.frames`, so it is good only while `def` lives and its frames
    // are left alone.
    for (const engine::SpriteFrameDef& f : def.frames)
        if (f.name == name) return &f;
    return nullptr;
}

// Reads cairo's 32-bit texel as a native word: alpha in the top byte, then red, green and blue,
// with the colour already scaled by alpha. The stride is in bytes and may exceed width * 4, hence
// the byte arithmetic before the cast. Nothing checks the range, so x and y must lie within the
// surface.
uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

TEST_F(BuilderTest, WritesASheetWhoseFramesShowTheirPictures) {
    Catalog c;
    solid(c, "Picture/test.plist", "red.png", 40, 30, hex(0xff0000));
    solid(c, "Picture/test.plist", "green.png", 100, 20, hex(0x00ff00));
    // The name holds characters that XML reserves. It must be escaped in the list and come back
    // unchanged from both readers.
    solid(c, "Picture/test.plist", "a&b<c>.png", 10, 10, hex(0x0000ff));
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    // An empty list of names builds the whole catalog.
    ASSERT_TRUE(b.buildAll(2, {}, errors));

    std::string texture, size;
    std::map<std::string, Frame> frames = framesOf(dir_ / "Picture/test.plist", texture, size);
    EXPECT_EQ(texture, "test.png");
    ASSERT_EQ(frames.size(), 3u);
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir_ / "Picture/test.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // The size in the metadata must be that of the PNG actually written, as two outputs of one
    // build could drift apart.
    EXPECT_EQ(size, "{" + std::to_string(cairo_image_surface_get_width(png)) + "," +
                        std::to_string(cairo_image_surface_get_height(png)) + "}");
    struct Want {
        const char* name;
        int w, h;
        uint32_t argb;
    };
    for (Want want : {Want{"red.png", 40, 30, 0xffff0000}, Want{"green.png", 100, 20, 0xff00ff00},
                      Want{"a&b<c>.png", 10, 10, 0xff0000ff}}) {
        ASSERT_TRUE(frames.count(want.name)) << want.name;
        Frame f = frames[want.name];
        EXPECT_EQ(f.w, want.w) << want.name;
        EXPECT_EQ(f.h, want.h) << want.name;
        // Corners and centre of the frame hold its colour; the texel outside it does not.
        for (auto [x, y] : {std::pair{f.x, f.y}, std::pair{f.x + f.w - 1, f.y + f.h - 1},
                            std::pair{f.x + f.w / 2, f.y + f.h / 2}})
            EXPECT_EQ(pixelAt(png, x, y), want.argb) << want.name << " at " << x << "," << y;
        // Looks one texel past the right edge, so it relies on the builder leaving a margin there,
        // even for a frame at the sheet's right side.
        EXPECT_NE(pixelAt(png, f.x + f.w, f.y), want.argb) << want.name;
    }
    cairo_surface_destroy(png);

    // The same file again, now through the parser the game uses: a list that is sound XML could
    // still be misread by the engine.
    engine::SpriteSheetDef def;
    ASSERT_TRUE(engine::SpriteSheetDef::parse(readFile(dir_ / "Picture/test.plist"), "test.plist", def));
    EXPECT_EQ(def.textureFileName, "test.png");
    ASSERT_EQ(def.frames.size(), 3u);
    for (const engine::SpriteFrameDef& f : def.frames) {
        EXPECT_FALSE(f.rotated) << f.name;
        // A solid picture has nothing to trim, so the stored width is the original one and its
        // centre has not moved.
        EXPECT_EQ(f.rect.size.width, f.originalSize.width) << f.name;
        EXPECT_EQ(f.offset.x, 0) << f.name;
    }
}

TEST_F(BuilderTest, TrimsTransparentBordersAndStoresColoursPremultiplied) {
    // A 20 x 20 square at (30, 10) of a 100 x 50 picture, half transparent,
    // and a picture with nothing in it.
    Catalog c;
    c.picture("Picture/trim.plist", "square.png", 100, 50, [](Canvas& canvas) {
        cairo_rectangle(canvas.cr(), 30, 10, 20, 20);
        // Half alpha is 127.5 of 255, which may be stored as 127 or 128; the checks on the decoded
        // texel therefore allow a difference of 1.
        cairo_set_source_rgba(canvas.cr(), 1, 0, 0, 0.5);
        cairo_fill(canvas.cr());
    });
    // A picture that draws nothing still gets a frame, one texel wide, so looking it up by name
    // does not fail.
    c.picture("Picture/trim.plist", "empty.png", 40, 40, [](Canvas&) {});
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    ASSERT_TRUE(b.buildAll(1, {}, errors));
    std::string texture, size;
    std::map<std::string, Frame> frames = framesOf(dir_ / "Picture/trim.plist", texture, size);
    ASSERT_EQ(frames.size(), 2u);
    // One transparent texel is kept around what shows.
    EXPECT_EQ(frames["square.png"].w, 22);
    // 20 texels of the square plus one clear texel on either side.
    EXPECT_EQ(frames["square.png"].h, 22);
    EXPECT_EQ(frames["empty.png"].w, 1);

    engine::SpriteSheetDef def;
    ASSERT_TRUE(engine::SpriteSheetDef::parse(readFile(dir_ / "Picture/trim.plist"), "trim.plist", def));
    EXPECT_TRUE(def.premultipliedAlpha);
    for (const engine::SpriteFrameDef& f : def.frames) {
        if (f.name != "square.png") continue;
        // Trimming must not change the size the game lays the picture out with; only the stored
        // rectangle shrinks.
        EXPECT_EQ(f.originalSize, engine::Size(100, 50));
        // The square's centre (40, 20) against the picture's (50, 25), y up.
        EXPECT_EQ(f.offset, engine::Vec2(-10, 5));
    }
    // The file holds the colour scaled by alpha: red 128 at alpha 128.
    std::string bytes = readFile(dir_ / "Picture/trim.png");
    engine::Image image;
    std::string error;
    ASSERT_TRUE(image.decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true, error))
        << error;
    // The frame's first row and column are the clear border, so (5, 5) lies four texels inside the
    // square and (0, 0) on the border.
    const Frame f = frames["square.png"];
    // The engine's getPixel packs red in the top byte and alpha in the lowest, unlike pixelAt,
    // which has alpha on top.
    uint32_t inside = image.getPixel(f.x + 5, f.y + 5);
    EXPECT_NEAR(static_cast<int>(inside >> 24), 128, 1);
    EXPECT_NEAR(static_cast<int>(inside & 0xff), 128, 1);
    EXPECT_EQ(image.getPixel(f.x, f.y) & 0xff, 0u) << "the kept border is transparent";
}

// A picture whose colour runs one way in red and the other in green, with
// blue set by `index`: a frame shown turned or mirrored does not match it.
void ramp(Catalog& c, const std::string& sheet, const std::string& name, int w, int h, int index) {
    // The first pass paints every texel opaque, with red rising from 0.1 to 0.9 and a constant
    // blue of index / 8, about 32 of 255 for index 1.
    c.picture(sheet, name, w, h, [index](Canvas& canvas) {
        cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, canvas.width(), 0);
        cairo_pattern_add_color_stop_rgb(across, 0, 0.1, 0, index / 8.0);
        cairo_pattern_add_color_stop_rgb(across, 1, 0.9, 0, index / 8.0);
        cairo_set_source(canvas.cr(), across);
        cairo_paint(canvas.cr());
        cairo_pattern_destroy(across);
        cairo_pattern_t* down = cairo_pattern_create_linear(0, 0, 0, canvas.height());
        // The green is scaled by its alpha as it is added: 0.2 * 0.9 = 0.18 in the top row's
        // colour stop, 1 * 0.3 = 0.3 at the bottom.
        cairo_pattern_add_color_stop_rgba(down, 0, 0, 0.2, 0, 0.9);
        cairo_pattern_add_color_stop_rgba(down, 1, 0, 1, 0, 0.3);
        cairo_set_source(canvas.cr(), down);
        // Adding leaves the red and blue of the first pass alone, since this pattern has none, and
        // alpha stays clamped at 1. The default operator would blend the first pass away in part.
        // The picture must stay opaque because an opaque sheet refuses see-through ones.
        cairo_set_operator(canvas.cr(), CAIRO_OPERATOR_ADD);
        cairo_paint(canvas.cr());
        cairo_pattern_destroy(down);
    });
}

// Quantised, a gentle ramp keeps its shading: over any 8 x 8 block the
// 16-bit colours average out to the drawn ones (rounding each texel to the
// nearest level would leave blocks up to half a level, 4 of 255, off: bands
// a level apart, each tens of texels wide), and no texel moves by more than
// one level.
TEST(Quantise, DitheredRampsKeepTheirShadingWithinOneLevel) {
    // From 0.40 to 0.46 is about 15 steps of 255 over 256 texels. That is not quite two levels of
    // a 5-bit channel (about 8.2 each) and not quite four of the 6-bit green, so plain rounding
    // would show wide bands.
    Canvas canvas(256, 64);
    cairo_pattern_t* grey = cairo_pattern_create_linear(0, 0, 256, 0);
    cairo_pattern_add_color_stop_rgb(grey, 0, 0.40, 0.40, 0.40);
    cairo_pattern_add_color_stop_rgb(grey, 1, 0.46, 0.46, 0.46);
    cairo_set_source(canvas.cr(), grey);
    cairo_paint(canvas.cr());
    cairo_pattern_destroy(grey);
    cairo_surface_t* surface = canvas.surface();
    // Cairo has to finish pending drawing before its memory is read directly.
    cairo_surface_flush(surface);
    // A copy is needed because the quantiser works in place. Taking the rows as one run assumes no
    // padding between them, which holds here: 256 texels of 4 bytes fill each row exactly.
    const std::vector<uint32_t> before(
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)),
        reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)) + 256 * 64);
    Builder::quantiseTo565(surface);
    // Red, green and blue in turn, by their bit position in cairo's texel.
    for (int shift : {16, 8, 0}) {
        const int step = shift == 8 ? 4 : 8;  // one level of green, of red and blue
        double worstMean = 0;
        int worstTexel = 0;
        for (int by = 0; by < 64; by += 8)
            for (int bx = 0; bx < 256; bx += 8) {
                double drawn = 0, stored = 0;
                for (int y = by; y < by + 8; ++y)
                    for (int x = bx; x < bx + 8; ++x) {
                        const int a = static_cast<int>(before[y * 256 + x] >> shift & 0xff);
                        const int b = static_cast<int>(pixelAt(surface, x, y) >> shift & 0xff);
                        drawn += a, stored += b;
                        worstTexel = std::max(worstTexel, std::abs(a - b));
                    }
                // The sums are compared, not the single differences, so errors up and down within
                // a block cancel as they do to the eye. 64 is the number of texels in a block.
                worstMean = std::max(worstMean, std::abs(drawn - stored) / 64);
            }
        EXPECT_LE(worstMean, 1.5) << "channel at bit " << shift;
        // The extra 1 allows for uneven levels: spread over 0 to 255, the 32 levels of red and
        // blue lie 8 or 9 apart and the 64 of green 4 or 5.
        EXPECT_LE(worstTexel, step + 1) << "channel at bit " << shift;
    }
    // Dropping to 16 bits must not touch the alpha byte.
    for (int x = 0; x < 256; ++x) EXPECT_EQ(pixelAt(surface, x, 0) >> 24, 0xffu);
}

// Pictures lying and standing in an opaque sheet: written in 16 bits
// without alpha, the standing one turned to lie with the others, and the
// game shows each upright with exactly the colours the tool stored, drawn
// without blending.
TEST_F(BuilderTest, AnOpaqueSheetIsShownExactlyAsTheToolRoundedIt) {
    const std::string sheet = "Picture/opaque.plist";
    Catalog c;
    c.opaqueSheet(sheet);
    // Two pictures of 40 x 12 and one of 12 x 40: turned, the standing one fits the same column.
    // The differing blue values make a mix-up of frames visible.
    ramp(c, sheet, "lying.png", 40, 12, 1);
    ramp(c, sheet, "standing.png", 12, 40, 2);
    ramp(c, sheet, "lying_too.png", 40, 12, 3);
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    ASSERT_TRUE(b.buildAll(2, {}, errors));

    engine::SpriteSheetDef def;
    ASSERT_TRUE(engine::SpriteSheetDef::parse(readFile(dir_ / sheet), "opaque.plist", def));
    EXPECT_TRUE(def.rgb565);
    EXPECT_TRUE(std::any_of(def.frames.begin(), def.frames.end(), [](const auto& f) { return f.rotated; }))
        << "all three lie in one column";
    std::string bytes = readFile(dir_ / "Picture/opaque.png");
    engine::Image file;
    std::string error;
    ASSERT_TRUE(file.decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true, error))
        << error;
    EXPECT_FALSE(file.hasAlpha());
    // Filtering at a frame's edge meets the frame's own colour, not black.
    for (const engine::SpriteFrameDef& f : def.frames) {
        // The rectangle's size is that of the upright picture, so a turned frame's width in the
        // file is its height: standing.png, 12 x 40, takes 40 texels across. The points 3 texels
        // along an edge lie within all three frames.
        const int x = static_cast<int>(f.rect.origin.x), y = static_cast<int>(f.rect.origin.y);
        const int w = static_cast<int>(f.rotated ? f.rect.size.height : f.rect.size.width);
        EXPECT_EQ(file.getPixel(x - 1, y + 3), file.getPixel(x, y + 3)) << f.name;
        EXPECT_EQ(file.getPixel(x + w, y + 3), file.getPixel(x + w - 1, y + 3)) << f.name;
        EXPECT_EQ(file.getPixel(x + 3, y - 1), file.getPixel(x + 3, y)) << f.name;
    }

    engine::AutoreleasePool pool;
    engine::testing::GLTestContext gl(64, 64);
    ASSERT_TRUE(gl.ok());
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile((dir_ / sheet).string()));
    // The reference is the picture drawn upright and rounded by the tool on its own. It can match
    // exactly only while the rounding does not depend on where the sheet places the frame or
    // whether it is turned.
    for (const PictureDef* picture : c.framesOf(sheet)) {
        Surface upright = Builder::draw(*picture);
        Builder::quantiseTo565(upright.get());
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(picture->name);
        ASSERT_NE(sprite, nullptr) << picture->name;
        EXPECT_EQ(sprite->getTexture()->getPixelFormat(), engine::PixelFormat::RGB565);
        // Its top-left corner at the window's top-left.
        const int w = picture->width, h = picture->height;
        // The window's y runs upwards and the sprite is placed by its centre: a picture 40 x 12
        // goes to (20, 58), its top edge at 64. With even sizes, texels fall exactly on pixels, so
        // the filter does not mix neighbours.
        sprite->setPosition(static_cast<float>(w) / 2, 64 - static_cast<float>(h) / 2);
        gl.beginFrame();
        gl.renderer().setPixelCounting(true);
        sprite->visit(gl.renderer(), gl.renderer().getMatrix(), engine::Node::kFlagTransformDirty);
        // Queued drawing has to reach GL before the pixel counts are read.
        gl.renderer().flush();
        EXPECT_EQ(gl.renderer().getStats().blendedPixels, 0) << picture->name;
        EXPECT_GT(gl.renderer().getStats().opaquePixels, 0) << picture->name;
        engine::Image shown = gl.frame();
        int wrong = 0;
        // Shifting out the low alpha byte of the engine's pixel and masking off cairo's high one
        // leaves red, green and blue in the same order on both sides.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (shown.getPixel(x, y) >> 8 != (pixelAt(upright.get(), x, y) & 0xffffff)) ++wrong;
        EXPECT_EQ(wrong, 0) << picture->name << " differs in " << wrong << " of " << w * h << " pixels";
        gl.endFrame();
    }
    // The frame cache is a singleton that the GL test context does not empty, so without this its
    // frames and their textures would reach the next test. It goes while the context is still
    // open.
    engine::SpriteFrameCache::destroyInstance();
}

// A sliced picture: drawn 20 x 12 (caps 10 | 2 | 8 across, 6 | 2 | 4
// down), a blue field inset 3 from the left and top and 1 from the right
// and bottom, a red mark in the top-left cap and a green one in the
// bottom-right cap; shown 120 x 50.
TEST_F(BuilderTest, ASlicedPictureIsStoredSmallAndTheGameShowsItAtFullSize) {
    const std::string sheet = "Picture/sliced.plist";
    Catalog c;
    Slices slices;
    // The stored drawing is the caps plus a stretchable middle of 2: 10 + 2 + 8 = 20 across and 6
    // + 2 + 4 = 12 down.
    slices.left = 10, slices.right = 8, slices.top = 6, slices.bottom = 4;
    // Everything is placed from the canvas's own size, since the same function draws both the
    // small stored picture and the full-size reference.
    c.slicedPicture(sheet, "panel.png", 120, 50, slices, [](Canvas& canvas) {
        const double w = canvas.width(), h = canvas.height();
        cairo_rectangle(canvas.cr(), 3, 3, w - 4, h - 4);
        canvas.fill(hex(0x2060c0));
        // Both marks lie wholly inside their corner caps, which are not stretched: this one spans
        // 3 to 8 across and 3 to 6 down, within the cap of 10 x 6.
        cairo_rectangle(canvas.cr(), 3, 3, 5, 3);
        canvas.fill(hex(0xe02020));
        cairo_rectangle(canvas.cr(), w - 7, h - 4, 4, 2);
        canvas.fill(hex(0x20c040));
    });
    solid(c, sheet, "other.png", 10, 10, hex(0xffffff));
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    ASSERT_TRUE(b.buildAll(1, {}, errors));

    // Trimmed to 18 x 10 from (2, 2) (one clear texel kept), so its insets
    // count from there and it stretches to what is left of 120 x 50.
    engine::SpriteSheetDef def;
    ASSERT_TRUE(engine::SpriteSheetDef::parse(readFile(dir_ / sheet), "sliced.plist", def));
    const engine::SpriteFrameDef* frame = frameNamed(def, "panel.png");
    ASSERT_NE(frame, nullptr);
    // The field covers 3 to 19 by 3 to 11, so 16 x 8, and the kept clear texel on each side makes
    // it 18 x 10.
    EXPECT_EQ(frame->rect.size, engine::Size(18, 10));
    // The stretchable middle began at (10, 6); with 2 texels trimmed from the left and top it
    // begins at (8, 4).
    EXPECT_EQ(frame->capInsets, engine::Rect(8, 4, 2, 2));
    // Trimming took 2 from the left and top and nothing from the right and bottom, so 118 x 48 is
    // left to fill.
    EXPECT_EQ(frame->slicedSize, engine::Size(118, 48));
    EXPECT_EQ(frame->originalSize, engine::Size(120, 50));
    // The trimmed part's centre is at (2 + 59, 2 + 24) = (61, 26) against the picture's (60, 25):
    // 1 to the right and, with y up, 1 down.
    EXPECT_EQ(frame->offset, engine::Vec2(1, -1));

    engine::AutoreleasePool pool;
    engine::testing::GLTestContext gl(128, 64);
    ASSERT_TRUE(gl.ok());
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile((dir_ / sheet).string()));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("panel.png");
    EXPECT_EQ(sprite->getContentSize(), engine::Size(120, 50));
    sprite->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(0, 14);  // its top-left corner at the window's
    gl.beginFrame();
    sprite->visit(gl.renderer(), gl.renderer().getMatrix(), engine::Node::kFlagTransformDirty);
    gl.renderer().flush();
    // Three columns by three rows of slices, each its own quad.
    EXPECT_EQ(gl.renderer().getStats().quads, 9u);
    engine::Image shown = gl.frame();
    gl.endFrame();
    // The reference calls the picture's own drawing function on a canvas of the full size, with no
    // slicing involved.
    Canvas whole(120, 50);
    c.findPicture("panel.png")->draw(whole);
    cairo_surface_flush(whole.surface());
    int wrong = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 120; ++x) {
            const uint32_t a = shown.getPixel(x, y) >> 8, e = pixelAt(whole.surface(), x, y) & 0xffffff;
            // A pixel counts as wrong when any channel is more than 2 off, which leaves room for
            // rounding in the stretched parts. Leaving the loop counts it once, however many
            // channels differ.
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((e >> shift) & 0xff)) >
                    2) {
                    ++wrong;
                    break;
                }
        }
    EXPECT_EQ(wrong, 0) << wrong << " of 6000 pixels differ from the picture drawn at full size";

    // The contact sheet shows the same.
    for (const BuiltPicture& built : b.built())
        for (const SheetFrame& f : built.frames) {
            if (f.name != "panel.png") continue;
            // This path does not go through GL, so no tolerance is given: every pixel must equal
            // the reference.
            Surface full = ContactSheet::atFullSize(built.picture.get(), f);
            int differ = 0;
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 120; ++x)
                    if (pixelAt(full.get(), x, y) != pixelAt(whole.surface(), x, y)) ++differ;
            EXPECT_EQ(differ, 0);
        }
    engine::SpriteFrameCache::destroyInstance();
}

// A disc on a clear square: the sheet says where it is opaque through and
// through, and the game's frame takes that from it.
TEST_F(BuilderTest, ASeeThroughFrameRecordsWhereItIsOpaque) {
    const std::string sheet = "Picture/discs.plist";
    Catalog c;
    c.picture(sheet, "disc.png", 64, 64, [](Canvas& canvas) {
        cairo_arc(canvas.cr(), 32, 32, 28, 0, 6.2832);
        canvas.fill(hex(0xd04080));
    });
    // Uniform half alpha, so no part of this frame may be recorded as opaque.
    solid(c, sheet, "tile.png", 20, 20, hex(0x40a040, 0.5));
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    ASSERT_TRUE(b.buildAll(1, {}, errors));
    engine::SpriteSheetDef def;
    ASSERT_TRUE(engine::SpriteSheetDef::parse(readFile(dir_ / sheet), "discs.plist", def));
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile((dir_ / "Picture/discs.png").string()));
    const engine::SpriteFrameDef* tile = frameNamed(def, "tile.png");
    const engine::SpriteFrameDef* disc = frameNamed(def, "disc.png");
    ASSERT_TRUE(tile && disc);
    EXPECT_TRUE(tile->opaqueRegions.empty()) << "a translucent tile";
    ASSERT_FALSE(disc->opaqueRegions.empty());
    double area = 0;
    // The regions are in the sheet's coordinates, so they index the decoded PNG directly. A region
    // from 10 to 20 covers texels 10 to 19, and the loops test 9 to 20, because a filtered sample
    // near the region's edge also reads the neighbour outside it.
    for (const engine::Rect& r : disc->opaqueRegions) {
        area += r.size.width * r.size.height;
        // The texels a smooth sample inside reads are opaque in the file.
        for (int y = static_cast<int>(r.getMinY()) - 1; y <= static_cast<int>(r.getMaxY()); ++y)
            for (int x = static_cast<int>(r.getMinX()) - 1; x <= static_cast<int>(r.getMaxX()); ++x)
                ASSERT_EQ(picture.getPixel(x, y) & 0xffu, 0xffu) << x << "," << y;
    }
    // The disc of radius 28 covers about 2463 texels and the largest square within it about 1568,
    // so one well placed rectangle can already pass 1024.
    EXPECT_GT(area, 32.0 * 32.0) << "most of the disc";
    engine::AutoreleasePool pool;
    engine::testing::GLTestContext gl(16, 16);
    ASSERT_TRUE(gl.ok());
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile((dir_ / sheet).string()));
    engine::SpriteFrame* loaded = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("disc.png");
    ASSERT_NE(loaded, nullptr);
    // The loaded frame must carry the same rectangles, in the same order, as the parsed list.
    EXPECT_EQ(loaded->getOpaqueRegions(), disc->opaqueRegions);
    engine::SpriteFrameCache::destroyInstance();
}

TEST_F(BuilderTest, ASeeThroughFrameInAnOpaqueSheetIsAnErrorNamingIt) {
    Catalog c;
    c.opaqueSheet("Picture/opaque.plist");
    // One opaque picture beside the see-through one: the message has to name the picture at fault,
    // not just the sheet.
    solid(c, "Picture/opaque.plist", "wall.png", 16, 16, hex(0x336699));
    solid(c, "Picture/opaque.plist", "window.png", 16, 16, hex(0x336699, 0.5));
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    EXPECT_FALSE(b.buildAll(1, {}, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Picture/opaque.plist"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("window.png"), std::string::npos) << errors[0];
    // A sheet that was refused must leave no list behind for the game to load.
    EXPECT_FALSE(fs::exists(dir_ / "Picture/opaque.plist"));
}

TEST_F(BuilderTest, WritesFilesAndSoundsAndBuildsOnlyWhatIsAskedFor) {
    Catalog c;
    solid(c, "Picture/one.plist", "one.png", 8, 8, hex(0xffffff));
    solid(c, "Picture/two.plist", "two.png", 8, 8, hex(0xffffff));
    // A stand-alone file keeps its full 16 x 12 even though nothing is drawn, while an empty
    // picture in a sheet is trimmed to a single texel.
    c.file("Particles/dot.png", 16, 12, [](Canvas&) {});
    // 4410 samples at 44100 a second: a tenth of a second of a constant level.
    c.sound("Sound/beep.ogg", [] { return Sound{44100, 1, std::vector<float>(4410, 0.25f)}; });
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    // Outputs are asked for by their path in the catalog, a sheet by its list; one.plist is left
    // out and must not appear.
    ASSERT_TRUE(b.buildAll(3, {"Picture/two.plist", "Particles/dot.png", "Sound/beep.ogg"}, errors));
    EXPECT_FALSE(fs::exists(dir_ / "Picture/one.plist"));
    EXPECT_TRUE(fs::exists(dir_ / "Picture/two.plist"));
    // Every Ogg page starts with these four bytes.
    EXPECT_EQ(readFile(dir_ / "Sound/beep.ogg").substr(0, 4), "OggS");
    cairo_surface_t* dot = cairo_image_surface_create_from_png((dir_ / "Particles/dot.png").c_str());
    EXPECT_EQ(cairo_image_surface_get_width(dot), 16);
    EXPECT_EQ(cairo_image_surface_get_height(dot), 12);
    cairo_surface_destroy(dot);
}

TEST_F(BuilderTest, ReportsEachFailureByNameAndWritesTheRest) {
    Catalog c;
    // Five squares of 1500 do not fit even 4096 x 4096: two side by side take 3000 and three would
    // take 4500, so such a sheet holds four.
    for (int i = 0; i < 5; ++i)
        solid(c, "Picture/huge.plist", "big" + std::to_string(i) + ".png", 1500, 1500, {});
    solid(c, "Picture/fine.plist", "fine.png", 8, 8, {});
    // A sound without samples has to be reported as a failure.
    c.sound("Sound/silent.ogg", [] { return Sound{}; });
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    EXPECT_FALSE(b.buildAll(2, {}, errors));
    // The messages are expected in a fixed order, the sheet's before the sound's, and one failure
    // must not keep fine.plist from being written.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Picture/huge.plist"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Sound/silent.ogg"), std::string::npos) << errors[1];
    EXPECT_TRUE(fs::exists(dir_ / "Picture/fine.plist"));
}

TEST_F(BuilderTest, AFolderThatCannotBeMadeIsAnErrorNotACrash) {
    // Needed here because SetUp leaves the folder absent, and opening a file for writing does not
    // create its parent.
    fs::create_directories(dir_);
    // The temporary stream is closed at the end of the statement, so the blocking file is on disk
    // before the build starts.
    std::ofstream(dir_ / "Picture") << "a file where a folder should be";
    Catalog c;
    solid(c, "Picture/x.plist", "x.png", 8, 8, {});
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    // The failure must come back as false with a message that names the path; an exception
    // escaping from the build would fail the test.
    EXPECT_FALSE(b.buildAll(1, {}, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Picture"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace assetgen
