/*
 * Draws a solid-colour node into a small headless frame and reads single pixels back, to pin down
 * its edges, its blending over black and the opacity a parent passes down. The path is the same
 * throughout: create the layer, set its state, call drawFrame, then read pixels while the frame is
 * still open. A changed state needs another drawFrame before it can be read.
 */
#include <gtest/gtest.h>

#include "NodesGLTest.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"

namespace engine {
namespace {

class LayerColorTest : public testing::NodesGLTest {
protected:
    AutoreleasePool pool_;
};

TEST_F(LayerColorTest, FillsItsRectangleWithItsColourAndOpacity) {
    LayerColor* layer = LayerColor::create(Color4B(0, 255, 0, 128), 20, 10);
    layer->setPosition(8, 4);
    EXPECT_EQ(layer->getContentSize(), Size(20, 10));
    EXPECT_EQ(layer->getOpacity(), 128);
    drawFrame(layer);
    EXPECT_TRUE(testing::colorNear(pixel(8, 4), {0, 128, 0, 255}, 3))
        << "its position is its bottom-left corner";
    EXPECT_TRUE(testing::colorNear(pixel(27, 13), {0, 128, 0, 255}, 3));
    // The layer covers x 8..27 and y 4..13, so 8 + 20 = 28 and 4 + 10 = 14 are the first pixels
    // outside.
    EXPECT_TRUE(testing::colorNear(pixel(28, 13), {0, 0, 0, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(27, 14), {0, 0, 0, 255}));

    layer->changeWidthAndHeight(40, 30);
    layer->setColor(Color3B(255, 0, 0));
    layer->setOpacity(255);
    drawFrame(layer);
    EXPECT_TRUE(testing::colorNear(pixel(47, 33), {255, 0, 0, 255}));
    layer->changeHeight(5);
    EXPECT_EQ(layer->getContentSize(), Size(40, 5));
    layer->changeWidth(6);
    EXPECT_EQ(layer->getContentSize(), Size(6, 5));
}

TEST_F(LayerColorTest, FullScreenByDefaultAndFadesWithACascadingParent) {
    LayerColor* layer = LayerColor::create(Color4B::WHITE);
    EXPECT_EQ(layer->getContentSize(), Director::getInstance()->getWinSize());
    LayerColor* bare = LayerColor::create();
    EXPECT_EQ(bare->getOpacity(), 0);

    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(51);
    parent->addChild(layer);
    // White at opacity 51 / 255 = 0.2 over black gives 255 * 0.2 = 51.
    drawFrame(parent);
    EXPECT_TRUE(testing::colorNear(pixel(32, 32), {51, 51, 51, 255}, 3));
}

}  // namespace
}  // namespace engine
