/*
 * Checks how a JSON layout becomes a widget tree. One test loads a fixture through LayoutReader,
 * looks widgets up with Helper and compares their class, values and place in the tree. The other
 * feeds in broken files and expects null plus a single log line. Both catch the log with
 * LogCapture, so the wording of messages is tested as well. Each test starts with a new FileUtils
 * that has the fixture folder on its search path.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

using support::LogCapture;

class LayoutReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FileUtils is a singleton, so an instance left by an earlier test would bring its search
        // paths along. Destroying it first makes getInstance() start anew.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->addSearchPath(support::fixturesDir());
    }
    void TearDown() override {
        // Lets go of the objects the test left autoreleased, so that they do not live on into the
        // next test.
        AutoreleasePool::current().drain();
        FileUtils::destroyInstance();
    }
};

TEST_F(LayoutReaderTest, BuildsTheTreeAndFindsNestedWidgetsByName) {
    LogCapture log;
    RefPtr<Widget> root = LayoutReader::getInstance()->widgetFromJsonFile("UI_Nested.json");
    ASSERT_TRUE(root);
    EXPECT_NE(dynamic_cast<Layout*>(root.get()), nullptr);
    EXPECT_EQ(root->getName(), "Panel_root");
    EXPECT_EQ(root->getContentSize(), Size(640, 960));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));

    // Found anywhere below the root, with their own class and values.
    auto* video = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "Button_video"));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->getContentSize(), Size(120, 80));
    EXPECT_EQ(video->getPosition(), Vec2(200, 150));
    EXPECT_FALSE(video->isTouchEnabled()) << "the file switches it off";
    EXPECT_EQ(video->getTitleText(), "Watch");
    EXPECT_EQ(video->getTitleFontSize(), 20);
    EXPECT_EQ(video->getParent()->getName(), "Panel_video");
    EXPECT_FALSE(video->getParent()->isVisible());

    auto* close = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "Button_close"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isTouchEnabled()) << "buttons take touches unless the file says otherwise";
    EXPECT_EQ(close->getTag(), 12);
    // A search by tag must end at the very same object as the search by name, not merely at one
    // with equal values.
    EXPECT_EQ(Helper::seekWidgetByTag(root, 12), close);

    auto* text = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "Label_text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hello");
    EXPECT_EQ(text->getFontSize(), 30);
    EXPECT_EQ(text->getTextColor(), Color4B(255, 0, 0, 255));
    EXPECT_EQ(text->getLocalZOrder(), -1);
    EXPECT_GT(text->getContentSize().width, 0) << "a text is as large as its text";

    auto* bg = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "Image_bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getLocalZOrder(), 1);
    EXPECT_FALSE(bg->isTouchEnabled());

    // getChildByName looks at direct children only.
    EXPECT_EQ(root->getChildByName("Image_bg"), bg);
    EXPECT_EQ(root->getChildByName("Button_close"), nullptr);
    EXPECT_EQ(bg->getChildByName("Button_close"), close);
    EXPECT_EQ(Helper::seekWidgetByName(root, "Button_nothing"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "Button_close"), nullptr);

    // The missing picture leaves its widget in place; the unknown type is
    // left out with its children. Both are logged with file and widget.
    auto* missing = dynamic_cast<ImageView*>(Helper::seekWidgetByName(root, "Image_missing"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(Helper::seekWidgetByName(root, "Gizmo_1"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "Button_inside_gizmo"), nullptr);
    // Exactly two lines: one for the picture, one for the unknown type. Button_inside_gizmo is
    // dropped with its parent and gets no line of its own.
    ASSERT_EQ(log.lines().size(), 2u) << log.all();
    EXPECT_NE(log.all().find("UI_Nested.json: widget \"Image_missing\": sprite frame \"no_such_frame.png\""),
              std::string::npos)
        << log.all();
    EXPECT_NE(log.all().find("\"Gizmo_1\""), std::string::npos) << log.all();
}

// One row of the table below. `says` is searched for as a part of the log line, so it need not be
// the whole message.
struct BrokenFile {
    const char* file;
    const char* says;
};

TEST_F(LayoutReaderTest, ABrokenFileGivesNullAndOneLineNamingTheFileAndTheProblem) {
    const BrokenFile cases[] = {
        {"UI_DoesNotExist.json", "layout UI_DoesNotExist.json: no such file"},
        {"UI_Empty.json", "UI_Empty.json:1:1: not valid JSON (layout)"},
        {"UI_BadJson.json", "UI_BadJson.json:1:64: not valid JSON (layout)"},
        {"UI_WrongTypes.json", "widget \"Button_a\" (root/children[0]) \"position\" must be [x, y] numbers"},
        {"UI_NoRoot.json", "layout UI_NoRoot.json: the document has no \"root\" widget"},
    };
    for (const BrokenFile& c : cases) {
        // Made inside the loop so that each case counts only its own lines.
        LogCapture log;
        EXPECT_EQ(LayoutReader::getInstance()->widgetFromJsonFile(c.file), nullptr) << c.file;
        // Must be fatal, because lines()[0] is read next. It leaves the whole test, so the cases
        // after a failing one do not run.
        ASSERT_EQ(log.lines().size(), 1u) << c.file << "\n" << log.all();
        EXPECT_NE(log.lines()[0].find(c.says), std::string::npos) << log.lines()[0];
    }
}

}  // namespace
}  // namespace engine::ui
