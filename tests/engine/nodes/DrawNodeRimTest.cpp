// Dots, segments and polygons fade out over one frame pixel outside their
// outline, so their edges are smooth.
#include <gtest/gtest.h>

#include <vector>

#include "NodesGLTest.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/nodes/DrawNode.h"

namespace engine {
namespace {

constexpr Color4F kWhite{1, 1, 1, 1};

class DrawNodeRimTest : public testing::NodesGLTest {
protected:
    void TearDown() override {
        Director::destroyInstance();
        NodesGLTest::TearDown();
    }
    // How much of white over black a pixel shows, 0-255.
    int coverage(int x, int y) { return pixel(x, y).r; }

    AutoreleasePool pool_;
};

// A band 5.75 either side of y = 32: pixel centres in row 37 are 0.25 inside
// its edge, those in rows 38, 39 and 40 are 0.75, 1.75 and 2.75 outside.
TEST_F(DrawNodeRimTest, TheRimIsOneFramePixelWideInDesignUnits) {
    struct Case {
        const char* name;
        float framePixels;  // for a design 64 units wide
        int row38, row39;   // coverage expected (within 12)
    };
    const Case cases[] = {
        {"one pixel a unit", 64, 64, 0},
        {"two pixels a unit: a rim half a unit wide", 128, 0, 0},
        {"half a pixel a unit: a rim two units wide", 32, 159, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director* director = Director::getInstance();
        director->setFrameSize(c.framePixels, c.framePixels);
        director->setDesignResolutionSize(64, 64, ResolutionPolicy::SHOW_ALL);
        DrawNode* node = DrawNode::create();
        node->drawSegment({8, 32}, {56, 32}, 5.75f, kWhite);
        drawFrame(node);
        EXPECT_EQ(coverage(32, 37), 255) << "solid up to the edge";
        EXPECT_NEAR(coverage(32, 38), c.row38, 12);
        EXPECT_NEAR(coverage(32, 39), c.row39, 12);
        EXPECT_EQ(coverage(32, 40), 0);
        EXPECT_NEAR(coverage(32, 25), c.row38, 12) << "the other side alike";
        Director::destroyInstance();
    }
}

TEST_F(DrawNodeRimTest, PolygonsFadeOutsideEveryEdgeAndCornerWithoutSpikesOrDoubledRims) {
    struct Probe {
        int x, y;
        int low, high;  // coverage within [low, high]
    };
    struct Case {
        const char* name;
        std::vector<Vec2> corners;
        float border;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // Edges on whole units: a pixel centre half a pixel out is half covered.
        {"square",
         {{16, 16}, {48, 16}, {48, 48}, {16, 48}},
         0,
         {{32, 47, 255, 255},
          {32, 48, 100, 155},
          {32, 49, 0, 0},
          {15, 32, 100, 155},
          {14, 32, 0, 0},
          {48, 48, 60, 155},
          {49, 49, 0, 0}}},
        // The notch's corner at (14, 14): the two edges' rims meet there
        // without adding up, and the notch further in stays empty.
        {"concave L",
         {{4, 4}, {30, 4}, {30, 14}, {14, 14}, {14, 30}, {4, 30}},
         0,
         {{14, 14, 100, 160}, {14, 20, 100, 155}, {20, 14, 100, 155}, {15, 15, 0, 0}, {24, 24, 0, 0}}},
        // A sliver 4 wide at its right end pointing left to (8, 32): its
        // rim must not run out as a long spike from the tip.
        {"sharp tip", {{8, 32}, {56, 30}, {56, 34}}, 0, {{40, 32, 255, 255}, {4, 32, 0, 0}, {2, 31, 0, 0}}},
        // A 4-unit border centred on the square's edges: solid to 2 units
        // outside, then the rim.
        {"border",
         {{16, 16}, {48, 16}, {48, 48}, {16, 48}},
         4,
         {{32, 49, 255, 255}, {32, 50, 100, 155}, {32, 51, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawNode* node = DrawNode::create();
        node->drawPolygon(c.corners, kWhite, c.border, kWhite);
        drawFrame(node);
        for (const Probe& p : c.probes) {
            int got = coverage(p.x, p.y);
            EXPECT_GE(got, p.low) << "at (" << p.x << ", " << p.y << ")";
            EXPECT_LE(got, p.high) << "at (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST_F(DrawNodeRimTest, ADotIsSolidInsideItsRadiusAndClearAPixelOutside) {
    DrawNode* node = DrawNode::create();
    node->drawDot({32, 32}, 10, kWhite);
    drawFrame(node);
    // Along the axes and the diagonal, pixel centres 9.5 (inside), 10.5 (the
    // rim) and 11.5 (outside) from the centre.
    const std::pair<int, int> inside[] = {{41, 32}, {32, 41}, {22, 32}, {32, 22}};
    for (auto [x, y] : inside) EXPECT_GT(coverage(x, y), 240) << "at (" << x << ", " << y << ")";
    EXPECT_GT(coverage(42, 32), 0);
    EXPECT_LT(coverage(42, 32), 255);
    EXPECT_EQ(coverage(43, 32), 0);
    EXPECT_EQ(coverage(32, 20), 0);
    // Fading the node fades the rim with the rest.
    int rim = coverage(42, 32);
    node->setOpacity(128);
    drawFrame(node);
    EXPECT_NEAR(coverage(42, 32), rim / 2, 3);
    EXPECT_NEAR(coverage(32, 32), 128, 3);
}

}  // namespace
}  // namespace engine
