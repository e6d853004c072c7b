/*
 * Checks SpriteSheetDef::parse and the brace parsers parseRect and parsePoint. Faults are graded
 * by how much they spoil: a document that is no sheet makes parse give false, a bad frame is left
 * out while the others stay, and bad cap insets or opaque regions cost the frame only that extra.
 * Tests of a single frame build a sheet with sheetWith(), whose good.png is sound and whose
 * bad.png takes its body from the test. They then check both the resulting frames and the logged
 * reason.
 */
#include <gtest/gtest.h>

#include "FormatsTestSupport.h"
#include "engine/formats/SpriteSheetDef.h"

namespace engine {
namespace {

using engine::formats::support::LogCapture;
using engine::formats::support::readFixture;

// Searches by name, so the tests do not depend on the order of the frames. The pointer leads into
// def.frames and holds only as long as that vector is not changed; null means the frame was left
// out.
const SpriteFrameDef* findFrame(const SpriteSheetDef& def, const std::string& name) {
    for (const SpriteFrameDef& f : def.frames)
        if (f.name == name) return &f;
    return nullptr;
}

// Builds a sheet with a 32 x 16 texture and two frames. good.png is complete, so it shows whether
// a fault in its neighbour spreads. frameBody is the whole dict content of bad.png and must bring
// every key that frame needs, sourceSize included.
std::string sheetWith(const std::string& frameBody, const std::string& size = "{32,16}") {
    return R"(<plist version="1.0"><dict><key>frames</key><dict><key>good.png</key><dict>
        <key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>
        <key>rotated</key><false/><key>sourceSize</key><string>{4,4}</string></dict>
        <key>bad.png</key><dict>)" +
           frameBody + R"(</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>
        <key>size</key><string>)" +
           size + R"(</string><key>textureFileName</key><string>s.png</string></dict></dict></plist>)";
}

