/*
 * Draws segments, polygons, rectangles, lines, circles and dots through DrawNode and checks pixels
 * on both sides of their outlines. Two paths are used: drawFrame followed by pixel() for nodes
 * shown in the frame, and stroke() for paint that goes into a RenderTexture and is read back as an
 * Image. The second path keeps alpha, which the erase tests need. Expected values follow from
 * pixel centres lying at +0.5 and from a rim one pixel wide outside each shape. The last test
 * counts asserts and triangles instead of pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NodesGLTest.h"
#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/DrawNode.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

constexpr Color4F kRed{1, 0, 0, 1};
// The source colour is multiplied by zero and what is already there by 1 - source alpha. Solid
// paint (alpha 1) thus leaves 0, and a rim pixel of alpha 0.5 leaves half, whatever colour the
// stroke has.
const BlendFunc kErase{blend::kZero, blend::kOneMinusSrcAlpha};

class DrawNodeTest : public testing::NodesGLTest {
protected:
    // Draws a stroke into `layer` at once, through a draw node that is dropped
    // afterwards, as a painting board does.
    void stroke(RenderTexture* layer, Vec2 from, Vec2 to, float radius, const BlendFunc& blend) {
        // The visit has to happen between begin() and end(), which direct the drawing into the
        // layer.
        layer->begin();
        {
            // The node goes to the innermost pool and is released when this block ends, before
            // layer->end(). Whatever visit() leaves with the renderer must therefore not depend on
            // the node.
            AutoreleasePool strokePool;
            DrawNode* node = DrawNode::create();
            node->setLineWidth(2);
            node->setBlendFunc(blend);
            node->drawSegment(from, to, radius, kRed);
            // The node has no parent to visit it, so the renderer's current matrix is passed by
            // hand, with the flag that has its transform worked out.
            node->visit(gl_.renderer(), gl_.renderer().getMatrix(), Node::kFlagTransformDirty);
        }
        layer->end();
    }
    // Alpha of a layer pixel, (x, y) from the bottom left.
    static uint8_t alphaAt(const Image& image, int x, int y) {
        // Image rows start at the top, so y is turned round: y 0 is row 63 of a 64-row layer.
        // Alpha is the lowest byte of the pixel value.
        return static_cast<uint8_t>(image.getPixel(x, image.getHeight() - 1 - y) & 0xFF);
    }
    static Color4B colorAt(const Image& image, int x, int y) {
        // Four bytes a pixel, in the order red, green, blue, alpha. In a 64 x 64 image (32, 37) is
        // row 26, so its bytes start at (26 * 64 + 32) * 4 = 6784.
        const uint8_t* p =
            &image.getData()[(static_cast<size_t>(image.getHeight() - 1 - y) * image.getWidth() + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    AutoreleasePool pool_;
};

// The painting board's stroke: radius 0.3 x a brush 20 wide = 6, solid up to
// the radius and fading out over the next pixel.
TEST_F(DrawNodeTest, SegmentPaintsAnOpaqueBandWithRoundEndsAndTheEraseBlendClearsIt) {
    constexpr float kRadius = 0.3f * 20;
    // Points are sorted by their distance from the segment: up to 6 is inside, 6 to 7 is rim,
    // beyond 7 is outside. On the diagonal, (36, 28) is 8 / 1.414 = 5.7 from the line and (38, 26)
    // is 8.5. Past its end at (44, 44), (48, 48) is 6.4 away and (49, 49) is 7.8. The horizontal
    // case's (53, 37) is also 7.8 from the end, which a square end would have painted.
    struct Case {
        const char* name;
        Vec2 from, to;
        std::vector<std::pair<int, int>> inside, rim, outside;
    };
    const Case cases[] = {
        // Pixel centres are at +0.5: y 37 is 5.5 from the line, y 38 is 6.5, y 39 is 7.5.
        {"horizontal",
         {16, 32},
         {48, 32},
         {{32, 32}, {32, 37}, {32, 26}, {10, 32}, {53, 32}, {48, 37}},
         {{32, 38}, {32, 25}, {9, 32}, {54, 32}},
         {{32, 39}, {32, 24}, {8, 32}, {55, 32}, {53, 37}, {10, 38}}},
        {"diagonal",
         {20, 20},
         {44, 44},
         {{32, 32}, {36, 28}, {16, 16}},
         {{48, 48}},
         {{38, 26}, {14, 14}, {49, 49}}},
        {"a single point is a disc",
         {32, 32},
         {32, 32},
         {{32, 32}, {37, 32}, {32, 26}, {35, 35}},
         {{38, 32}, {32, 25}},
         {{39, 32}, {32, 24}, {37, 37}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* layer = RenderTexture::create(64, 64);
        ASSERT_NE(layer, nullptr);
        // Each case starts from a fully transparent layer, so the alpha read back comes from its
        // own stroke alone.
        layer->clear(0, 0, 0, 0);
        stroke(layer, c.from, c.to, kRadius, BlendFunc::kAlphaPremultiplied);
        Image painted = layer->newImage();
        for (auto [x, y] : c.inside)
            EXPECT_TRUE(testing::colorNear(colorAt(painted, x, y), {255, 0, 0, 255}))
                << "painted at (" << x << ", " << y << ")";
        for (auto [x, y] : c.rim) {
            EXPECT_GT(alphaAt(painted, x, y), 0) << "rim at (" << x << ", " << y << ")";
            EXPECT_LT(alphaAt(painted, x, y), 255) << "rim at (" << x << ", " << y << ")";
        }
        for (auto [x, y] : c.outside) EXPECT_EQ(alphaAt(painted, x, y), 0) << "at (" << x << ", " << y << ")";

        // The same segment with the erase blend: where paint was solid is
        // transparent again, and of the rim (a, erased by a) at most a quarter is left.
        stroke(layer, c.from, c.to, kRadius, kErase);
        Image erased = layer->newImage();
        for (auto [x, y] : c.inside)
            EXPECT_EQ(alphaAt(erased, x, y), 0) << "erased at (" << x << ", " << y << ")";
        // A rim pixel keeps a * (1 - a), which is largest at a = 0.5: 0.25 * 255 = 63.75. The
        // limit of 65 leaves room for rounding.
        for (auto [x, y] : c.rim)
            EXPECT_LE(alphaAt(erased, x, y), 65) << "rim erased at (" << x << ", " << y << ")";
    }
}

TEST_F(DrawNodeTest, EraseCutsATransparentBandOutOfAnOpaqueLayerAndLeavesTheRest) {
    RenderTexture* layer = RenderTexture::create(64, 64);
    ASSERT_NE(layer, nullptr);
    // The layer starts opaque, so an alpha below 255 can only come from the erasing stroke. It is
    // black, and the red of the stroke must not matter.
    layer->clear(0, 0, 0, 1);
    stroke(layer, {16, 32}, {48, 32}, 6, kErase);
    Image image = layer->newImage();
    EXPECT_EQ(alphaAt(image, 32, 32), 0);
    EXPECT_EQ(alphaAt(image, 32, 37), 0);
    EXPECT_GT(alphaAt(image, 32, 38), 0) << "the rim erases in part";
    EXPECT_LT(alphaAt(image, 32, 38), 255) << "the rim erases in part";
    EXPECT_EQ(alphaAt(image, 32, 39), 255);
    EXPECT_EQ(alphaAt(image, 5, 5), 255);
}

TEST_F(DrawNodeTest, PolygonsFillConvexAndConcaveShapesAndTheirBorders) {
    DrawNode* node = DrawNode::create();
    // An L: the notch at the top right must stay empty.
    std::vector<Vec2> ell = {{4, 4}, {30, 4}, {30, 14}, {14, 14}, {14, 30}, {4, 30}};
    node->drawPolygon(ell, {0, 1, 0, 1}, 0, {});
    // A clockwise square with a 4-unit red border centred on its edges.
    std::vector<Vec2> square = {{40, 40}, {40, 56}, {56, 56}, {56, 40}};
    node->drawPolygon(square, {0, 0, 1, 1}, 4, kRed);
    drawFrame(node);
    EXPECT_TRUE(testing::colorNear(pixel(8, 8), {0, 255, 0, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(28, 8), {0, 255, 0, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(8, 28), {0, 255, 0, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(24, 24), {0, 0, 0, 255})) << "the notch";
    // The border reaches 2 units either way from the edge at y 56, so red ends at 58 and its rim
    // at 59. Pixel 57 (centre 57.5) is red and pixel 59 (centre 59.5) is clear.
    EXPECT_TRUE(testing::colorNear(pixel(48, 48), {0, 0, 255, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(48, 57), {255, 0, 0, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(39, 48), {255, 0, 0, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(48, 59), {0, 0, 0, 255}));

    // Fewer than three corners draw nothing and keep nothing.
    DrawNode* empty = DrawNode::create();
    // Only the first two of the six corners are passed.
    empty->drawPolygon(ell.data(), 2, {1, 1, 1, 1}, 0, {});
    EXPECT_EQ(empty->getTriangleCount(), 0u);
}

TEST_F(DrawNodeTest, ShapesStayUntilClearedAndFollowTheNodesOpacity) {
    DrawNode* node = DrawNode::create();
    node->drawSolidRect({0, 0}, {64, 64}, {1, 1, 1, 1});
    // White at 128 of 255 over black gives 128 in each channel.
    node->setOpacity(128);
    drawFrame(node);
    EXPECT_TRUE(testing::colorNear(pixel(10, 10), {128, 128, 128, 255}, 3));
    drawFrame(node);
    EXPECT_TRUE(testing::colorNear(pixel(10, 10), {128, 128, 128, 255}, 3)) << "drawn again the next frame";
    // The count shows that the shapes are gone from the node, and the black frame that nothing of
    // the earlier drawing is left over.
    node->clear();
    EXPECT_EQ(node->getTriangleCount(), 0u);
    drawFrame(node);
    EXPECT_TRUE(testing::colorNear(pixel(10, 10), {0, 0, 0, 255}));
}

TEST_F(DrawNodeTest, LinesRectanglesAndCirclesHaveTheLineWidth) {
    DrawNode* node = DrawNode::create();
    // A width of 4 is 2 units to each side. The line at y 8 covers 6 to 10, so pixels 7 and 9 are
    // red, while 11 (centre 11.5) is past the rim.
    node->setLineWidth(4);
    node->drawLine({4, 8}, {60, 8}, kRed);
    node->drawRect({10, 20}, {30, 40}, {0, 1, 0, 1});
    node->drawCircle({46, 40}, 10, {0, 0, 1, 1});
    node->drawDot({46, 40}, 3, {1, 1, 1, 1});
    drawFrame(node);
    EXPECT_TRUE(testing::colorNear(pixel(30, 7), {255, 0, 0, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(30, 9), {255, 0, 0, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(30, 11), {0, 0, 0, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(10, 30), {0, 255, 0, 255}));
    // The centre (31.5, 41.5) is 2.1 from the rectangle's corner at (30, 40), so a join rounded at
    // radius 2 would not cover it fully.
    EXPECT_TRUE(testing::colorNear(pixel(31, 41), {0, 255, 0, 255})) << "square corner";
    EXPECT_TRUE(testing::colorNear(pixel(20, 30), {0, 0, 0, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(56, 40), {0, 0, 255, 255}));
    // This pixel is 5.5 from the circle's centre, in the gap between the dot of radius 3 and the
    // ring, which starts at 8.
    EXPECT_TRUE(testing::colorNear(pixel(51, 40), {0, 0, 0, 255}));
    EXPECT_TRUE(testing::colorNear(pixel(46, 40), {255, 255, 255, 255}));
}

// Radii from a caller's arithmetic: a huge one is a disc over everything
// (in at most 360 corners), a non-finite one is misuse that draws nothing.
TEST_F(DrawNodeTest, HugeRadiiCoverEverythingAndNonFiniteOnesAreRefused) {
    struct Case {
        const char* name;
        float radius;
        bool refused;
    };
    const Case cases[] = {
        {"1e8", 1e8f, false},
        {"1e30", 1e30f, false},
        {"largest float", std::numeric_limits<float>::max(), false},
        {"infinite", std::numeric_limits<float>::infinity(), true},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), true},
    };
    // The refused radii fail an assert on purpose. It has to be counted here instead of ending the
    // run, and the setting is put back at the end for the tests that follow.
    setAssertFatal(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int shape = 0; shape < 3; ++shape) {
            DrawNode* node = DrawNode::create();
            // The count is a running total, so the difference from here is what matters. The node
            // is new for each shape, so its triangles belong to that shape alone.
            const int before = assertCount();
            if (shape == 0) node->drawDot({32, 32}, c.radius, kRed);
            if (shape == 1) node->drawSegment({20, 32}, {40, 32}, c.radius, kRed);
            if (shape == 2) node->drawCircle({32, 32}, c.radius, kRed);
            EXPECT_EQ(assertCount() - before, c.refused ? 1 : 0) << "shape " << shape;
            if (c.refused)
                EXPECT_EQ(node->getTriangleCount(), 0u) << "shape " << shape;
            else
                EXPECT_LE(node->getTriangleCount(), 4u * 362) << "shape " << shape;
        }
    }
    DrawNode* node = DrawNode::create();
    const int before = assertCount();
    // The refused width is not stored, and the node still reports a usable one.
    node->setLineWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(assertCount() - before, 1);
    EXPECT_EQ(node->getLineWidth(), 1.f);
    setAssertFatal(true);
}

}  // namespace
}  // namespace engine
