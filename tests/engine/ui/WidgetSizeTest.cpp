// A widget's own size against its picture's, a clipping panel's cut, and the
// colour and opacity a panel hands down to its widgets.
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "support/GLTestContext.h"
#include "support/HeadlessDirector.h"

namespace engine::ui {
namespace {

using engine::testing::colorNear;
using engine::testing::solidImage;

// The clear colour is black, so kBlack in these tests means that nothing was drawn at the point.
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 200, 0, 255);
const Color4B kBlack(0, 0, 0, 255);

// Registers two frames of different colour and size, so both a pixel and a content size tell which
// picture a widget has. GL context and director share one size, which makes scene points equal to
// pixels.
class WidgetSizeTest : public ::testing::Test {
protected:
    WidgetSizeTest() : gl(200, 160) {}

    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << "no headless GL context";
        SpriteFrameCache::destroyInstance();
        addFrame("red.png", 10, 10, kRed);
        addFrame("green.png", 30, 8, kGreen);
    }
    void TearDown() override { SpriteFrameCache::destroyInstance(); }

    void addFrame(const std::string& name, int w, int h, Color4B color) {
        Texture2D* texture = TextureCache::getInstance()->addImage(solidImage(w, h, color), name);
        ASSERT_NE(texture, nullptr);
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture), name);
    }
    // Visits the whole scene and flushes, so the pixels read afterwards belong to this frame. It
    // must be called again after each change.
    void draw() {
        gl.beginFrame(Color4F(0, 0, 0, 1));
        hd.scene()->visit(gl.renderer(), gl.renderer().getMatrix(), Node::kFlagTransformDirty);
        gl.renderer().flush();
    }

    engine::testing::GLTestContext gl;
    engine::test::HeadlessDirector hd{200, 160};
};

TEST_F(WidgetSizeTest, ACustomSizeStretchesThePictureAndThePictureSizeComesBack) {
    RefPtr<ImageView> view = ImageView::create("red.png", TextureResType::PLIST);
    // With the anchor in the corner the position is the lower-left corner, and the edges are
    // simply 20 plus the size.
    view->setAnchorPoint(Vec2(0, 0));
    view->setPosition(Vec2(20, 20));
    hd.scene()->addChild(view);
    view->setContentSize(Size(80, 40));
    EXPECT_EQ(view->getContentSize(), Size(10, 10)) << "a picture-sized widget keeps its picture's size";

    // Passing false switches to the custom size, and the 80 x 40 given before takes effect without
    // being set again.
    view->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(view->getContentSize(), Size(80, 40)) << "the size set earlier is kept for later";
    draw();
    // The picture now covers x 20 to 100 and y 20 to 60. The next two points lie 5 beyond the
    // right and the top edge.
    EXPECT_TRUE(colorNear(gl.pixel(95, 55), kRed)) << "the picture fills the custom size";
    EXPECT_TRUE(colorNear(gl.pixel(105, 55), kBlack));
    EXPECT_TRUE(colorNear(gl.pixel(50, 65), kBlack));

    // A new picture keeps the custom size; going back to the picture's size
    // takes the new picture's.
    view->loadTexture("green.png", TextureResType::PLIST);
    EXPECT_EQ(view->getContentSize(), Size(80, 40));
    draw();
    EXPECT_TRUE(colorNear(gl.pixel(95, 55), kGreen));
    view->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(view->getContentSize(), Size(30, 8));
    draw();
    // 30 x 8 from (20, 20) covers x 20 to 50 and y 20 to 28, so the following points are just
    // right of it and just above it.
    EXPECT_TRUE(colorNear(gl.pixel(45, 25), kGreen));
    EXPECT_TRUE(colorNear(gl.pixel(55, 25), kBlack));
    EXPECT_TRUE(colorNear(gl.pixel(45, 30), kBlack));
}

TEST_F(WidgetSizeTest, AClippingPanelCutsItsChildrenAtItsEdges) {
    // The run without clipping is the control: it proves that the child really reaches the points
    // which the clipped run expects to be black.
    for (bool clipping : {false, true}) {
        SCOPED_TRACE(clipping ? "clipping" : "not clipping");
        RefPtr<Layout> panel = Layout::create();
        panel->setContentSize(Size(50, 50));
        panel->setPosition(Vec2(10, 10));
        panel->setClippingEnabled(clipping);
        auto* big = ImageView::create("red.png", TextureResType::PLIST);
        big->ignoreContentAdaptWithSize(false);
        big->setContentSize(Size(120, 120));
        // The child's centre is at world (35, 35), so it spans -25 to 95 both ways, while the
        // panel ends at 60. The points at 75 are therefore on the child but off the panel.
        big->setPosition(Vec2(25, 25));
        panel->addChild(big);
        hd.scene()->addChild(panel);
        draw();
        EXPECT_TRUE(colorNear(gl.pixel(35, 35), kRed));
        EXPECT_TRUE(colorNear(gl.pixel(58, 35), kRed)) << "just inside the right edge";
        EXPECT_TRUE(colorNear(gl.pixel(75, 35), clipping ? kBlack : kRed));
        EXPECT_TRUE(colorNear(gl.pixel(35, 75), clipping ? kBlack : kRed));
        // The scene lives on across the loop. Left in place, the unclipped panel would still paint
        // the points that must be black in the second round.
        panel->removeFromParent();
    }
}

TEST_F(WidgetSizeTest, WidgetsTakeTheirPanelsColourAndOpacityUnlessTheyOptOut) {
    RefPtr<Layout> panel = Layout::create();
    auto* image = ImageView::create("red.png", TextureResType::PLIST);
    auto* inner = Layout::create();
    auto* deep = ImageView::create("green.png", TextureResType::PLIST);
    panel->addChild(image);
    panel->addChild(inner);
    inner->addChild(deep);
    hd.scene()->addChild(panel);

    panel->setOpacity(128);
    panel->setColor(Color3B(128, 255, 0));
    EXPECT_EQ(image->getDisplayedOpacity(), 128);
    // The picture is a node of its own, so the values must reach it too and not stop at the
    // widget.
    EXPECT_EQ(image->getRenderer()->getDisplayedOpacity(), 128) << "the picture is what is drawn";
    EXPECT_EQ(image->getRenderer()->getDisplayedColor(), Color3B(128, 255, 0));
    EXPECT_EQ(deep->getRenderer()->getDisplayedOpacity(), 128) << "through a panel in between";

    // Cuts the chain at the inner panel. What is below it returns to 255 at once, without another
    // setOpacity(), while the outer panel's direct child stays at 128.
    inner->setCascadeOpacityEnabled(false);
    EXPECT_EQ(deep->getRenderer()->getDisplayedOpacity(), 255);
    EXPECT_EQ(image->getRenderer()->getDisplayedOpacity(), 128);
}

}  // namespace
}  // namespace engine::ui
