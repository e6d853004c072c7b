// Stencil clipping: plain, inverted, alpha threshold, nested, in a render texture.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

using testing::GLTestContext;
using testing::rectQuad;

// Clips full-size red or coloured quads with stencil masks and probes pixels on both sides of each
// mask edge. A clip takes three steps in a fixed order: beginStencilMask, then the quads that
// mark, then beginStencilContent and the quads to be clipped, then endStencil. One helper runs
// these steps for the table of cases and for the render texture test, while the nesting tests make
// the calls themselves to stack levels. Every level opened has to be ended, which several tests
// confirm by checking that the depth is back at 0.
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlack(0, 0, 0, 255);

// Mask 16..48 square; content covers everything in red.
void clipSquare(Renderer& r, bool inverted, float threshold, Texture2D* maskTexture) {
    r.beginStencilMask(inverted, threshold);
    DrawState mask;
    mask.texture = maskTexture;
    // The mask quad is white, yet the inverted cases expect black inside the square: mask quads
    // mark the stencil and leave the colour alone.
    r.drawQuad(rectQuad(16, 16, 32, 32), Mat4::identity(), mask);
    r.beginStencilContent();
    r.drawQuad(rectQuad(0, 0, 64, 64, kRed), Mat4::identity(), DrawState{});
    r.endStencil();
}

struct StencilCase {
    const char* name;
    bool inverted;
    // At 1.0 alpha is not tested; at 0.5 texels with alpha 0 leave no mark.
    float threshold;
    bool halfTransparentMask;  // left half of the mask picture has alpha 0
    // Expected at x = 20 and x = 44 inside the square, and at two opposite corners outside it.
    Color4B insideLeft, insideRight, outside;
};

class StencilTest : public ::testing::TestWithParam<StencilCase> {};

TEST_P(StencilTest, ContentShowsWhereTheMaskAllows) {
    const StencilCase& c = GetParam();
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    Image maskImage = testing::solidImage(2, 1, Color4B::WHITE);
    // Byte 3 is the alpha of the first texel, which fills the left half of the square, x 16..32.
    if (c.halfTransparentMask) maskImage.getData()[3] = 0;
    Texture2D* maskTexture = Texture2D::createWithImage(maskImage);
    maskTexture->setFilter(TextureFilter::Nearest);

    gl.beginFrame(Color4F(0, 0, 0, 1));
    clipSquare(gl.renderer(), c.inverted, c.threshold, maskTexture);
    gl.endFrame();
    gl.saveFrame(std::string("StencilTest_") + c.name);

    EXPECT_COLOR_NEAR(gl.pixel(20, 32), c.insideLeft);
    EXPECT_COLOR_NEAR(gl.pixel(44, 32), c.insideRight);
    EXPECT_COLOR_NEAR(gl.pixel(4, 4), c.outside);
    EXPECT_COLOR_NEAR(gl.pixel(60, 60), c.outside);
    EXPECT_EQ(gl.renderer().getStencilDepth(), 0);
}

// Take the inverted case with threshold 0.5. The left texel has alpha 0 and does not mark, the
// right one marks, and inverting shows content where there is no mark: red on the left, black on
// the right, red outside.
const StencilCase kCases[] = {
    {"Plain", false, 1.0f, false, kRed, kRed, kBlack},
    {"Inverted", true, 1.0f, false, kBlack, kBlack, kRed},
    // Without a threshold the whole quad marks, transparent texels too.
    {"TransparentTexelsMarkWithoutThreshold", true, 1.0f, true, kBlack, kBlack, kRed},
    {"AlphaThresholdSkipsTransparentTexels", true, 0.5f, true, kRed, kBlack, kRed},
    {"AlphaThresholdPlain", false, 0.5f, true, kBlack, kRed, kBlack},
};

// The case name becomes the test name, so it must be unique and made of letters and digits; it
// also names the saved frame.
INSTANTIATE_TEST_SUITE_P(Cases, StencilTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StencilCase>& info) { return info.param.name; });

