/*
 * Draws small node trees into a 64 x 64 frame and reads single pixels back to prove where a
 * clipping node lets its children through. The usual path is a stencil handed to
 * ClippingNode::create, a white layer added as the content, one drawFrame, then probes kept clear
 * of the stencil's soft edge, where colours would be mixed. White means that the content came
 * through, black that it was cut. The last test needs no pixels: it runs a headless director and
 * follows the stencil's running state and timer instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NodesGLTest.h"
#include "NodesTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Scene.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/HeadlessDirector.h"

namespace engine {
namespace {

constexpr Color4B kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// The lens of the zoom view: a 200-corner polygon just inside a w x h box.
DrawNode* ellipseStencil(float w, float h) {
    // The corners lie around the node's own origin, so setPosition places the centre of the
    // ellipse. For a 20 x 20 box the radii are 0.93 * 10 = 9.3 and 0.92 * 10 = 9.2.
    DrawNode* lens = DrawNode::create();
    lens->setLineWidth(2);
    lens->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    std::vector<Vec2> corners;
    // The angle between neighbouring corners in radians. The loop stops at corner 199 because
    // corner 200 would be a full turn and repeat the first.
    const float step = 2 * 3.14159265f / 200;
    for (int i = 0; i < 200; ++i)
        corners.emplace_back(0.93f * w / 2 * std::cos(static_cast<float>(i) * step),
                             0.92f * h / 2 * std::sin(static_cast<float>(i) * step));
    lens->drawPolygon(corners, {1, 1, 0, 1}, 0, {1, 1, 0, 1});
    return lens;
}

class ClippingNodeTest : public testing::NodesGLTest {
protected:
    // Nodes from create() are held here until the fixture goes, so a test can keep plain pointers
    // to them from one drawFrame to the next.
    AutoreleasePool pool_;
};

// A white overlay cut by an ellipse of radii 27.9 x 18.4 centred on (32, 32).
TEST_F(ClippingNodeTest, InvertedShowsContentEverywhereButInsideTheStencil) {
    struct Case {
        const char* name;
        bool inverted;
        Color4B inside, outside;
    };
    const Case cases[] = {{"inverted", true, kBlack, kWhite}, {"plain", false, kWhite, kBlack}};
    for (const Case& c : cases) {
        DrawNode* lens = ellipseStencil(60, 40);
        lens->setPosition(32, 32);
        ClippingNode* clip = ClippingNode::create(lens);
        // With the middle anchor at (32, 32), a 64 x 64 node has its lower left corner at the
        // frame's. Stencil and layer coordinates are then frame pixels, which the probes below
        // rely on.
        clip->setContentSize(Size(64, 64));
        clip->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        clip->setPosition(32, 32);
        clip->setInverted(c.inverted);
        clip->addChild(LayerColor::create(kWhite, 64, 64));
        drawFrame(clip);
        // Pixel centres are at +0.5: x 58 is 26.5 from the centre, inside the radius of 27.9, and
        // y 49 is 17.5 away, inside 18.4. Among the outside probes, x 61 is 29.5 away and y 52 is
        // 20.5, both past the one-pixel rim.
        for (auto [x, y] : std::vector<std::pair<int, int>>{{32, 32}, {58, 32}, {6, 32}, {32, 49}, {32, 14}})
            EXPECT_TRUE(testing::colorNear(pixel(x, y), c.inside))
                << c.name << " inside at (" << x << ", " << y << ")";
        for (auto [x, y] :
             std::vector<std::pair<int, int>>{{61, 32}, {2, 32}, {32, 52}, {32, 11}, {2, 2}, {60, 60}})
            EXPECT_TRUE(testing::colorNear(pixel(x, y), c.outside))
                << c.name << " outside at (" << x << ", " << y << ")";
    }
}

// The two centres are about 45 units apart and the radius is about 9, so each probe lies in the
// hole in one frame only. Nothing is called on the clipping node between the frames: moving the
// stencil has to be enough.
TEST_F(ClippingNodeTest, TheHoleFollowsTheStencilWhenItMoves) {
    DrawNode* lens = ellipseStencil(20, 20);
    lens->setPosition(16, 16);
    ClippingNode* clip = ClippingNode::create(lens);
    clip->setInverted(true);
    clip->addChild(LayerColor::create(kWhite, 64, 64));
    drawFrame(clip);
    EXPECT_TRUE(testing::colorNear(pixel(16, 16), kBlack));
    EXPECT_TRUE(testing::colorNear(pixel(48, 48), kWhite));
    lens->setPosition(48, 48);
    drawFrame(clip);
    EXPECT_TRUE(testing::colorNear(pixel(16, 16), kWhite));
    EXPECT_TRUE(testing::colorNear(pixel(48, 48), kBlack));
}

TEST_F(ClippingNodeTest, NestedClippingCutsByBothStencils) {
    // Outer: only the left half. Inner, inverted: all but a disc at the centre.
    DrawNode* half = DrawNode::create();
    half->drawSolidRect({0, 0}, {32, 64}, {1, 1, 1, 1});
    ClippingNode* outer = ClippingNode::create(half);
    DrawNode* disc = DrawNode::create();
    disc->drawDot({32, 32}, 8, {1, 1, 1, 1});
    ClippingNode* inner = ClippingNode::create(disc);
    inner->setInverted(true);
    inner->addChild(LayerColor::create(kWhite, 64, 64));
    outer->addChild(inner);
    // Drawn after the inner node: clipped by the outer stencil only.
    LayerColor* strip = LayerColor::create(Color4B(255, 0, 0, 255), 64, 4);
    outer->addChild(strip);
    drawFrame(outer);
    // The pixel at x 28 is in the left half but 3.5 from the disc's centre, so only the inner
    // stencil can blacken it. The one at (50, 50) is well clear of the disc, so only the outer
    // stencil can.
    EXPECT_TRUE(testing::colorNear(pixel(10, 32), kWhite));
    EXPECT_TRUE(testing::colorNear(pixel(28, 32), kBlack)) << "inside the disc";
    EXPECT_TRUE(testing::colorNear(pixel(36, 32), kBlack)) << "right half";
    EXPECT_TRUE(testing::colorNear(pixel(50, 50), kBlack)) << "right half";
    EXPECT_TRUE(testing::colorNear(pixel(10, 2), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(testing::colorNear(pixel(50, 2), kBlack));
    // Everything after the clipping node is drawn unclipped again.
    Node* root = Node::create();
    // The outer node is detached before it gets root as its parent.
    outer->removeFromParent(false);
    root->addChild(outer);
    // This strip covers the same pixels as the red one, which was cut at (50, 2). Blue there shows
    // that the outer stencil no longer applies to a later sibling.
    root->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 64, 4));
    drawFrame(root);
    EXPECT_TRUE(testing::colorNear(pixel(50, 2), Color4B(0, 0, 255, 255)));
}

TEST_F(ClippingNodeTest, AlphaThresholdCutsAlongThePictureNotItsRectangle) {
    Texture2D* dot = TextureCache::getInstance()->addImage(testing::fixturesDir() + "dot.png");
    ASSERT_NE(dot, nullptr);
    struct Case {
        const char* name;
        float threshold;
        Color4B corner;  // a transparent corner of the 8 x 8 picture, scaled 6 times
    };
    // The picture covers 8 x 6 = 48 units around (32, 32), so from 8 to 56. Pixel (10, 10) falls
    // in its transparent corner and (2, 2) lies outside the rectangle. Only the corner may differ
    // between the two thresholds.
    const Case cases[] = {{"whole rectangle", 1, kWhite}, {"picture only", 0.5f, kBlack}};
    for (const Case& c : cases) {
        Sprite* stencil = Sprite::createWithTexture(dot);
        stencil->setScale(6);
        stencil->setPosition(32, 32);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(LayerColor::create(kWhite, 64, 64));
        drawFrame(clip);
        EXPECT_TRUE(testing::colorNear(pixel(32, 32), kWhite)) << c.name;
        EXPECT_TRUE(testing::colorNear(pixel(10, 10), c.corner)) << c.name;
        EXPECT_TRUE(testing::colorNear(pixel(2, 2), kBlack)) << c.name;
    }
}

// Inverting is switched on to show that a missing stencil is not taken for an empty or a full one:
// the content is drawn whole either way.
TEST_F(ClippingNodeTest, WithoutAStencilNothingIsCut) {
    ClippingNode* clip = ClippingNode::create();
    clip->setInverted(true);
    clip->addChild(LayerColor::create(kWhite, 64, 64));
    drawFrame(clip);
    EXPECT_TRUE(testing::colorNear(pixel(32, 32), kWhite));
}

TEST(ClippingNodeStage, TheStencilGoesOnAndOffStageWithTheClippingNode) {
    test::HeadlessDirector director;
    // The test holds its own reference because it still reads lens after setStencil has replaced
    // it.
    RefPtr<DrawNode> lens = DrawNode::create();
    int ticks = 0;
    lens->schedule([&](float) { ++ticks; }, "tick");
    ClippingNode* clip = ClippingNode::create(lens);
    director.scene()->addChild(clip);
    EXPECT_TRUE(lens->isRunning());
    // The timer has no interval, so it fires once a step: three steps give three ticks.
    director.step(3);
    EXPECT_EQ(ticks, 3) << "the stencil's timers run";

    DrawNode* other = DrawNode::create();
    clip->setStencil(other);
    EXPECT_FALSE(lens->isRunning());
    EXPECT_TRUE(other->isRunning());
    clip->removeFromParent(false);
    EXPECT_FALSE(other->isRunning());
    // Three more steps would bring the count to 6 if the replaced stencil's timer were still
    // running.
    director.step(3);
    EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace engine
