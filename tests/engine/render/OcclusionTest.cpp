// Cutting out of quads what opaque draws later in the flush cover changes
// no pixel, and cuts only where the later draw really hides what is under.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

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

constexpr int kSize = 128;

// A 64 x 64 picture: a transparent rim 8 texels wide, a soft edge, and an
// opaque middle (texels 10 to 53 each way) in a different colour every
// texel; `notch` cuts a transparent slot into the middle from the top
// (columns 28 to 35, rows 0 to 39).
Image badge(bool notch) {
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = pixels.data() + (y * 64 + x) * 4;
            const int rim = std::min(std::min(x, y), std::min(63 - x, 63 - y));
            const bool slot = notch && x >= 28 && x < 36 && y < 40;
            const uint8_t a = slot || rim < 8 ? 0 : rim < 10 ? 128 : 255;
            p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 4), p[2] = 90, p[3] = a;
        }
    Image image;
    image.initWithRawData(pixels.data(), 64, 64, false);
    return image;
}

// An opaque picture with a different colour in every texel.
Image backdrop() {
    std::vector<uint8_t> pixels(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = pixels.data() + (y * 32 + x) * 4;
            p[0] = static_cast<uint8_t>(255 - x * 8), p[1] = static_cast<uint8_t>(x * 3 + y * 4),
            p[2] = static_cast<uint8_t>(y * 8), p[3] = 255;
        }
    Image image;
    image.initWithRawData(pixels.data(), 32, 32, false);
    return image;
}

class OcclusionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl_.ok()); }

    GLTestContext gl_{kSize, kSize};
    AutoreleasePool pool_;
};

// How the badge is drawn over the backdrop (and, for one case, under it).
struct Case {
    const char* name;
    Mat4 transform;  // of the badge's quad, 64 x 64 at the origin
    Color4B color = Color4B::WHITE;
    BlendFunc blend = BlendFunc::kAlphaPremultiplied;
    bool turnedTexels = false;  // u up the quad's side, v across
    bool notched = false;
    bool clipped = false;  // drawn inside a clipping level
    bool hides;            // something of the backdrop is cut away
};

TEST_F(OcclusionTest, WhatOpaquePartsCoverIsCutAndNoPixelChanges) {
    Texture2D* back = Texture2D::createWithImage(backdrop());
    ASSERT_TRUE(back);
    const Mat4 middle = Mat4::translation(32, 32, 0);
    const Mat4 doubled = Mat4::scaling(2, 2, 1);
    const Mat4 mirrored = Mat4::translation(96, 32, 0) * Mat4::scaling(-1, 1, 1);
    const Mat4 tilted = Mat4::translation(64, 64, 0) * Mat4::rotationZ(0.1f) * Mat4::translation(-32, -32, 0);
    const Mat4 steep =
        Mat4::translation(64, 64, 0) * Mat4::rotationZ(0.785f) * Mat4::translation(-32, -32, 0);
    const Case cases[] = {
        {"upright", middle, Color4B::WHITE, BlendFunc::kAlphaPremultiplied, false, false, false, true},
        {"scaled past the frame", doubled, Color4B::WHITE, BlendFunc::kAlphaPremultiplied, false, false,
         false, true},
        {"mirrored", mirrored, Color4B::WHITE, BlendFunc::kAlphaPremultiplied, false, false, false, true},
        {"stored turned", middle, Color4B::WHITE, BlendFunc::kAlphaPremultiplied, true, false, false, true},
        {"tilted a little", tilted, Color4B::WHITE, BlendFunc::kAlphaPremultiplied, false, false, false,
         true},
        // The upright box inside it is too small to be worth a cut.
        {"turned far", steep, Color4B::WHITE, BlendFunc::kAlphaPremultiplied, false, false, false, false},
        {"tinted", middle, {200, 120, 40, 255}, BlendFunc::kAlphaPremultiplied, false, false, false, true},
        {"notched", doubled, Color4B::WHITE, BlendFunc::kAlphaPremultiplied, false, true, false, true},
        {"faded", middle, {128, 128, 128, 128}, BlendFunc::kAlphaPremultiplied, false, false, false, false},
        {"added", middle, Color4B::WHITE, BlendFunc::kAdditive, false, false, false, false},
        {"clipped", middle, Color4B::WHITE, BlendFunc::kAlphaPremultiplied, false, false, true, false},
    };
    for (const Case& c : cases) {
        Image picture = badge(c.notched);
        // Its opaque parts shrunk by a texel, as the asset tool records them.
        const std::vector<Rect> regions =
            c.notched ? std::vector<Rect>{Rect(11, 11, 16, 42), Rect(37, 11, 16, 42), Rect(11, 41, 42, 12)}
                      : std::vector<Rect>{Rect(11, 11, 42, 42)};
        Texture2D* texture = Texture2D::createWithImage(picture);
        ASSERT_TRUE(texture) << c.name;
        auto draw = [&](bool culling) {
            gl_.renderer().setOcclusionCulling(culling);
            gl_.beginFrame(Color4F(0.1f, 0.2f, 0.3f, 1));
            // The backdrop stretched over the frame, smoothly sampled.
            DrawState backState{back};
            backState.opaque = true;
            gl_.renderer().drawQuad(rectQuad(0, 0, kSize, kSize), Mat4::identity(), backState);
            // A translucent wash between them is hidden as well.
            gl_.renderer().drawQuad(rectQuad(16, 16, 96, 96, {0, 40, 0, 40}), Mat4::identity(), DrawState{});
            if (c.clipped) {
                gl_.renderer().beginStencilMask(false);
                gl_.renderer().drawQuad(rectQuad(0, 0, 80, 128), Mat4::identity(), DrawState{});
                gl_.renderer().beginStencilContent();
            }
            Quad quad = rectQuad(0, 0, 64, 64, c.color);
            if (c.turnedTexels) {
                std::swap(quad.br.u, quad.tl.u);
                std::swap(quad.br.v, quad.tl.v);
            }
            DrawState state{texture, c.blend};
            gl_.renderer().drawQuads(&quad, 1, c.transform, state, regions);
            if (c.clipped) gl_.renderer().endStencil();
            gl_.renderer().flush();
            Image frame = gl_.frame();
            const double hidden = gl_.renderer().getStats().hiddenPixels;
            gl_.endFrame();
            return std::pair{frame, hidden};
        };
        auto [whole, none] = draw(false);
        auto [cut, hidden] = draw(true);
        EXPECT_EQ(none, 0) << c.name;
        EXPECT_EQ(hidden > 0, c.hides) << c.name << ": " << hidden << " pixels hidden";
        // Smooth sampling at a piece's corner may round one level apart.
        int worst = 0;
        for (size_t i = 0; i < whole.getData().size(); ++i)
            worst = std::max(worst, std::abs(whole.getData()[i] - cut.getData()[i]));
        EXPECT_LE(worst, 1) << c.name;
    }
    gl_.renderer().setOcclusionCulling(true);
}

