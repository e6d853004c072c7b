// A texture made to upload on first use: nothing goes to GL until a draw
// asks for it, then it shows exactly what an uploaded-at-once texture shows,
// beside the other textures of the same frame; replaced or released before
// that, its held pixels never reach GL.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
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

void drawTextured(GLTestContext& gl, Texture2D* texture, float x, float y) {
    DrawState state;
    state.texture = texture;
    gl.renderer().drawQuad(rectQuad(x, y, 16, 16), Mat4::identity(), state);
}

TEST(TextureFirstUse, UploadsWhenDrawnAndShowsWhatAnUploadedTextureShows) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    RefPtr<Texture2D> now(Texture2D::createWithImage(quadrantImage()));
    const double uploadedBefore = Texture2D::uploadSeconds();
    RefPtr<Texture2D> later(Texture2D::createWithImageOnFirstUse(quadrantImage()));
    ASSERT_TRUE(now && later);
    EXPECT_EQ(Texture2D::uploadSeconds(), uploadedBefore) << "uploaded before any draw";
    EXPECT_EQ(later->getContentSize(), Size(2, 2));
    EXPECT_FALSE(later->isOpaque());

    // The one uploaded at once on both sides of the late one, in one frame:
    // the late upload must not leave its texture where the next draw samples.
    gl.beginFrame(Color4F(0, 0, 0, 1));
    drawTextured(gl, now.get(), 0, 0);
    drawTextured(gl, later.get(), 24, 0);
    drawTextured(gl, now.get(), 48, 0);
    gl.endFrame();
    EXPECT_GT(Texture2D::uploadSeconds(), uploadedBefore);

    struct Case {
        int dx, dy;
        Color4B expected;
    };
    const Case texels[] = {
        // Near the corners, where smooth sampling meets only one texel.
        {2, 14, {255, 0, 0, 255}},      // top left: red
        {14, 14, {0, 255, 0, 255}},     // top right: green
        {2, 2, {0, 0, 255, 255}},       // bottom left: blue
        {14, 2, {128, 128, 128, 255}},  // half white over black, premultiplied
    };
    for (int quadX : {0, 24, 48})
        for (const Case& c : texels) {
            SCOPED_TRACE(::testing::Message() << "quad at " << quadX << ", texel " << c.dx << "," << c.dy);
            EXPECT_COLOR_NEAR(gl.pixel(quadX + c.dx, c.dy), c.expected);
        }
}

TEST(TextureFirstUse, NewTexelsReplaceTheHeldOnes) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    RefPtr<Texture2D> texture(Texture2D::createWithImageOnFirstUse(quadrantImage()));
    ASSERT_TRUE(texture);
    Image blue = testing::solidImage(2, 2, Color4B(0, 0, 255, 255));
    ASSERT_TRUE(texture->updateWithData(blue.getData().data(), 2, 2));

    gl.beginFrame(Color4F(0, 0, 0, 1));
    drawTextured(gl, texture.get(), 0, 0);
    gl.endFrame();
    for (int x : {4, 12})
        for (int y : {4, 12}) EXPECT_COLOR_NEAR(gl.pixel(x, y), Color4B(0, 0, 255, 255));
}

TEST(TextureFirstUse, ReleasedUnseenItNeverUploads) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    AutoreleasePool pool;
    TextureCache* cache = TextureCache::getInstance();
    const size_t liveBefore = Texture2D::liveByteCount();
    const double uploadedBefore = Texture2D::uploadSeconds();
    Texture2D* texture = cache->addImageOnFirstUse(testing::solidImage(64, 32, Color4B::WHITE), "unseen");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache->getTextureForKey("unseen"), texture);
    // Counted as held from the start, as a texture uploaded at once would be.
    EXPECT_EQ(Texture2D::liveByteCount(), liveBefore + 64 * 32 * 4);
    cache->removeTextureForKey("unseen");
    pool.drain();
    EXPECT_EQ(Texture2D::liveByteCount(), liveBefore);
    EXPECT_EQ(Texture2D::uploadSeconds(), uploadedBefore);
}

}  // namespace
}  // namespace engine
