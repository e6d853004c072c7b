// Drawing into render textures, reading them back and saving them as PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

using testing::GLTestContext;
using testing::rectQuad;

// Draws flat coloured quads into offscreen textures and checks the pixels by three routes: a PNG
// saved and loaded again, an image read straight back, and the texture shown as a node in the
// window. Every drawing pass sits between beginWithClear and end, and reading or saving comes
// after end. The fixture supplies the GL context, an autorelease pool and a fresh writable folder,
// and several tests share one three-coloured picture from it. Quads count y upwards while images
// count rows downwards, so expected positions are flipped between the two.
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

/// A node that draws one coloured rectangle of its content size.
class Box : public Node {
public:
    // The box goes to the autorelease pool, so a test that does not retain it may use it only
    // until that pool drains.
    static Box* create(float w, float h, Color4B color) {
        auto* box = new Box();
        box->init();
        box->setContentSize(Size(w, h));
        box->color_ = color;
        box->autorelease();
        return box;
    }
    // The quad starts at the node's own origin, since the position arrives through the transform.
    // With no texture set in the draw state, the vertex colour alone gives the result.
    void draw(Renderer& renderer, const Mat4& transform, uint32_t) override {
        renderer.drawQuad(rectQuad(0, 0, contentSize_.width, contentSize_.height, color_), transform,
                          DrawState{});
    }

private:
    Color4B color_;
};

class RenderTextureTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but GoogleTest still runs TearDown.
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        writable = testing::freshDir("render_texture");
        FileUtils::getInstance()->setWritablePath(writable);
    }
    void TearDown() override {
        // Drained while the GL context still exists, so that textures released by the pool can
        // free their GL objects.
        pool.drain();
        FileUtils::destroyInstance();
    }

    // Top half red, bottom left blue, bottom right green, in a 32 x 16 texture.
    RenderTexture* threeColours(PixelFormat format) {
        // Gives null when the texture cannot be created, so callers assert on the result before
        // using it.
        RenderTexture* rt = RenderTexture::create(32, 16, format);
        if (!rt) return nullptr;
        rt->beginWithClear(0, 0, 0, 1);
        Renderer& r = gl.renderer();
        // Quad y runs upwards, so y 8..16 is the top half of the 16 pixel height and later becomes
        // rows 0..7 of the saved file.
        r.drawQuad(rectQuad(0, 8, 32, 8, kRed), Mat4::identity(), DrawState{});
        r.drawQuad(rectQuad(0, 0, 16, 8, kBlue), Mat4::identity(), DrawState{});
        r.drawQuad(rectQuad(16, 0, 16, 8, kGreen), Mat4::identity(), DrawState{});
        rt->end();
        return rt;
    }

    // Members are destroyed in reverse order, so the context has to stay declared first to outlive
    // the pool.
    GLTestContext gl;
    AutoreleasePool pool;
    std::string writable;
};

TEST_F(RenderTextureTest, Rgb565SavesAPngThatReadsBackUprightWithItsColours) {
    RenderTexture* rt = threeColours(PixelFormat::RGB565);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getTexture()->getPixelFormat(), PixelFormat::RGB565);
    ASSERT_TRUE(rt->saveToFile("photo.png", true));

    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(writable + "photo.png"));
    EXPECT_EQ(saved.getWidth(), 32);
    EXPECT_EQ(saved.getHeight(), 16);
    // Row 0 of the file is the top, as on screen.
    EXPECT_EQ(saved.getPixel(4, 2), 0xff0000ffu);
    // Pixels are packed with red in the highest byte and alpha in the lowest, so 0x0000ffff is
    // opaque blue. Channels of 0 and 255 survive the 5 and 6 bit storage, which lets these checks
    // be exact.
    EXPECT_EQ(saved.getPixel(4, 13), 0x0000ffffu);
    EXPECT_EQ(saved.getPixel(28, 13), 0x00ff00ffu);
}

TEST_F(RenderTextureTest, SaveWithoutAlphaWritesOpaqueRgb) {
    RenderTexture* rt = RenderTexture::create(4, 4);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 0, 0, 0);
    // The colour is premultiplied half red. Over the transparent clear it stays (128, 0, 0, 128),
    // so both files below start from known values.
    gl.renderer().drawQuad(rectQuad(0, 0, 4, 4, Color4B(128, 0, 0, 128)), Mat4::identity(), DrawState{});
    rt->end();
    ASSERT_TRUE(rt->saveToFile("rgb.png", false));
    ASSERT_TRUE(rt->saveToFile("rgba.png", true));
    Image rgb, rgba;
    ASSERT_TRUE(rgb.initWithImageFile(writable + "rgb.png"));
    ASSERT_TRUE(rgba.initWithImageFile(writable + "rgba.png"));
    EXPECT_FALSE(rgb.hasAlpha());
    EXPECT_EQ(rgb.getPixel(1, 1), 0x800000ffu);   // half red over black
    EXPECT_EQ(rgba.getPixel(1, 1), 0x80000080u);  // premultiplied again on load
}

