// What the renderer leaves out or does more cheaply (blending for opaque
// draws, the tinting multiply, smooth sampling where texels fall on pixels,
// the frame clear under an opaque full-frame draw) changes no pixel, and
// the covered-pixel figures count what quads cover on the target.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

using testing::GLTestContext;
using testing::rectQuad;

constexpr Color4F kRed(1, 0, 0, 1);

// An 8 x 8 picture with a different colour in every texel, opaque or with
// alpha falling across it.
Image pattern(bool opaque) {
    std::vector<uint8_t> pixels(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = pixels.data() + (y * 8 + x) * 4;
            p[0] = static_cast<uint8_t>(x * 32), p[1] = static_cast<uint8_t>(y * 32), p[2] = 200;
            p[3] = opaque ? 255 : static_cast<uint8_t>(60 + x * 24);
        }
    Image image;
    image.initWithRawData(pixels.data(), 8, 8, false);
    return image;
}

class OpaqueDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl_.ok());
        gl_.renderer().setPixelCounting(true);
    }

    void setAll(bool on) {
        gl_.renderer().setOpaqueDrawing(on);
        gl_.renderer().setClearSkipping(on);
        gl_.renderer().setExactTexelSampling(on);
    }

    GLTestContext gl_{32, 32};
    AutoreleasePool pool_;
};

TEST_F(OpaqueDrawingTest, TheClearIsLeftOutOnlyUnderAnOpaqueFirstDrawCoveringTheFrame) {
    const Mat4 turned = Mat4::translation(16, 16, 0) * Mat4::rotationZ(0.3f) * Mat4::translation(-16, -16, 0);
    struct Case {
        const char* name;
        Quad first;
        bool opaque;
        Mat4 transform;
        bool skipping;
        bool skipped;
        Color4B cornerAfter;  // pixel (31, 31) once drawn
    };
    const Color4B green{0, 255, 0, 255};
    const Case cases[] = {
        {"opaque over the whole frame", rectQuad(0, 0, 32, 32, green), true, Mat4::identity(), true, true,
         green},
        {"opaque past every edge", rectQuad(-4, -4, 40, 40, green), true, Mat4::identity(), true, true,
         green},
        {"one pixel short",
         rectQuad(0, 0, 31, 32, green),
         true,
         Mat4::identity(),
         true,
         false,
         {255, 0, 0, 255}},
        {"turned", rectQuad(-20, -20, 72, 72, green), true, turned, true, false, green},
        {"translucent",
         rectQuad(0, 0, 32, 32, {0, 0, 128, 128}),
         false,
         Mat4::identity(),
         true,
         false,
         {127, 0, 128, 255}},
        {"switched off", rectQuad(0, 0, 32, 32, green), true, Mat4::identity(), false, false, green},
    };
    for (const Case& c : cases) {
        gl_.renderer().setClearSkipping(c.skipping);
        gl_.beginFrame(kRed);
        DrawState state;
        state.opaque = c.opaque;
        gl_.renderer().drawQuad(c.first, c.transform, state);
        gl_.renderer().flush();
        EXPECT_EQ(gl_.renderer().getStats().clearSkipped, c.skipped) << c.name;
        EXPECT_TRUE(testing::colorNear(gl_.pixel(31, 31), c.cornerAfter, 2)) << c.name;
        gl_.endFrame();
    }
    // A frame that draws nothing is still cleared, and so is one whose first
    // draw is small even when a covering one follows.
    gl_.renderer().setClearSkipping(true);
    gl_.beginFrame(kRed);
    gl_.renderer().flush();
    EXPECT_TRUE(testing::colorNear(gl_.pixel(5, 5), {255, 0, 0, 255}, 2));
    gl_.endFrame();
    gl_.beginFrame(Color4F(0, 0, 1, 1));
    DrawState small;
    small.opaque = true;
    gl_.renderer().drawQuad(rectQuad(0, 0, 4, 4, {0, 255, 0, 255}), Mat4::identity(), small);
    DrawState translucent;
    gl_.renderer().drawQuad(rectQuad(0, 0, 32, 32, {0, 0, 0, 0}), Mat4::identity(), translucent);
    gl_.renderer().flush();
    EXPECT_FALSE(gl_.renderer().getStats().clearSkipped);
    EXPECT_TRUE(testing::colorNear(gl_.pixel(20, 20), {0, 0, 255, 255}, 2));
    gl_.endFrame();
}