TEST(SpriteSheetDef, ReadsTrimmedAndRotatedFrames) {
    SpriteSheetDef def;
    ASSERT_TRUE(SpriteSheetDef::parse(readFixture("sheet.plist"), "sheet.plist", def));
    EXPECT_EQ(def.textureFileName, "sheet.png");
    EXPECT_EQ(def.textureSize, Size(32, 16));
    ASSERT_EQ(def.frames.size(), 2u);

    const SpriteFrameDef* trimmed = findFrame(def, "trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->rect, Rect(0, 0, 8, 6));
    EXPECT_FALSE(trimmed->rotated);
    EXPECT_EQ(trimmed->offset, Vec2(-2, 2));
    EXPECT_EQ(trimmed->originalSize, Size(16, 16));

    const SpriteFrameDef* rotated = findFrame(def, "rotated.png");
    ASSERT_NE(rotated, nullptr);
    // rect keeps the upright size, 6 wide and 10 high, even for a rotated frame. In the picture
    // the frame then covers 10 columns and 6 rows from (10, 0).
    EXPECT_EQ(rotated->rect, Rect(10, 0, 6, 10));
    EXPECT_TRUE(rotated->rotated);
    EXPECT_EQ(rotated->originalSize, Size(6, 10));
}

TEST(SpriteSheetDef, LeavesOutBadFramesAndSaysWhichAndWhy) {
    struct Case {
        const char* name;
        std::string frame;
        const char* why;
    };
    // A valid source size for the cases that test something else, so that each of them has a
    // single fault and the logged reason is certain.
    const std::string tail = "<key>sourceSize</key><string>{4,4}</string>";
    // The picture is 32 wide, so a 4 wide frame at x = 30 ends at 34 and is outside. The rotated
    // case would fit if it were upright, ending at column 28 and row 10; only the turned width, 24
    // + 10 = 34, pushes it out. A source size of {2,4} is refused since it cannot hold a frame 4
    // wide.
    const Case cases[] = {
        {"no frame", tail, "no valid \"frame\""},
        {"frame not a rect", "<key>frame</key><string>{1,2}</string>" + tail, "no valid \"frame\""},
        {"frame with junk", "<key>frame</key><string>{{0,0},{4,four}}</string>" + tail, "no valid \"frame\""},
        {"empty frame", "<key>frame</key><string>{{0,0},{0,4}}</string>" + tail, "empty or negative"},
        {"negative origin", "<key>frame</key><string>{{-1,0},{4,4}}</string>" + tail, "empty or negative"},
        {"outside the picture", "<key>frame</key><string>{{30,0},{4,4}}</string>" + tail, "outside"},
        // 4 wide upright, 10 tall: stored turned it needs 10 columns from x = 24.
        {"rotated outside",
         "<key>frame</key><string>{{24,0},{4,10}}</string><key>rotated</key><true/>"
         "<key>sourceSize</key><string>{4,10}</string>",
         "outside"},
        {"no source size", "<key>frame</key><string>{{0,0},{4,4}}</string>", "sourceSize"},
        {"source smaller than frame",
         "<key>frame</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{2,4}</string>",
         "smaller"},
        {"bad offset",
         "<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>left</string>" + tail,
         "offset"},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        SpriteSheetDef def;
        // A bad frame does not fail the document: parse still gives true, and only good.png
        // remains.
        ASSERT_TRUE(SpriteSheetDef::parse(sheetWith(c.frame), "ui.plist", def)) << c.name;
        ASSERT_EQ(def.frames.size(), 1u) << c.name;
        EXPECT_EQ(def.frames[0].name, "good.png") << c.name;
        EXPECT_TRUE(logs.has({"ui.plist", "\"bad.png\"", c.why}))
            << c.name << ": " << (logs.lines().empty() ? "" : logs.lines()[0]);
    }
}

TEST(SpriteSheetDef, CapInsetsMakeASlicedFrameAndBadOnesLeaveItPlain) {
    // capInsets must lie within the stored 4 x 4 texels: {{2,1},{3,2}} reaches 2 + 3 = 5 and
    // fails. slicedSize comes from sourceColorRect, or from the whole 40 x 20 box when that key is
    // absent and the offset is zero. An offset without the key leaves the size unknown, so the
    // frame stays plain. With offset 6, a rect 30 wide starting at 11 ends at 41, past the box.
    struct Case {
        const char* name;
        std::string insets;
        std::string offset;
        std::string colorRect;  // "" for none
        bool sliced;
        Size slicedSize;
        const char* why;  // logged when not sliced
    };
    // bad.png here is a good 4 x 4 frame in a 40 x 20 box.
    const Case cases[] = {
        {"sliced", "{{1,1},{2,2}}", "{0,0}", "", true, {40, 20}, nullptr},
        {"all stretchable", "{{0,0},{4,4}}", "{0,0}", "{{0,0},{40,20}}", true, {40, 20}, nullptr},
        {"trimmed", "{{1,1},{2,2}}", "{1,-2}", "{{6,2},{30,12}}", true, {30, 12}, nullptr},
        {"not a rect", "{1,1}", "{0,0}", "", false, {}, "no valid \"capInsets\""},
        {"empty middle", "{{1,1},{0,2}}", "{0,0}", "", false, {}, "empty or reaches outside"},
        {"negative", "{{-1,1},{2,2}}", "{0,0}", "", false, {}, "empty or reaches outside"},
        {"past the frame", "{{2,1},{3,2}}", "{0,0}", "", false, {}, "empty or reaches outside"},
        {"trimmed, stretch unknown", "{{1,1},{2,2}}", "{1,0}", "", false, {}, "no \"sourceColorRect\""},
        {"colour rect not a rect",
         "{{1,1},{2,2}}",
         "{0,0}",
         "{1,2}",
         false,
         {},
         "no valid \"sourceColorRect\""},
        {"stretched smaller than stored", "{{1,1},{2,2}}", "{0,0}", "{{0,0},{3,20}}", false, {}, "smaller"},
        {"stretched past the box", "{{1,1},{2,2}}", "{6,0}", "{{11,0},{30,20}}", false, {}, "reaches past"},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        SpriteSheetDef def;
        std::string body =
            "<key>frame</key><string>{{8,0},{4,4}}</string><key>offset</key><string>" + c.offset +
            "</string><key>sourceSize</key><string>{40,20}</string><key>capInsets</key><string>" + c.insets +
            "</string>";
        // The key is left out altogether when empty, because a missing rect and an unreadable one
        // are different cases with different messages.
        if (!c.colorRect.empty()) body += "<key>sourceColorRect</key><string>" + c.colorRect + "</string>";
        ASSERT_TRUE(SpriteSheetDef::parse(sheetWith(body), "ui.plist", def)) << c.name;
        const SpriteFrameDef* frame = findFrame(def, "bad.png");
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->originalSize, Size(40, 20)) << c.name;
        EXPECT_EQ(frame->isSliced(), c.sliced) << c.name;
        if (c.sliced) {
            Rect expected;
            // Reuses the sheet's own rect parser, which BraceExpressions checks separately, so the
            // table needs the insets only once, as text.
            ASSERT_TRUE(SpriteSheetDef::parseRect(c.insets, expected));
            EXPECT_EQ(frame->capInsets, expected) << c.name;
            EXPECT_EQ(frame->slicedSize, c.slicedSize) << c.name;
            EXPECT_TRUE(logs.lines().empty()) << c.name;
        } else {
            // A refused inset costs only the slicing: the frame stays in the sheet with zero
            // insets, and the log says it is used unsliced.
            EXPECT_EQ(frame->capInsets, Rect::ZERO) << c.name;
            EXPECT_TRUE(logs.has({"ui.plist", "\"bad.png\"", c.why, "unsliced"}))
                << c.name << ": " << (logs.lines().empty() ? "" : logs.lines()[0]);
        }
    }
    // A frame without the key is plain.
    SpriteSheetDef def;
    ASSERT_TRUE(SpriteSheetDef::parse(readFixture("sheet.plist"), "sheet.plist", def));
    for (const SpriteFrameDef& f : def.frames) EXPECT_FALSE(f.isSliced()) << f.name;
}