TEST_F(RenderTextureTest, UnsafeOrUnwritableNamesAreRefused) {
    RenderTexture* rt = threeColours(PixelFormat::RGBA8888);
    ASSERT_NE(rt, nullptr);
    // A plain file where a folder would have to be: the save cannot be written.
    std::filesystem::create_directories(writable + "sub");
    { std::ofstream(writable + "sub/blocker") << "x"; }
    // Each name is bad in its own way: empty, climbing out at once, absolute, climbing out through
    // a folder, a wrong extension, no extension, a plain file used as a folder, and a folder
    // without a file name.
    const char* names[] = {"",          "../escape.png", "/tmp/absolute.png",     "a/../../b.png",
                           "photo.jpg", "photo",         "sub/blocker/photo.png", "folder/"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // A new capture for each name, so a line logged for an earlier one cannot pass the check.
        testing::LogCapture log;
        EXPECT_FALSE(rt->saveToFile(name, true));
        EXPECT_FALSE(log.lines().empty());
    }
    // Counts everything below the writable folder, so a half-written file or a folder made for a
    // refused name would raise the figure above 2.
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(writable),
                            std::filesystem::recursive_directory_iterator()),
              2);  // sub and sub/blocker only
    // The path ends in a slash, so the first parent_path only drops that and the second steps up
    // to the folder where "../escape.png" would land.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(writable).parent_path().parent_path() / "escape.png"));
}

TEST_F(RenderTextureTest, NodesDrawInCallOrderWithTheCurrentMatrix) {
    RenderTexture* rt = RenderTexture::create(32, 32);
    ASSERT_NE(rt, nullptr);
    Box* red = Box::create(16, 16, kRed);
    Box* blue = Box::create(16, 16, kBlue);
    // Red covers 4..20 and blue 12..28 on both axes. They share 12..20, where the probe at (14,
    // 14) must find the later one, blue.
    red->setPosition(4, 4);
    blue->setPosition(12, 12);
    Renderer& r = gl.renderer();

    rt->beginWithClear(0, 0, 0, 0);
    rt->render(red);
    rt->render(blue);  // over the red one where they overlap
    r.pushMatrix();
    // Loading replaces the current matrix, so it is pushed first and popped before the pass ends.
    r.loadMatrix(Mat4::translation(16, 0));
    rt->render(Box::create(4, 4, kGreen));  // at (16, 0) through the matrix
    r.popMatrix();
    rt->end();

    Image image = rt->newImage();  // row 0 = top
    // Turns an upward y into an image row: y = 1 reads row 30 of the 32.
    auto at = [&](int x, int y) { return image.getPixel(x, 31 - y); };
    EXPECT_EQ(at(6, 6), 0xff0000ffu);
    EXPECT_EQ(at(14, 14), 0x0000ffffu);
    EXPECT_EQ(at(26, 26), 0x0000ffffu);
    EXPECT_EQ(at(17, 1), 0x00ff00ffu);
    EXPECT_EQ(at(1, 30), 0x00000000u);
}

TEST_F(RenderTextureTest, AsANodeItShowsUprightAndDrawingReturnsToTheWindow) {
    RenderTexture* rt = threeColours(PixelFormat::RGBA8888);
    ASSERT_NE(rt, nullptr);
    rt->setPosition(32, 32);  // centred: covers x 16..48, y 24..40

    gl.beginFrame(Color4F(0, 0, 0, 1));
    rt->visit(gl.renderer(), gl.renderer().getMatrix(), 0);
    gl.endFrame();
    gl.saveFrame("RenderTextureTest_upright");

    EXPECT_COLOR_NEAR(gl.pixel(20, 38), kRed);
    EXPECT_COLOR_NEAR(gl.pixel(20, 26), kBlue);
    EXPECT_COLOR_NEAR(gl.pixel(44, 26), kGreen);
    EXPECT_COLOR_NEAR(gl.pixel(8, 8), Color4B(0, 0, 0, 255));
    // Framebuffer 0 is GL's default one, so the texture's own is no longer the target.
    EXPECT_EQ(gl.renderer().getCurrentFramebuffer(), 0u);
}

TEST_F(RenderTextureTest, BadSizesGiveNull) {
    testing::LogCapture log;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_TRUE(log.has({"RenderTexture", "size"}));
}

}  // namespace
}  // namespace engine
