// Draws a layout and an armature headless and checks the pixels.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "support/GLTestContext.h"
#include "support/HeadlessDirector.h"

namespace engine::ui {
namespace {

using engine::testing::colorNear;
using engine::testing::solidImage;

// Holds a GL context and a director of the same 200 x 160 size, so that scene coordinates can be
// read back directly as pixels. The name-keyed caches are emptied around each test, because tests
// reuse names such as "go_normal.png".
class LayoutScreenshotTest : public ::testing::Test {
protected:
    LayoutScreenshotTest() : gl(200, 160) {}

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test draws without a
        // context. TearDown still runs.
        ASSERT_TRUE(gl.ok()) << "no headless GL context";
        SpriteFrameCache::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils* files = FileUtils::getInstance();
        files->addSearchPath(support::fixturesDir());
        // Lets "Walker.ExportJson" be found by its bare name. The relative part is simply appended
        // and relies on the trailing slash of fixturesDir().
        files->addSearchPath(support::fixturesDir() + "../../armature/fixtures/");
    }
    void TearDown() override {
        // gtest runs TearDown before it destroys the fixture, so gl and hd still exist while the
        // singletons go.
        EventDispatcher::destroyInstance();
        armature::ArmatureDataManager::destroyInstance();
        SpriteFrameCache::destroyInstance();
        FontAtlas::purgeCache();
        FileUtils::destroyInstance();
    }

    // A sprite frame of one colour under `name`.
    void addFrame(const std::string& name, int w, int h, Color4B color) {
        // The texture and the sprite frame are stored under the same name. A failing ASSERT here
        // returns from addFrame only; the calling test goes on.
        Texture2D* texture = TextureCache::getInstance()->addImage(solidImage(w, h, color), name);
        ASSERT_NE(texture, nullptr);
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture), name);
    }

    // Draws the given node and what is below it onto opaque black, so places nothing covers read
    // as kBlack. flush() has to come before any gl.pixel() call, which reads the finished frame.
    void draw(Node* scene) {
        gl.beginFrame(Color4F(0, 0, 0, 1));
        scene->visit(gl.renderer(), gl.renderer().getMatrix(), Node::kFlagTransformDirty);
        gl.renderer().flush();
    }

    // Declared before hd, so it is built first and destroyed last: the context outlives the
    // director and its scene.
    engine::testing::GLTestContext gl;
    engine::test::HeadlessDirector hd{200, 160};
};

