#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "tools/assetgen/Builder.h"

#if ASSETGEN_WITH_ENGINE_SHEETS
#include "engine/formats/SpriteSheetDef.h"
#include "engine/render/Image.h"
#endif

namespace assetgen {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder of its own per test, removed afterwards.
class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("assetgen-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

void solid(Catalog& c, const std::string& sheet, const std::string& name, int w, int h, Rgb colour) {
    c.picture(sheet, name, w, h, [colour](Canvas& canvas) {
        cairo_rectangle(canvas.cr(), 0, 0, canvas.width(), canvas.height());
        canvas.fill(colour);
    });
}

struct Frame {
    int x, y, w, h;
};

// The frames of a written property list, read with a plain XML reader.
std::map<std::string, Frame> framesOf(const fs::path& plist, std::string& texture, std::string& size) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(plist.c_str())) << plist;
    pugi::xml_node root = doc.child("plist").child("dict");
    std::map<std::string, Frame> out;
    for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node value = key.next_sibling();
        if (std::string(key.text().get()) == "frames") {
            for (pugi::xml_node k = value.child("key"); k; k = k.next_sibling("key")) {
                pugi::xml_node d = k.next_sibling("dict");
                for (pugi::xml_node fk = d.child("key"); fk; fk = fk.next_sibling("key"))
                    if (std::string(fk.text().get()) == "frame") {
                        Frame f{};
                        std::sscanf(fk.next_sibling().text().get(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w,
                                    &f.h);
                        out[k.text().get()] = f;
                    }
            }
        } else if (std::string(key.text().get()) == "metadata") {
            for (pugi::xml_node mk = value.child("key"); mk; mk = mk.next_sibling("key")) {
                if (std::string(mk.text().get()) == "textureFileName")
                    texture = mk.next_sibling().text().get();
                if (std::string(mk.text().get()) == "size") size = mk.next_sibling().text().get();
            }
        }
    }
    return out;
}

uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

TEST_F(BuilderTest, WritesASheetWhoseFramesShowTheirPictures) {
    Catalog c;
    solid(c, "Picture/test.plist", "red.png", 40, 30, hex(0xff0000));
    solid(c, "Picture/test.plist", "green.png", 100, 20, hex(0x00ff00));
    solid(c, "Picture/test.plist", "a&b<c>.png", 10, 10, hex(0x0000ff));
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    ASSERT_TRUE(b.buildAll(2, {}, errors));

    std::string texture, size;
    std::map<std::string, Frame> frames = framesOf(dir_ / "Picture/test.plist", texture, size);
    EXPECT_EQ(texture, "test.png");
    ASSERT_EQ(frames.size(), 3u);
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir_ / "Picture/test.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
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
        EXPECT_NE(pixelAt(png, f.x + f.w, f.y), want.argb) << want.name;
    }
    cairo_surface_destroy(png);

#if ASSETGEN_WITH_ENGINE_SHEETS
    engine::SpriteSheetDef def;
    ASSERT_TRUE(engine::SpriteSheetDef::parse(readFile(dir_ / "Picture/test.plist"), "test.plist", def));
    EXPECT_EQ(def.textureFileName, "test.png");
    ASSERT_EQ(def.frames.size(), 3u);
    for (const engine::SpriteFrameDef& f : def.frames) {
        EXPECT_FALSE(f.rotated) << f.name;
        EXPECT_EQ(f.rect.size.width, f.originalSize.width) << f.name;
        EXPECT_EQ(f.offset.x, 0) << f.name;
    }
#endif
}