TEST_F(OpaqueDrawingTest, EveryCheaperPathDrawsThePixelsTheFullOneDraws) {
    // Opaque and translucent pictures, tinted and not, placed on whole
    // pixels, on half pixels, scaled and turned: the frame must be the same
    // byte for byte with the cheaper paths on and off.
    Texture2D* solid = Texture2D::createWithImage(pattern(true));
    Texture2D* faded = Texture2D::createWithImage(pattern(false));
    ASSERT_TRUE(solid && faded);
    ASSERT_TRUE(solid->isOpaque());
    ASSERT_FALSE(faded->isOpaque());
    auto drawAll = [&] {
        gl_.beginFrame(Color4F(0.2f, 0.3f, 0.4f, 1));
        struct Draw {
            Texture2D* texture;
            float x, y, size;
            Color4B tint;
            Mat4 transform;
        };
        const Color4B white = Color4B::WHITE, tint{200, 100, 50, 255}, fade{128, 128, 128, 128};
        const Draw draws[] = {
            {solid, 0, 0, 32, white, Mat4::identity()},  // covers the frame, scaled
            {solid, 2, 2, 8, white, Mat4::identity()},   // texel for pixel
            {solid, 12.5f, 2, 8, white, Mat4::identity()},
            {faded, 22, 2, 8, white, Mat4::identity()},
            {solid, 2, 12, 8, tint, Mat4::identity()},
            {solid, 12, 12, 8, fade, Mat4::identity()},
            {faded, 22, 12, 16, tint, Mat4::identity()},
            {solid, 0, 0, 8, white, Mat4::translation(8, 22, 0) * Mat4::rotationZ(0.5f)},
        };
        for (const Draw& d : draws) {
            DrawState state{d.texture};
            state.opaque = d.texture->isOpaque() && d.tint.a == 255;
            state.untinted = d.tint == white;
            gl_.renderer().drawQuad(rectQuad(d.x, d.y, d.size, d.size, d.tint), d.transform, state);
        }
        // A picture stored turned (u up its side, v across), on whole pixels.
        Quad turned = rectQuad(22, 22, 8, 8);
        std::swap(turned.br.u, turned.tl.u);
        std::swap(turned.br.v, turned.tl.v);
        DrawState state{solid};
        state.opaque = state.untinted = true;
        gl_.renderer().drawQuad(turned, Mat4::identity(), state);
        // Seven pixels showing the span between the first and the last texel
        // centre (a stretched slice does this): pixel for texel in size, yet
        // every pixel centre falls between two texels.
        Quad inside = rectQuad(12, 22, 7, 7);
        for (Vertex* v : {&inside.bl, &inside.br, &inside.tl, &inside.tr})
            v->u = (0.5f + v->u * 7) / 8, v->v = (0.5f + v->v * 7) / 8;
        gl_.renderer().drawQuad(inside, Mat4::identity(), state);
        // One texel's centre stretched across, and one half-way between two
        // texels: the first samples alike either way, the second does not.
        for (float u : {3.5f, 4.0f}) {
            Quad stretched = rectQuad(u == 4.0f ? 2 : 12, 12, 9, 3);
            stretched.bl.u = stretched.br.u = stretched.tl.u = stretched.tr.u = u / 8;
            stretched.bl.v = stretched.br.v = 5.0f / 8;
            stretched.tl.v = stretched.tr.v = 2.0f / 8;
            gl_.renderer().drawQuad(stretched, Mat4::identity(), state);
        }
        gl_.renderer().flush();
        Image frame = gl_.frame();
        RenderStats stats = gl_.renderer().getStats();
        gl_.endFrame();
        return std::pair{frame, stats};
    };
    setAll(false);
    auto [plain, plainStats] = drawAll();
    setAll(true);
    auto [lean, leanStats] = drawAll();
    ASSERT_EQ(plain.getData().size(), lean.getData().size());
    EXPECT_EQ(std::memcmp(plain.getData().data(), lean.getData().data(), plain.getData().size()), 0);
    EXPECT_EQ(plainStats.opaquePixels, 0);
    EXPECT_GT(leanStats.opaquePixels, 32.0 * 32.0);
    EXPECT_TRUE(leanStats.clearSkipped);
    setAll(true);
}

TEST_F(OpaqueDrawingTest, CoveredPixelsCountWhatLiesOnTheTarget) {
    struct Case {
        const char* name;
        Quad quad;
        Mat4 transform;
        double pixels;
    };
    const Case cases[] = {
        {"inside", rectQuad(4, 4, 10, 6), Mat4::identity(), 60},
        {"half off the left", rectQuad(-8, 0, 16, 16), Mat4::identity(), 128},
        {"all off", rectQuad(40, 40, 8, 8), Mat4::identity(), 0},
        {"scaled up", rectQuad(0, 0, 4, 4), Mat4::scaling(2, 3, 1), 96},
        {"turned inside", rectQuad(-4, -4, 8, 8), Mat4::translation(16, 16, 0) * Mat4::rotationZ(0.7f), 64},
    };
    for (const Case& c : cases) {
        gl_.beginFrame();
        gl_.renderer().drawQuad(c.quad, c.transform, DrawState{});
        // Counted as the queue goes out.
        gl_.renderer().flush();
        EXPECT_NEAR(gl_.renderer().getStats().blendedPixels, c.pixels, 0.5) << c.name;
        EXPECT_EQ(gl_.renderer().getStats().opaquePixels, 0) << c.name;
        gl_.endFrame();
    }
}

}  // namespace
}  // namespace engine