TEST_F(OcclusionTest, OnlyLaterDrawsHideAndCutsStayWorthTheirVertices) {
    Texture2D* back = Texture2D::createWithImage(backdrop());
    ASSERT_TRUE(back);
    DrawState opaque{back};
    opaque.opaque = true;
    struct Step {
        Quad quad;
        bool opaque;
    };
    struct Scene {
        const char* name;
        std::vector<Step> steps;
        double hidden;
    };
    const Color4B grey{90, 90, 90, 255};
    Quad uneven = rectQuad(0, 0, 128, 128, grey);
    uneven.tr.u -= 0.0005f;
    const Scene scenes[] = {
        // The cover comes first: nothing lies under it.
        {"cover drawn first", {{rectQuad(0, 0, 64, 64), true}, {rectQuad(0, 0, 128, 128, grey), false}}, 0},
        {"cover drawn last",
         {{rectQuad(0, 0, 128, 128, grey), false}, {rectQuad(0, 0, 64, 64), true}},
         64 * 64},
        // Smaller than a cut is worth.
        {"tiny cover", {{rectQuad(0, 0, 128, 128, grey), false}, {rectQuad(10, 10, 20, 20), true}}, 0},
        // Half-pixel edges: only the whole pixels under the cover go.
        {"cover on half pixels",
         {{rectQuad(0, 0, 128, 128, grey), false}, {rectQuad(0.5f, 0.5f, 63, 63), true}},
         62 * 62},
        // Texture coordinates that do not run evenly across the quad: its two
        // triangles map differently, so pieces would not draw the same.
        {"uneven under the cover", {{uneven, false}, {rectQuad(0, 0, 64, 64), true}}, 0},
        // Everything under: the quad goes altogether.
        {"cover over all",
         {{rectQuad(8, 8, 64, 64, grey), false}, {rectQuad(0, 0, 128, 128), true}},
         64 * 64},
    };
    for (const Scene& s : scenes) {
        gl_.beginFrame();
        for (const Step& step : s.steps)
            gl_.renderer().drawQuad(step.quad, Mat4::identity(), step.opaque ? opaque : DrawState{});
        gl_.renderer().flush();
        EXPECT_NEAR(gl_.renderer().getStats().hiddenPixels, s.hidden, 0.5) << s.name;
        gl_.endFrame();
    }
}

}  // namespace
}  // namespace engine
