// Textured quads land on the right pixels with premultiplied colour.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

using testing::GLTestContext;
using testing::quadrantImage;
using testing::rectQuad;

// Draws textured quads into an offscreen frame and compares single pixels with colours worked out
// by hand. Each test makes its own GL context, gets a texture from an image or through the cache,
// and queues quads between beginFrame and endFrame; pixels are read only after endFrame, when the
// queue has been drawn. Frame coordinates grow upwards, while image row 0 is the top row.
TEST(TextureDrawTest, QuadShowsEachTexelWhereItBelongsPremultiplied) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    Texture2D* texture = Texture2D::createWithImage(quadrantImage());
    ASSERT_NE(texture, nullptr);
    // Without smoothing, each of the four texels fills a flat 16 x 16 block of the 32 x 32 quad.
    texture->setFilter(TextureFilter::Nearest);
    EXPECT_EQ(texture->getContentSize(), Size(2, 2));

    gl.beginFrame(Color4F(0, 0, 0, 1));
    DrawState state;
    state.texture = texture;
    gl.renderer().drawQuad(rectQuad(16, 16, 32, 32), Mat4::identity(), state);
    gl.endFrame();
    gl.saveFrame("TextureDrawTest_quadrants");

    struct Case {
        int x, y;
        Color4B expected;
    };
    // The quad spans 16 to 48 both ways, so the texels meet at 32. The half-transparent white is
    // stored as 128 in all four channels; over opaque black the colour stays 128 and alpha becomes
    // 128 + 127 = 255.
    const Case cases[] = {
        {20, 44, {255, 0, 0, 255}},      // top left: red
        {44, 44, {0, 255, 0, 255}},      // top right: green
        {20, 20, {0, 0, 255, 255}},      // bottom left: blue
        {44, 20, {128, 128, 128, 255}},  // half white over opaque black
        {8, 8, {0, 0, 0, 255}},          // outside the quad
        {56, 56, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_COLOR_NEAR(gl.pixel(c.x, c.y), c.expected);
    }
}

TEST(TextureDrawTest, VertexColourAndTransformApply) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    Texture2D* white = Texture2D::createWithImage(testing::solidImage(4, 4, Color4B::WHITE));
    ASSERT_NE(white, nullptr);

    // Cleared to transparent, so the quad's own alpha shows in the result; an opaque clear would
    // bring it to 255.
    gl.beginFrame(Color4F(0, 0, 0, 0));
    DrawState state;
    state.texture = white;
    // Half opacity, premultiplied: (r, g, b) scaled by alpha.
    Color4B halfYellow(128, 128, 0, 128);
    // Moved by (40, 8): the quad covers x 40..56, y 8..24.
    gl.renderer().drawQuad(rectQuad(0, 0, 16, 16, halfYellow), Mat4::translation(40, 8), state);
    gl.endFrame();

    // Inside the moved quad, then where it would lie without the move, then above its top edge at
    // 24.
    EXPECT_COLOR_NEAR(gl.pixel(48, 16), halfYellow);
    EXPECT_COLOR_NEAR(gl.pixel(8, 16), Color4B(0, 0, 0, 0));
    EXPECT_COLOR_NEAR(gl.pixel(48, 30), Color4B(0, 0, 0, 0));
}

TEST(TextureDrawTest, TintedAndUntintedQuadsShareABatchAndKeepTheirColours) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    Texture2D* white = Texture2D::createWithImage(testing::solidImage(4, 4, Color4B::WHITE));
    ASSERT_NE(white, nullptr);
    gl.beginFrame(Color4F(0, 0, 0, 1));
    DrawState state;
    state.texture = white;
    gl.renderer().drawQuad(rectQuad(0, 0, 32, 64), Mat4::identity(), state);
    // The state is the same and only the vertex colours differ, so both quads fit in one draw
    // call.
    gl.renderer().drawQuad(rectQuad(32, 0, 32, 64, Color4B(0, 0, 255, 255)), Mat4::identity(), state);
    gl.endFrame();
    EXPECT_EQ(gl.renderer().getStats().drawCalls, 1u);
    EXPECT_COLOR_NEAR(gl.pixel(16, 32), Color4B(255, 255, 255, 255));
    EXPECT_COLOR_NEAR(gl.pixel(48, 32), Color4B(0, 0, 255, 255));
}

TEST(TextureDrawTest, FilePictureIsPremultipliedOnLoadAndSharedByPath) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    std::string dir = ::testing::TempDir();
    std::string path = dir + "texture_draw_half.png";
    ASSERT_TRUE(testing::solidImage(8, 8, Color4B(200, 100, 0, 128)).saveToPNG(path, true));

    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(path));
    EXPECT_TRUE(loaded.hasPremultipliedAlpha());
    // Packed with red in the top byte and alpha in the lowest: 200 * 128 / 255 gives 100, and 100
    // * 128 / 255 gives 50.
    EXPECT_EQ(loaded.getPixel(3, 3), (uint32_t{100} << 24) | (uint32_t{50} << 16) | 128u);

    Texture2D* a = TextureCache::getInstance()->addImage(path);
    Texture2D* b = TextureCache::getInstance()->addImage(path);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->getPixelsWide(), 8);

    gl.beginFrame(Color4F(0, 0, 0, 0));
    DrawState state;
    state.texture = a;
    gl.renderer().drawQuad(rectQuad(0, 0, 64, 64), Mat4::identity(), state);
    gl.endFrame();
    // Multiplying by alpha a second time while drawing would give about 50, 25 instead.
    EXPECT_COLOR_NEAR(gl.pixel(32, 32), Color4B(100, 50, 0, 128));
}

}  // namespace
}  // namespace engine