TEST_F(BuilderTest, TrimsTransparentBordersAndStoresColoursPremultiplied) {
    // A 20 x 20 square at (30, 10) of a 100 x 50 picture, half transparent,
    // and a picture with nothing in it.
    Catalog c;
    c.picture("Picture/trim.plist", "square.png", 100, 50, [](Canvas& canvas) {
        cairo_rectangle(canvas.cr(), 30, 10, 20, 20);
        cairo_set_source_rgba(canvas.cr(), 1, 0, 0, 0.5);
        cairo_fill(canvas.cr());
    });
    c.picture("Picture/trim.plist", "empty.png", 40, 40, [](Canvas&) {});
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    ASSERT_TRUE(b.buildAll(1, {}, errors));
    std::string texture, size;
    std::map<std::string, Frame> frames = framesOf(dir_ / "Picture/trim.plist", texture, size);
    ASSERT_EQ(frames.size(), 2u);
    // One transparent texel is kept around what shows.
    EXPECT_EQ(frames["square.png"].w, 22);
    EXPECT_EQ(frames["square.png"].h, 22);
    EXPECT_EQ(frames["empty.png"].w, 1);

#if ASSETGEN_WITH_ENGINE_SHEETS
    engine::SpriteSheetDef def;
    ASSERT_TRUE(engine::SpriteSheetDef::parse(readFile(dir_ / "Picture/trim.plist"), "trim.plist", def));
    EXPECT_TRUE(def.premultipliedAlpha);
    for (const engine::SpriteFrameDef& f : def.frames) {
        if (f.name != "square.png") continue;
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
    const Frame f = frames["square.png"];
    uint32_t inside = image.getPixel(f.x + 5, f.y + 5);
    EXPECT_NEAR(static_cast<int>(inside >> 24), 128, 1);
    EXPECT_NEAR(static_cast<int>(inside & 0xff), 128, 1);
    EXPECT_EQ(image.getPixel(f.x, f.y) & 0xff, 0u) << "the kept border is transparent";
#endif
}

TEST_F(BuilderTest, WritesFilesAndSoundsAndBuildsOnlyWhatIsAskedFor) {
    Catalog c;
    solid(c, "Picture/one.plist", "one.png", 8, 8, hex(0xffffff));
    solid(c, "Picture/two.plist", "two.png", 8, 8, hex(0xffffff));
    c.file("Particles/dot.png", 16, 12, [](Canvas&) {});
    c.sound("Sound/beep.ogg", [] { return Sound{44100, 1, std::vector<float>(4410, 0.25f)}; });
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    ASSERT_TRUE(b.buildAll(3, {"Picture/two.plist", "Particles/dot.png", "Sound/beep.ogg"}, errors));
    EXPECT_FALSE(fs::exists(dir_ / "Picture/one.plist"));
    EXPECT_TRUE(fs::exists(dir_ / "Picture/two.plist"));
    EXPECT_EQ(readFile(dir_ / "Sound/beep.ogg").substr(0, 4), "OggS");
    cairo_surface_t* dot = cairo_image_surface_create_from_png((dir_ / "Particles/dot.png").c_str());
    EXPECT_EQ(cairo_image_surface_get_width(dot), 16);
    EXPECT_EQ(cairo_image_surface_get_height(dot), 12);
    cairo_surface_destroy(dot);
}

TEST_F(BuilderTest, ReportsEachFailureByNameAndWritesTheRest) {
    Catalog c;
    for (int i = 0; i < 5; ++i)
        solid(c, "Picture/huge.plist", "big" + std::to_string(i) + ".png", 1500, 1500, {});
    solid(c, "Picture/fine.plist", "fine.png", 8, 8, {});
    c.sound("Sound/silent.ogg", [] { return Sound{}; });
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    EXPECT_FALSE(b.buildAll(2, {}, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Picture/huge.plist"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Sound/silent.ogg"), std::string::npos) << errors[1];
    EXPECT_TRUE(fs::exists(dir_ / "Picture/fine.plist"));
}

TEST_F(BuilderTest, AFolderThatCannotBeMadeIsAnErrorNotACrash) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "Picture") << "a file where a folder should be";
    Catalog c;
    solid(c, "Picture/x.plist", "x.png", 8, 8, {});
    Builder b(c, dir_.string());
    std::vector<std::string> errors;
    EXPECT_FALSE(b.buildAll(1, {}, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Picture"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace assetgen