// What UI_Screen.json shows where no widget covers it. The tests without that layout expect kBlack
// in empty places instead.
const Color4B kBackground(0, 0, 80, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 200, 0, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kOrange(255, 128, 0, 255);
const Color4B kBlack(0, 0, 0, 255);

// Loads a layout and an armature into one scene and samples single pixels. The points sit close to
// edges or inside small parts, so a wrong position, size, order or clip changes at least one of
// them.
TEST_F(LayoutScreenshotTest, ALayoutWithAButtonAnImageAndAnArmature) {
    // The frames are registered before the layout is read, since a picture whose frame is unknown
    // when it is set stays empty.
    addFrame("card.png", 40, 30, kRed);
    addFrame("go_normal.png", 60, 30, kGreen);
    addFrame("go_pressed.png", 60, 30, kYellow);
    addFrame("wide.png", 80, 80, kBlue);
    addFrame("walker_body.png", 20, 30, kWhite);
    addFrame("walker_head.png", 16, 16, kOrange);
    addFrame("walker_blink.png", 16, 16, kRed);
    addFrame("walker_eye.png", 4, 4, kBlack);
    // Magenta, because its blend is easy to tell apart. At half opacity over the background (0, 0,
    // 80) red becomes 255 / 2, about 128, and blue 255 / 2 + 80 / 2, about 167, which is the
    // colour checked for the arm below.
    addFrame("walker_arm.png", 6, 20, Color4B(255, 0, 255, 255));

    Widget* root = LayoutReader::getInstance()->widgetFromJsonFile("UI_Screen.json");
    ASSERT_NE(root, nullptr);
    hd.scene()->addChild(root);
    ASSERT_TRUE(armature::ArmatureDataManager::getInstance()->addArmatureFileInfo("Walker.ExportJson"));
    armature::Armature* walker = armature::Armature::create("Walker");
    ASSERT_NE(walker, nullptr);
    walker->setPosition(Vec2(100, 10));
    hd.scene()->addChild(walker);
    walker->getAnimation()->play("Ani_normal");
    hd.step(10);  // frame 10: the body is 8 up
    draw(hd.scene());

    EXPECT_TRUE(colorNear(gl.pixel(5, 150), kBackground));
    EXPECT_TRUE(colorNear(gl.pixel(50, 110), kRed));
    // The card is 40 x 30 around (50, 110), so it starts at x 30 and y 95. This point is one pixel
    // inside both edges, and x 28 in the next check is already outside.
    EXPECT_TRUE(colorNear(gl.pixel(31, 96), kRed)) << "the card's lower-left corner";
    EXPECT_TRUE(colorNear(gl.pixel(28, 110), kBackground)) << "just left of the card";
    EXPECT_TRUE(colorNear(gl.pixel(150, 40), kGreen));
    // The clipped picture shows inside the panel and not beyond its edge.
    EXPECT_TRUE(colorNear(gl.pixel(30, 30), kBlue));
    // One point to the right of the panel and one above it, so that the cut is checked on two
    // sides.
    EXPECT_TRUE(colorNear(gl.pixel(60, 30), kBackground));
    EXPECT_TRUE(colorNear(gl.pixel(30, 60), kBackground));
    // The armature: the box's corner is at (68, 10); body at (32, 24 + 8), head 40 above, eye (-6, 4) in it.
    EXPECT_TRUE(colorNear(gl.pixel(100, 30), kWhite));
    // The body's centre is at (68 + 32, 10 + 32) = (100, 42), and the 30 tall picture covers y 27
    // to 57. Without the rise of 8 it would start at y 19 and this point would be white.
    EXPECT_TRUE(colorNear(gl.pixel(100, 20), kBackground)) << "the body rose by 8";
    // The head's centre is 40 above the body's, at (100, 82), and it covers y 74 to 90.
    EXPECT_TRUE(colorNear(gl.pixel(100, 78), kOrange));
    // The eye's centre: (100 - 6, 82 + 4). Black here also shows that the eye is drawn over the
    // head.
    EXPECT_TRUE(colorNear(gl.pixel(94, 86), kBlack));
    // The arm, turned 40 degrees at half opacity, left of the body's picture.
    EXPECT_TRUE(colorNear(gl.pixel(86, 48), Color4B(128, 0, 167, 255), 3));
    gl.saveFrame("ui_layout_armature");

    // Held: the pressed picture; the button without one grows a little.
    auto* zoom = Helper::seekWidgetByName(root, "Button_zoom");
    ASSERT_NE(zoom, nullptr);
    // Two touch ids, so both buttons are held at the same time and one frame shows both pressed
    // looks.
    EventDispatcher::getInstance()->dispatchTouchBegan(1, Vec2(150, 40));
    EventDispatcher::getInstance()->dispatchTouchBegan(2, Vec2(170, 120));
    draw(hd.scene());
    EXPECT_TRUE(colorNear(gl.pixel(150, 40), kYellow));
    // 40 x 20 around (170, 120), held: 44 x 22.
    EXPECT_TRUE(colorNear(gl.pixel(149, 120), kGreen));
    // Held, the left edge is at 170 - 22 = 148; released, at 170 - 20 = 150. So x 149 is covered
    // only while the button is held, and x 146 in neither state, which limits the growth.
    EXPECT_TRUE(colorNear(gl.pixel(146, 120), kBackground));
    gl.saveFrame("ui_layout_pressed");
    EventDispatcher::getInstance()->dispatchTouchEnded(1, Vec2(150, 40));
    EventDispatcher::getInstance()->dispatchTouchEnded(2, Vec2(170, 120));
    draw(hd.scene());
    EXPECT_TRUE(colorNear(gl.pixel(150, 40), kGreen));
    // After the release the edge is back at x 150: 149 is free again and 151 is still covered.
    EXPECT_TRUE(colorNear(gl.pixel(149, 120), kBackground));
    EXPECT_TRUE(colorNear(gl.pixel(151, 120), kGreen));

    // Disabled without a disabled picture: the normal one.
    Helper::seekWidgetByName(root, "Button_go")->setEnabled(false);
    draw(hd.scene());
    EXPECT_TRUE(colorNear(gl.pixel(150, 40), kGreen));
}

TEST_F(LayoutScreenshotTest, PicturesFromFilesReplaceableAndMissing) {
    const std::string dir = ::testing::TempDir() + "ui_files/";
    ASSERT_TRUE(solidImage(10, 10, kRed).saveToPNG(dir + "icon_red.png", true));
    ASSERT_TRUE(solidImage(20, 6, kGreen).saveToPNG(dir + "icon_green.png", true));
    // With the folder on the search path, LOCAL pictures can be named without it.
    FileUtils::getInstance()->addSearchPath(dir);

    RefPtr<ImageView> view = ImageView::create("icon_red.png", TextureResType::LOCAL);
    view->setPosition(Vec2(50, 50));
    hd.scene()->addChild(view);
    EXPECT_EQ(view->getContentSize(), Size(10, 10));
    draw(hd.scene());
    EXPECT_TRUE(colorNear(gl.pixel(50, 50), kRed));

    // Loading replaces the picture in the same widget, and the size follows from 10 x 10 to 20 x
    // 6.
    view->loadTexture("icon_green.png", TextureResType::LOCAL);
    EXPECT_EQ(view->getContentSize(), Size(20, 6));
    draw(hd.scene());
    // The new picture covers x 40 to 60 and y 47 to 53. The old one ended at x 55, so green at x
    // 58 can only come from the new one.
    EXPECT_TRUE(colorNear(gl.pixel(58, 50), kGreen));
    EXPECT_TRUE(colorNear(gl.pixel(50, 55), kBlack));

    // The same file as normal and pressed picture: held, it does not zoom.
    RefPtr<Button> button = Button::create("icon_green.png", "icon_green.png", "", TextureResType::LOCAL);
    button->setName("Button_video");
    button->setPosition(Vec2(120, 50));
    hd.scene()->addChild(button);
    hd.step();
    EventDispatcher::getInstance()->dispatchTouchBegan(1, Vec2(120, 50));
    draw(hd.scene());
    EXPECT_TRUE(colorNear(gl.pixel(120, 52), kGreen));
    EXPECT_TRUE(colorNear(gl.pixel(120, 53), kBlack)) << "6 tall around y 50, not enlarged";
    EventDispatcher::getInstance()->dispatchTouchEnded(1, Vec2(120, 50));

    // Capturing starts here, so only the two failing loads below are counted.
    support::LogCapture log;
    view->setName("Image_icon");
    view->loadTexture("icon_none.png", TextureResType::LOCAL);
    // A failed load does not keep the earlier picture: the size drops to zero, and the last check
    // of this test finds the place black.
    EXPECT_EQ(view->getContentSize(), Size(0, 0));
    // The same name, but PLIST looks among the sprite frames instead of the files, hence a
    // different message.
    view->loadTexture("icon_none.png", TextureResType::PLIST);
    ASSERT_EQ(log.lines().size(), 2u) << log.all();
    EXPECT_EQ(log.lines()[0],
              "ui: widget \"Image_icon\": no picture file \"icon_none.png\"; it shows no picture");
    EXPECT_NE(log.lines()[1].find("no sprite frame \"icon_none.png\""), std::string::npos) << log.lines()[1];
    draw(hd.scene());
    EXPECT_TRUE(colorNear(gl.pixel(50, 50), kBlack));
}

// A widget's title, fill and picture can be taken away by removeAllChildren(). The test does so to
// four kinds of widget, lets the pool free what nobody holds, and then uses their setters. A
// widget that kept a bare pointer to a freed child would touch dead memory there.
TEST_F(LayoutScreenshotTest, WidgetsStayUsableWhenTheirOwnChildrenAreRemoved) {
    addFrame("go_normal.png", 60, 30, kGreen);
    Layout* panel = Layout::create();
    panel->setContentSize(Size(100, 80));
    panel->setBackGroundColor(kRed);
    panel->setBackGroundImage("go_normal.png", TextureResType::PLIST);
    Button* button = Button::create("go_normal.png", "", "", TextureResType::PLIST);
    button->setTitleText("Go");
    ImageView* image = ImageView::create("go_normal.png", TextureResType::PLIST);
    Text* text = Text::create("Hi", "", 20);
    // The casts give the braced list one element type. With four different pointer types the loop
    // could not deduce it.
    for (Widget* w : {static_cast<Widget*>(panel), static_cast<Widget*>(button), static_cast<Widget*>(image),
                      static_cast<Widget*>(text)}) {
        // The scene now holds the widget. Without an owner it would be let go in the hd.step()
        // below, and the raw pointers used later would dangle.
        hd.scene()->addChild(w);
        w->removeAllChildren();
    }
    hd.step();  // the pool lets go of whatever was only autoreleased

    button->loadTextureNormal("go_normal.png", TextureResType::PLIST);
    button->setContentSize(Size(80, 40));
    button->setTitleText("Again");
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    // The title must hang below the button again, not just exist, since a label without a parent
    // is not drawn with it.
    EXPECT_EQ(button->getTitleRenderer()->getParent(), button);
    EXPECT_EQ(button->getTitleRenderer()->getString(), "Again");
    image->loadTexture("go_normal.png", TextureResType::PLIST);
    EXPECT_EQ(image->getContentSize(), Size(60, 30));
    // Measured after the removal, so the longer string has to be laid out by a renderer that still
    // works.
    float narrow = text->getContentSize().width;
    text->setString("Hi there");
    EXPECT_GT(text->getContentSize().width, narrow);

    // A panel makes its fill and picture again.
    panel->setBackGroundColor(kBlue);
    panel->setBackGroundImage("go_normal.png", TextureResType::PLIST);
    panel->setContentSize(Size(100, 80));
    // Only the panel is visited. The button, image and text are in the same scene and could
    // otherwise cover the point being read.
    draw(panel);
    EXPECT_TRUE(colorNear(gl.pixel(50, 40), kGreen)) << "the picture over the fill";
    panel->setBackGroundImage("");
    draw(panel);
    // Blue shows that the fill made by the last setBackGroundColor() stays when the picture goes.
    EXPECT_TRUE(colorNear(gl.pixel(50, 40), kBlue));
}

// Writes a sheet, its plist and an armature file into a temporary folder, then loads the armature
// by its full path and plays it. Green and cyan tell which of the two frames is on screen.
TEST_F(LayoutScreenshotTest, AnArmatureFileLoadsTheSheetNextToIt) {
    // A sheet of two 8 x 8 frames (green, cyan) and an armature naming it
    // without a folder: it is found next to the armature file.
    const std::string dir = ::testing::TempDir() + "armature_sheet/";
    // 16 x 8 pixels of four bytes each, 512 bytes in all, row after row.
    std::vector<uint8_t> rgba(16 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Four bytes per pixel: the first cyan pixel, x 8 in row 0, starts at byte 32.
            uint8_t* p = &rgba[static_cast<size_t>((y * 16 + x) * 4)];
            p[0] = 0;
            p[1] = 255;
            // Only blue differs between the halves: x 0 to 7 is green (0, 255, 0), x 8 to 15 is
            // cyan (0, 255, 255).
            p[2] = x < 8 ? 0 : 255;
            p[3] = 255;
        }
    Image picture;
    ASSERT_TRUE(picture.initWithRawData(rgba.data(), 16, 8, false));
    FileUtils* files = FileUtils::getInstance();
    ASSERT_TRUE(picture.saveToPNG(dir + "Sheeted.png", true));
    ASSERT_TRUE(files->writeStringToFile(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>sheet_a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
    <key>sheet_b.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer>
    <key>textureFileName</key><string>Sheeted.png</string><key>size</key><string>{16,8}</string></dict>
</dict></plist>)",
                                         dir + "Sheeted.plist"));
    // One bone in the middle of an 8 x 8 box with two displays. The movement "swap" shows display
    // 0 from frame 0 and display 1, sheet_b.png, from frame 10.
    ASSERT_TRUE(files->writeStringToFile(R"({"sheets": ["Sheeted.plist"],
      "armatures": [{"name": "Sheeted", "size": [8, 8], "anchor": [0, 0],
        "bones": [{"name": "only", "position": [4, 4], "displays": ["sheet_a.png", "sheet_b.png"]}]}],
      "animations": [{"name": "Sheeted", "movements": [{"name": "swap", "duration": 20,
        "bones": {"only": [{"frame": 0}, {"frame": 10, "display": 1}]}}]}]})",
                                         dir + "Sheeted.ExportJson"));

    support::LogCapture log;
    // The folder is never put on the search path, so "Sheeted.plist" can only be found through the
    // armature file's own folder.
    ASSERT_TRUE(
        armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(dir + "Sheeted.ExportJson"));
    EXPECT_TRUE(log.lines().empty()) << log.all();
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("sheet_b.png"), nullptr);
    armature::Armature* a = armature::Armature::create("Sheeted");
    ASSERT_NE(a, nullptr);
    a->setPosition(Vec2(20, 20));
    hd.scene()->addChild(a);
    draw(hd.scene());
    // Bone (4, 4) in an armature at (20, 20) puts the picture's centre here. Nothing plays yet, so
    // the first display is shown.
    EXPECT_TRUE(colorNear(gl.pixel(24, 24), Color4B(0, 255, 0, 255)));
    a->getAnimation()->play("swap");
    // Ten frames bring the movement exactly to the key that switches the display.
    hd.step(10);
    draw(hd.scene());
    EXPECT_TRUE(colorNear(gl.pixel(24, 24), Color4B(0, 255, 255, 255)));
    // The picture ends at x 28. If the whole 16 wide sheet were drawn instead of one frame, this
    // point would be covered.
    EXPECT_TRUE(colorNear(gl.pixel(30, 24), Color4B(0, 0, 0, 255)));
}

}  // namespace
}  // namespace engine::ui
