/*
 * Checks how LayoutDef::parse turns a JSON layout into a tree of WidgetDef values. The first test
 * covers the keys and the defaults that depend on a widget's type, the second a child of unknown
 * type, which is skipped without failing the layout. The parameterised suite covers faults that
 * refuse the whole document: parse gives false, leaves its output as it was and logs one line. For
 * faults inside a widget that line can carry a path such as root/children[0], so that the place
 * can be found.
 */
#include <gtest/gtest.h>

#include "FormatsTestSupport.h"
#include "engine/formats/WidgetDef.h"

namespace engine::ui {
namespace {

using engine::formats::support::deepArrays;
using engine::formats::support::LogCapture;

TEST(WidgetDefTest, ReadsEveryKeyAndFillsDefaultsPerType) {
    const char* json = R"({
      "size": [640, 960],
      "root": { "type": "Layout", "name": "Panel_root", "backgroundColor": [10, 20, 30, 40], "clipping": true,
        "children": [
          { "type": "Button", "name": "Button_close", "tag": 7, "position": [100, 200], "normal": "n.png",
            "pressed": "p.png", "resType": "file", "text": "OK", "fontSize": 18, "textColor": [1, 2, 3],
            "zOrder": 3, "scale": 2, "rotation": 45, "opacity": 128, "color": [200, 100, 50], "visible": false },
          { "type": "ImageView", "name": "Image_bg", "image": "bg.png", "size": [50, 60], "anchor": [0, 1],
            "touchEnabled": true, "scale": [1.5, 0.5], "unknownKey": {"x": 1} },
          { "type": "Text", "name": "Label_text" }
        ] }
    })";
    LayoutDef def;
    LogCapture log;
    ASSERT_TRUE(LayoutDef::parse(json, "UI_Test.json", def)) << log.all();
    // Image_bg carries an unknownKey, so an empty log also shows that keys the parser does not
    // know are passed over in silence.
    EXPECT_TRUE(log.lines().empty()) << log.all();
    EXPECT_EQ(def.designSize, Size(640, 960));
    const WidgetDef& root = def.root;
    EXPECT_EQ(root.type, WidgetType::Layout);
    EXPECT_EQ(root.size, Size(640, 960)) << "the root without a size takes the design size";
    EXPECT_EQ(root.anchor, Vec2(0, 0));
    // Touch is off for a Layout that does not mention it and on for a Button, as checked below.
    // The default anchor differs in the same way: (0, 0) here and the centre for the button.
    EXPECT_FALSE(root.touchEnabled);
    EXPECT_EQ(root.backgroundColor, Color4B(10, 20, 30, 40));
    EXPECT_TRUE(root.clipping);
    ASSERT_EQ(root.children.size(), 3u);

    const WidgetDef& button = root.children[0];
    EXPECT_EQ(button.type, WidgetType::Button);
    EXPECT_EQ(button.name, "Button_close");
    EXPECT_EQ(button.tag, 7);
    EXPECT_EQ(button.position, Vec2(100, 200));
    EXPECT_EQ(button.anchor, Vec2(0.5f, 0.5f));
    // size is optional and stays unset here. Only the root falls back to the design size, so code
    // that uses a child has to allow for a missing size.
    EXPECT_FALSE(button.size.has_value());
    EXPECT_TRUE(button.touchEnabled);
    EXPECT_EQ(button.normal, "n.png");
    EXPECT_EQ(button.pressed, "p.png");
    EXPECT_EQ(button.disabled, "");
    // The JSON word file maps to LOCAL; a widget without resType, like the image below, gets
    // PLIST.
    EXPECT_EQ(button.resType, TextureResType::LOCAL);
    EXPECT_EQ(button.text, "OK");
    EXPECT_EQ(button.fontSize, 18);
    EXPECT_EQ(button.textColor, Color3B(1, 2, 3));
    EXPECT_EQ(button.zOrder, 3);
    // A single number scales both axes, while Image_bg gives the two separately as an array.
    EXPECT_EQ(button.scale, Vec2(2, 2));
    EXPECT_EQ(button.rotation, 45);
    EXPECT_EQ(button.opacity, 128);
    EXPECT_EQ(button.color, Color3B(200, 100, 50));
    EXPECT_FALSE(button.visible);

    const WidgetDef& image = root.children[1];
    EXPECT_EQ(image.size, Size(50, 60));
    EXPECT_EQ(image.anchor, Vec2(0, 1));
    EXPECT_TRUE(image.touchEnabled);
    EXPECT_EQ(image.resType, TextureResType::PLIST);
    EXPECT_EQ(image.scale, Vec2(1.5f, 0.5f));

    const WidgetDef& text = root.children[2];
    EXPECT_EQ(text.fontSize, 24);
    EXPECT_EQ(text.textColor, Color3B::WHITE);
    EXPECT_EQ(text.tag, -1);
}

// The skipped Slider takes Button_in with it, and the child is neither moved up to the root nor
// reported: one line covers the whole branch. An unknown type on the root is different and refuses
// the document, as there would be no tree left.
TEST(WidgetDefTest, UnknownTypeIsLoggedAndLeftOutWithItsChildren) {
    const char* json = R"({ "root": { "type": "Layout", "children": [
        { "type": "Slider", "name": "Slider_volume", "children": [ { "type": "Button", "name": "Button_in" } ] },
        { "type": "Button", "name": "Button_kept" } ] } })";
    LayoutDef def;
    LogCapture log;
    ASSERT_TRUE(LayoutDef::parse(json, "UI_Odd.json", def));
    ASSERT_EQ(def.root.children.size(), 1u);
    EXPECT_EQ(def.root.children[0].name, "Button_kept");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("UI_Odd.json"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("Slider_volume"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("Slider"), std::string::npos) << log.lines()[0];
}