// Regions are given in picture coordinates, not relative to the frame. The upright frame covers x
// 8 to 20 and y 2 to 8, so {{9,3},{10,4}} lies inside, while {{9,3},{12,4}} ends at 21 and is
// dropped without taking its good neighbour along.
TEST(SpriteSheetDef, OpaqueRegionsOutsideTheirFrameAreLeftOut) {
    struct Case {
        const char* name;
        std::string frame;    // "frame" and "rotated"
        std::string regions;  // the value of "opaqueRegions"
        std::vector<Rect> kept;
        const char* why;  // logged, or null
    };
    const std::string upright = "<key>frame</key><string>{{8,2},{12,6}}</string>";
    // Stored turned: 6 wide and 12 high in the picture.
    const std::string turned = "<key>frame</key><string>{{8,2},{12,6}}</string><key>rotated</key><true/>";
    auto list = [](std::initializer_list<const char*> rects) {
        std::string out = "<array>";
        for (const char* r : rects) out += std::string("<string>") + r + "</string>";
        return out + "</array>";
    };
    // Twenty valid regions, more than kMaxOpaqueRegions. They are all alike, so the expected list
    // can simply repeat one rectangle up to that limit.
    std::string many = "<array>";
    for (int i = 0; i < 20; ++i) many += "<string>{{9,3},{2,2}}</string>";
    many += "</array>";
    const Case cases[] = {
        {"inside",
         upright,
         list({"{{9,3},{10,4}}", "{{8,2},{12,6}}"}),
         {Rect(9, 3, 10, 4), Rect(8, 2, 12, 6)},
         nullptr},
        {"past the right edge",
         upright,
         list({"{{9,3},{12,4}}", "{{9,3},{2,2}}"}),
         {Rect(9, 3, 2, 2)},
         "not rectangles inside its stored texels"},
        {"above the frame", upright, list({"{{9,1},{2,2}}"}), {}, "not rectangles inside"},
        {"empty", upright, list({"{{9,3},{0,2}}"}), {}, "not rectangles inside"},
        {"not a rectangle", upright, list({"{9,3}", "nan"}), {}, "not rectangles inside"},
        {"turned: tall inside", turned, list({"{{9,3},{4,10}}"}), {Rect(9, 3, 4, 10)}, nullptr},
        {"turned: wide is outside", turned, list({"{{9,3},{10,4}}"}), {}, "not rectangles inside"},
        {"not an array", upright, "<string>{{9,3},{2,2}}</string>", {}, "not an array"},
        {"too many", upright, many, std::vector<Rect>(SpriteFrameDef::kMaxOpaqueRegions, Rect(9, 3, 2, 2)),
         "more \"opaqueRegions\" than are kept"},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        SpriteSheetDef def;
        const std::string body =
            c.frame + "<key>sourceSize</key><string>{12,6}</string><key>opaqueRegions</key>" + c.regions;
        ASSERT_TRUE(SpriteSheetDef::parse(sheetWith(body), "ui.plist", def)) << c.name;
        const SpriteFrameDef* frame = findFrame(def, "bad.png");
        ASSERT_NE(frame, nullptr) << c.name << ": the frame itself stays";
        EXPECT_EQ(frame->opaqueRegions, c.kept) << c.name;
        // Null means that nothing may be logged at all, which is stricter than not looking for a
        // message.
        if (c.why)
            EXPECT_TRUE(logs.has({"ui.plist", "\"bad.png\"", c.why})) << c.name;
        else
            EXPECT_TRUE(logs.lines().empty()) << c.name;
    }
}

