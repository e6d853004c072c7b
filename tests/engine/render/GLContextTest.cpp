// The headless window: size, resize, read-back orientation.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

TEST(GLContextTest, HeadlessContextHasTheAskedSizeAndStencil) {
    testing::GLTestContext gl(48, 24);
    ASSERT_TRUE(gl.ok());
    EXPECT_TRUE(gl.context().isHeadless());
    EXPECT_EQ(gl.context().getFrameWidth(), 48);
    EXPECT_EQ(gl.context().getFrameHeight(), 24);
    GLint stencil = 0;
    // Answers for the current context, so the GLTestContext has to be built first.
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_GE(stencil, 8);
    EXPECT_NE(gl.context().describe().find("OpenGL ES"), std::string::npos);
}

TEST(GLContextTest, ReadPixelsGivesTheTopRowFirst) {
    testing::GLTestContext gl(8, 8);
    ASSERT_TRUE(gl.ok());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so y 6 and 7 of 8 are the upper ones. The scissor limits
    // glClear too, which is why the blue clear over everything comes first.
    glScissor(0, 6, 8, 2);  // the top two rows
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    std::vector<uint8_t> pixels = GLContext::readPixels(0, 0, 8, 8);
    ASSERT_EQ(pixels.size(), 8u * 8 * 4);
    EXPECT_EQ(pixels[0], 255);           // row 0: the top, red
    // A row is 8 * 4 = 32 bytes, so 7 * 32 starts the last one; + 2 is its blue byte and + 0 its
    // red.
    EXPECT_EQ(pixels[7 * 32 + 2], 255);  // row 7: the bottom, blue
    EXPECT_EQ(pixels[7 * 32 + 0], 0);
}

TEST(GLContextTest, ResizeKeepsTheContextAndItsObjects) {
    testing::GLTestContext gl(16, 16);
    ASSERT_TRUE(gl.ok());
    RefPtr<Texture2D> texture = Texture2D::createWithData(nullptr, 4, 4);
    ASSERT_TRUE(texture);
    gl.context().resize(40, 30);
    EXPECT_EQ(gl.context().getFrameWidth(), 40);
    EXPECT_EQ(gl.context().getFrameHeight(), 30);
    EXPECT_TRUE(texture->isValid());
    EXPECT_TRUE(glIsTexture(texture->getName()));
    // The new surface is really that large: its far corner can be drawn.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // (39, 29) is the last pixel of 40 x 30 and lies outside the old 16 x 16.
    std::vector<uint8_t> corner = GLContext::readPixels(39, 29, 1, 1);
    EXPECT_EQ(corner[1], 255);
}

// GL names are plain numbers, and a new context may give out the same ones. An orphan that still
// uploaded to or deleted its old name would hit an object of the new context, so this test fills
// the new context first, then uses and frees the orphans.
TEST(GLContextTest, ObjectsOutlivingTheirContextAreLeftAlone) {
    RefPtr<Texture2D> orphan;
    std::unique_ptr<Renderer> orphanRenderer;
    {
        // The context ends with this block, while the texture and the renderer declared outside it
        // live on.
        testing::GLTestContext gl(8, 8);
        ASSERT_TRUE(gl.ok());
        orphan = Texture2D::createWithData(nullptr, 2, 2);
        ASSERT_TRUE(orphan);
        EXPECT_TRUE(orphan->isValid());
        orphanRenderer = std::make_unique<Renderer>();
    }
    EXPECT_FALSE(orphan->isValid());
    testing::GLTestContext next(8, 8);
    ASSERT_TRUE(next.ok());
    // The new context hands out the names the old one used.
    RefPtr<Texture2D> fresh = Texture2D::createWithData(nullptr, 2, 2);
    ASSERT_TRUE(fresh);
    GLuint buffers[8] = {};
    glGenBuffers(8, buffers);
    // glGenBuffers only reserves names; a buffer exists from its first bind, and before that
    // glIsBuffer would be false.
    for (GLuint b : buffers) glBindBuffer(GL_ARRAY_BUFFER, b);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    const uint8_t red[4 * 3 * 3] = {255, 0, 0, 255};
    EXPECT_FALSE(orphan->updateWithData(red, 3, 3));
    // The refused 3 x 3 upload must not leave its size behind either.
    EXPECT_EQ(orphan->getPixelsWide(), 2);
    // Both orphans are released while the new context is current, the moment when a stale delete
    // would do its damage.
    orphan = nullptr;
    orphanRenderer.reset();

    EXPECT_TRUE(glIsTexture(fresh->getName()));
    for (GLuint b : buffers) EXPECT_TRUE(glIsBuffer(b)) << "buffer " << b;
    glDeleteBuffers(8, buffers);
}

}  // namespace
}  // namespace engine
