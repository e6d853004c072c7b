// Every button the layouts show has a held picture: drawn here as the
// `_down` twin of its normal picture, and named by the layout.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Builder.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// One Button widget as its layout writes it. A picture name is empty when the key is absent or is
// not a string.
struct LayoutButton {
    std::string where;  // "UI_Home.json: Button_start"
    std::string normal;
    std::string pressed;
};

// Goes depth first and keeps descending below a Button, so nested buttons are collected too.
// Anything that is not an object is skipped, which makes odd entries in a children array harmless.
void collectButtons(const rapidjson::Value& widget, const std::string& file, std::vector<LayoutButton>& out) {
    if (!widget.IsObject()) return;
    auto text = [&](const char* key) {
        auto it = widget.FindMember(key);
        return it != widget.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : "";
    };
    if (text("type") == "Button")
        out.push_back({file + ": " + text("name"), text("normal"), text("pressed")});
    auto children = widget.FindMember("children");
    if (children != widget.MemberEnd() && children->value.IsArray())
        for (const auto& child : children->value.GetArray()) collectButtons(child, file, out);
}

// Reads only the files directly in the folder, in whatever order the file system gives them. A
// file that does not parse fails the test but does not stop the collection of the others.
std::vector<LayoutButton> layoutButtons() {
    std::vector<LayoutButton> out;
    for (const auto& e : fs::directory_iterator(fs::path(MENDORA_SOURCE_DIR) / "assets/UI")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::stringstream s;
        s << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(s.str().c_str());
        EXPECT_FALSE(doc.HasParseError()) << e.path();
        // HasMember may only be asked of an object, so the type test has to come first.
        if (doc.IsObject() && doc.HasMember("root"))
            collectButtons(doc["root"], e.path().filename().string(), out);
    }
    return out;
}

// The first row with any paint, and the mean brightness of the painted pixels.
struct Paint {
    // Stays -1 when no pixel is painted enough to count.
    int top = -1;
    double brightness = 0;
};

Paint paintOf(const PictureDef& def) {
    Surface s = Builder::draw(def);
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    Paint p;
    double sum = 0, weight = 0;
    for (int y = 0; y < def.height; ++y)
        for (int x = 0; x < def.width; ++x) {
            const unsigned char* px = data + y * stride + x * 4;  // premultiplied B G R A
            // Faint shadows and soft edges, below half opacity, count neither for the top row nor
            // for the brightness.
            if (px[3] < 128) continue;
            if (p.top < 0) p.top = y;
            // Dividing by alpha undoes the premultiplication: 64, 64, 64 at alpha 128 gives 192 /
            // 384 = 0.5, the colour's own brightness however transparent it is. The test above
            // keeps alpha from being zero.
            sum += (px[0] + px[1] + px[2]) / (3.0 * px[3]);
            weight += 1;
        }
    p.brightness = weight > 0 ? sum / weight : 0;
    return p;
}

TEST(PressedButtons, TheTwinOfANameAddsDownBeforeTheExtension) {
    EXPECT_EQ(art::pressedName("btn_play.png"), "btn_play_down.png");
    EXPECT_EQ(art::pressedName("chuangketie_bg_01.png"), "chuangketie_bg_01_down.png");
}

TEST(PressedButtons, EveryLayoutButtonNamesItsHeldTwin) {
    std::vector<LayoutButton> buttons = layoutButtons();
    ASSERT_FALSE(buttons.empty());
    for (const LayoutButton& b : buttons) {
        // A button without a normal picture has no twin to name, so its pressed entry is not
        // checked.
        if (b.normal.empty()) continue;
        EXPECT_EQ(b.pressed, art::pressedName(b.normal)) << b.where;
    }
}

// The twin is the normal picture held down: same size and sheet, its top
// edge a few pixels lower, and darker.
TEST(PressedButtons, EachHeldPictureIsItsButtonSunkAndDarker) {
    static const Catalog catalog = Catalog::full();
    // A set, so a picture shared by several buttons is drawn and compared once.
    std::set<std::string> normals;
    for (const LayoutButton& b : layoutButtons())
        if (!b.normal.empty()) normals.insert(b.normal);
    for (const std::string& name : normals) {
        SCOPED_TRACE(name);
        const PictureDef* normal = catalog.findPicture(name);
        const PictureDef* pressed = catalog.findPicture(art::pressedName(name));
        // These two must be fatal because the pointers are dereferenced below; the first missing
        // picture therefore ends the test for the remaining names.
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(pressed, nullptr);
        EXPECT_EQ(pressed->sheet, normal->sheet);
        EXPECT_EQ(pressed->width, normal->width);
        EXPECT_EQ(pressed->height, normal->height);
        Paint up = paintOf(*normal), down = paintOf(*pressed);
        // Rows count downwards, so a sunk face has the larger top. With a sink of 4, a face
        // starting at row 6 must start at row 8, 9 or 10 when held.
        EXPECT_GE(down.top - up.top, 2);
        EXPECT_LE(down.top - up.top, static_cast<int>(art::kPressedSink));
        // For a normal brightness of 0.70 the held one must lie between 0.50 and 0.68, both ends
        // excluded.
        EXPECT_LT(down.brightness, up.brightness - 0.02);
        EXPECT_GT(down.brightness, up.brightness - 0.2) << "far darker than a held button";
    }
}

}  // namespace
}  // namespace assetgen
