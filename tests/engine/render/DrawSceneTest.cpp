// The renderer as the Director's drawing hook: letterboxed design area,
// and capturing the running scene into a render texture.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

using testing::GLTestContext;

/// Left half of its content green, right half blue.
class TwoTone : public Node {
public:
    // Handed to the autorelease pool before it is returned, so the caller holds no reference of
    // its own; here addChild takes the node over. The size must be set before a frame runs, as
    // draw() takes both halves from contentSize_.
    static TwoTone* create(Size size) {
        auto* node = new TwoTone();
        node->init();
        node->setContentSize(size);
        node->autorelease();
        return node;
    }
    // Both quads are in the node's own coordinates and share the default DrawState, which lets the
    // renderer join them into one draw call. For 16 x 16 the green one spans x 0..8, the blue one
    // 8..16.
    void draw(Renderer& renderer, const Mat4& transform, uint32_t) override {
        float w = contentSize_.width, h = contentSize_.height;
        Quad q;
        Color4B green(0, 255, 0, 255), blue(0, 0, 255, 255);
        q.bl = {0, 0, 0, green};
        q.br = {w / 2, 0, 0, green};
        q.tl = {0, h, 0, green};
        q.tr = {w / 2, h, 0, green};
        renderer.drawQuad(q, transform, DrawState{});
        q.bl = {w / 2, 0, 0, blue};
        q.br = {w, 0, 0, blue};
        q.tl = {w / 2, h, 0, blue};
        q.tr = {w, h, 0, blue};
        renderer.drawQuad(q, transform, DrawState{});
    }
};

class DrawSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        Director* director = Director::getInstance();
        // A square design in a wide window: bars left and right.
        director->setFrameSize(64, 32);
        // The scale is the smaller of 64 / 16 = 4 and 32 / 16 = 2, so the design fills 32 x 32 and
        // leaves (64 - 32) / 2 = 16 pixels on each side.
        director->setDesignResolutionSize(16, 16, ResolutionPolicy::SHOW_ALL);
        director->addHooks(&gl.renderer());
        // Red occurs in neither half of TwoTone, so a red pixel can only be a bar.
        gl.renderer().setClearColor(Color4F(1, 0, 0, 1));
        Scene* scene = Scene::create();
        scene->addChild(TwoTone::create(Size(16, 16)));
        director->runWithScene(scene);
    }
    void TearDown() override {
        // The Director is shared by the whole process: the hook goes while both it and the
        // renderer exist, and the next test starts with a new instance.
        Director::getInstance()->removeHooks(&gl.renderer());
        Director::destroyInstance();
        pool.drain();
    }

    // Declared before the pool and so destroyed after it: textures the pool lets go still find
    // their context.
    GLTestContext gl{64, 32};
    AutoreleasePool pool;
};

TEST_F(DrawSceneTest, FrameShowsTheDesignAreaLetterboxed) {
    Director::getInstance()->mainLoop(1.0f / 60);
    gl.saveFrame("DrawSceneTest_letterbox");
    // Design 16 x 16 at twice the size, centred: x 16..48.
    EXPECT_COLOR_NEAR(gl.pixel(8, 16), Color4B(255, 0, 0, 255));
    // Window x 20 is design x (20 - 16) / 2 = 2, in the green half; 44 is 14, in the blue.
    EXPECT_COLOR_NEAR(gl.pixel(20, 16), Color4B(0, 255, 0, 255));
    EXPECT_COLOR_NEAR(gl.pixel(44, 16), Color4B(0, 0, 255, 255));
    EXPECT_COLOR_NEAR(gl.pixel(56, 16), Color4B(255, 0, 0, 255));
    EXPECT_EQ(gl.renderer().getStats().drawCalls, 1u);
    EXPECT_EQ(gl.renderer().getStats().quads, 2u);
}

TEST_F(DrawSceneTest, CaptureScreenHoldsTheSceneAtDesignSize) {
    Director::getInstance()->mainLoop(1.0f / 60);
    RenderTexture* shot = RenderTexture::captureScreen();
    ASSERT_NE(shot, nullptr);
    // Neither the 64 x 32 window nor the 32 x 32 shown on it: the capture has design size and no
    // bars, so x 2 and 13 below are design coordinates.
    EXPECT_EQ(shot->getPixelsWide(), 16);
    EXPECT_EQ(shot->getPixelsHigh(), 16);
    Image image = shot->newImage();
    EXPECT_EQ(image.getPixel(2, 8), 0x00ff00ffu);
    EXPECT_EQ(image.getPixel(13, 8), 0x0000ffffu);
    // A capture that left its own framebuffer bound would send later drawing into the texture.
    EXPECT_EQ(gl.renderer().getCurrentFramebuffer(), 0u);
}

}  // namespace
}  // namespace engine