struct BrokenLayout {
    const char* what;
    std::string json;
    // Words the one log line must hold besides the file name.
    std::vector<std::string> says;
};

// Panels inside panels, `depth` levels below the root.
std::string deepPanels(int depth) {
    // Each level adds a panel object and its children array, two JSON levels. With depth 100 that
    // makes 1 + 200 + 1 = 202, well under the JSON limit of 512, so the refusal must come from the
    // separate limit of 64 widget levels. Depth 0 gives a lone root.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"type": "Layout", "children": [)";
        close += "]}";
    }
    return R"({"root": )" + open + R"({"type": "Layout"})" + close + "}";
}

class BrokenLayoutTest : public ::testing::TestWithParam<BrokenLayout> {};

TEST_P(BrokenLayoutTest, GivesFalseAndOneLineNamingTheFileAndTheProblem) {
    const BrokenLayout& c = GetParam();
    LayoutDef def;
    // A marker set beforehand, so that a parse which fills def step by step and then fails would
    // be noticed.
    def.root.name = "untouched";
    LogCapture log;
    EXPECT_FALSE(LayoutDef::parse(c.json, "UI_Broken.json", def));
    EXPECT_EQ(def.root.name, "untouched") << "a failed parse leaves the output alone";
    ASSERT_EQ(log.lines().size(), 1u) << log.all();
    EXPECT_NE(log.lines()[0].find("UI_Broken.json"), std::string::npos) << log.lines()[0];
    for (const auto& word : c.says) EXPECT_NE(log.lines()[0].find(word), std::string::npos) << log.lines()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BrokenLayoutTest,
    ::testing::Values(
        BrokenLayout{"empty", "", {"UI_Broken.json:1:1: not valid JSON"}},
        BrokenLayout{"truncated", R"({"root": {"type": "Layout")", {"UI_Broken.json:1:27: not valid JSON"}},
        BrokenLayout{"missing comma",
                     R"({"root": {"type": "Layout" "name": "x"}})",
                     {"UI_Broken.json:1:28: ", "comma"}},
        BrokenLayout{"missing comma on a later line, after a two-byte letter",
                     "{\n  \"root\": {\n    \"type\": \"Layout\", \"name\": \"\u00e9\" \"tag\": 1}}",
                     {"UI_Broken.json:3:35: ", "comma"}},
        BrokenLayout{"array document", "[1, 2]", {"must be an object"}},
        BrokenLayout{"no root", R"({"size": [640, 960]})", {"no \"root\""}},
        BrokenLayout{"root unknown type", R"({"root": {"type": "Slider"}})", {"unknown type"}},
        BrokenLayout{"type not a string", R"({"root": {"type": 3}})", {"\"type\" must be a string"}},
        BrokenLayout{"size one number", R"({"size": 640, "root": {"type": "Layout"}})", {"\"size\""}},
        BrokenLayout{"position a string",
                     R"({"root": {"type": "Layout", "children": [{"type": "Button", "name": "Button_a",
                         "position": "10,20"}]}})",
                     {"Button_a", "root/children[0]", "\"position\" must be [x, y]"}},
        BrokenLayout{
            "tag a float", R"({"root": {"type": "Layout", "tag": 1.5}})", {"\"tag\" must be an integer"}},
        BrokenLayout{"opacity out of range", R"({"root": {"type": "Layout", "opacity": 300}})", {"0-255"}},
        BrokenLayout{"color of two", R"({"root": {"type": "Layout", "color": [1, 2]}})", {"[r, g, b]"}},
        BrokenLayout{"visible a string",
                     R"({"root": {"type": "Layout", "visible": "yes"}})",
                     {"\"visible\" must be true or false"}},
        BrokenLayout{"children an object",
                     R"({"root": {"type": "Layout", "children": {}}})",
                     {"\"children\" must be an array"}},
        BrokenLayout{
            "child not an object", R"({"root": {"type": "Layout", "children": [5]}})", {"root/children[0]"}},
        BrokenLayout{
            "bad resType", R"({"root": {"type": "ImageView", "resType": "web"}})", {"\"plist\" or \"file\""}},
        BrokenLayout{"negative size", R"({"root": {"type": "Layout", "size": [-1, 5]}})", {"not negative"}},
        BrokenLayout{"nested bad key deep down",
                     R"({"root": {"type": "Layout", "children": [{"type": "Layout", "name": "Panel_a",
                         "children": [{"type": "Text", "name": "Label_b", "fontSize": "big"}]}]}})",
                     {"Label_b", "root/children[0]/children[0]", "fontSize"}},
        BrokenLayout{"nested past any stack",
                     R"({"root": )" + deepArrays() + "}",
                     {"1:521: not valid JSON (layout): arrays and objects nest deeper than 512 levels"}},
        BrokenLayout{"widgets nested too deep", deepPanels(100), {"deeper than 64 levels"}}),
    engine::testing::CaseName());

}  // namespace
}  // namespace engine::ui