TEST(SpriteSheetDef, RefusesDocumentsThatAreNoSheet) {
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    // An empty frames dict gets past the frames check, so the last case fails for the missing
    // picture name alone. An array under frames counts the same as no frames.
    const Case cases[] = {
        {"not xml", "{ \"frames\": {} }", "not a property list"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "no \"frames\""},
        {"frames not a dict", "<plist><dict><key>frames</key><array/></dict></plist>", "no \"frames\""},
        {"no picture named", "<plist><dict><key>frames</key><dict/><key>metadata</key><dict/></dict></plist>",
         "textureFileName"},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        SpriteSheetDef def;
        EXPECT_FALSE(SpriteSheetDef::parse(c.text, "Picture/broken.plist", def)) << c.name;
        EXPECT_TRUE(logs.has({"Picture/broken.plist", c.why})) << c.name;
    }
}

TEST(SpriteSheetDef, BraceExpressions) {
    struct Case {
        const char* text;
        bool ok;
        Rect rect;
    };
    // Spaces between the parts are allowed and numbers may have signs, fractions or exponents, so
    // 3e1 reads as 30. The shape itself is strict: exactly two pairs, braces that match, nothing
    // after the last one, and finite numbers, which rules out nan.
    const Case cases[] = {
        {"{{1,2},{3,4}}", true, {1, 2, 3, 4}},
        {"{ {1.5, 2} , {3 ,4} }", true, {1.5f, 2, 3, 4}},
        {"{{-1,-2},{3e1,4}}", true, {-1, -2, 30, 4}},
        {"{{1,2},{3}}", false, {}},
        {"{{1,2},{3,4},{5,6}}", false, {}},
        {"{{1,2},{3,4}", false, {}},
        {"{{1,2},{3,4}}}", false, {}},
        {"1,2,3,4", false, {}},
        {"{{1,2},{3,nan}}", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Rect r;
        EXPECT_EQ(SpriteSheetDef::parseRect(c.text, r), c.ok) << c.text;
        // After a refusal the contents of r are not looked at, so callers should go by the
        // returned bool.
        if (c.ok) {
            EXPECT_EQ(r, c.rect) << c.text;
        }
    }
    Vec2 p;
    EXPECT_TRUE(SpriteSheetDef::parsePoint("{-2,2}", p));
    EXPECT_EQ(p, Vec2(-2, 2));
    // Fails on both counts, with a pair of braces too many and a trailing letter.
    EXPECT_FALSE(SpriteSheetDef::parsePoint("{{1,2}}x", p));
}

}  // namespace
}  // namespace engine