TEST(StencilNesting, InnerLevelCutsWithinTheOuterOne) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    Renderer& r = gl.renderer();
    gl.beginFrame(Color4F(0, 0, 0, 1));
    r.beginStencilMask(false);
    r.drawQuad(rectQuad(0, 0, 32, 64), Mat4::identity(), DrawState{});  // left half
    r.beginStencilContent();
    // Opened while the outer content is being drawn, so the inner mask narrows the outer one: x
    // below 32 from outside and y below 32 from inside leave the lower left quarter.
    r.beginStencilMask(true);
    r.drawQuad(rectQuad(0, 32, 64, 32), Mat4::identity(), DrawState{});  // not the top half
    r.beginStencilContent();
    r.drawQuad(rectQuad(0, 0, 64, 64, kRed), Mat4::identity(), DrawState{});
    r.endStencil();
    // Back at the outer level: its clip still holds.
    r.drawQuad(rectQuad(0, 56, 64, 8, Color4B(0, 0, 255, 255)), Mat4::identity(), DrawState{});
    r.endStencil();
    gl.endFrame();

    EXPECT_COLOR_NEAR(gl.pixel(10, 10), kRed);    // left, bottom
    EXPECT_COLOR_NEAR(gl.pixel(50, 10), kBlack);  // right: outer cut
    EXPECT_COLOR_NEAR(gl.pixel(10, 40), kBlack);  // top: inner cut
    // This lies in the top half that the inner level cut away, so blue here shows that only the
    // outer clip is left.
    EXPECT_COLOR_NEAR(gl.pixel(10, 60), Color4B(0, 0, 255, 255));
    EXPECT_COLOR_NEAR(gl.pixel(50, 60), kBlack);
}

TEST(StencilNesting, LevelsPastTheLastBitDrawUnclippedAndSaySo) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    Renderer& r = gl.renderer();
    testing::LogCapture log;
    gl.beginFrame(Color4F(0, 0, 0, 1));
    // The bound is inclusive, so this opens one level more than the renderer has stencil bits for.
    for (int i = 0; i <= Renderer::kMaxStencilLevels; ++i) {
        r.beginStencilMask(false);
        // Every level marks the left half; the level past the last marks nothing.
        r.drawQuad(rectQuad(0, 0, 32, 64, kRed), Mat4::identity(), DrawState{});
        r.beginStencilContent();
    }
    // The level past the last still counts towards the depth, so it needs its own endStencil like
    // the others.
    EXPECT_EQ(r.getStencilDepth(), Renderer::kMaxStencilLevels + 1);
    r.drawQuad(rectQuad(0, 0, 64, 64, kRed), Mat4::identity(), DrawState{});
    for (int i = 0; i <= Renderer::kMaxStencilLevels; ++i) r.endStencil();
    gl.endFrame();
    EXPECT_TRUE(log.has({"clipping levels"}));
    EXPECT_COLOR_NEAR(gl.pixel(10, 10), kRed);
    // The extra level adds no clip, but the levels below it still hold, so the right half stays
    // black.
    EXPECT_COLOR_NEAR(gl.pixel(50, 10), kBlack);
    EXPECT_EQ(r.getStencilDepth(), 0);
}

TEST(StencilInRenderTexture, ClipsInsideAndLeavesTheWindowAlone) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    RenderTexture* rt = RenderTexture::create(64, 64);
    ASSERT_NE(rt, nullptr);
    gl.beginFrame(Color4F(0, 0, 0, 1));
    gl.renderer().beginStencilMask(false);
    gl.renderer().drawQuad(rectQuad(0, 0, 32, 64), Mat4::identity(), DrawState{});
    gl.renderer().beginStencilContent();

    // Inside, the window's clip does not apply; the texture's own does.
    rt->beginWithClear(0, 0, 0, 1);
    // Without a mask texture the whole square marks, and inverting leaves red only outside it.
    clipSquare(gl.renderer(), true, 1.0f, nullptr);
    rt->end();

    // Covers the whole area again, so the green left half and the black right half prove that the
    // window's clip is back after the texture's pass.
    gl.renderer().drawQuad(rectQuad(0, 0, 64, 64, Color4B(0, 255, 0, 255)), Mat4::identity(), DrawState{});
    gl.renderer().endStencil();
    gl.endFrame();

    Image inside = rt->newImage();
    EXPECT_EQ(inside.getPixel(32, 32), 0x000000ffu);  // inside the square: cut
    EXPECT_EQ(inside.getPixel(60, 4), 0xff0000ffu);   // outside: content
    EXPECT_COLOR_NEAR(gl.pixel(10, 10), Color4B(0, 255, 0, 255));
    EXPECT_COLOR_NEAR(gl.pixel(50, 10), kBlack);
}

}  // namespace
}  // namespace engine
