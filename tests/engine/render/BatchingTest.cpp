// Consecutive draws with equal state share a draw call; a change splits.
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "support/AllocationCounter.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

using testing::GLTestContext;
using testing::rectQuad;

struct Draw {
    char texture;  // 'a', 'b' or '-' for none
    BlendFunc blend = BlendFunc::kAlphaPremultiplied;
    int programState = 0;  // 0: default program, 1 or 2: one of two states
    int count = 1;
};

struct BatchCase {
    const char* name;
    std::vector<Draw> draws;
    uint32_t drawCalls;
    size_t batchLimit = 65536;  // vertices
};

class BatchingTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchingTest, CountsDrawCalls) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    Texture2D* a = Texture2D::createWithImage(testing::solidImage(2, 2, Color4B::WHITE));
    Texture2D* b = Texture2D::createWithImage(testing::solidImage(2, 2, Color4B::BLACK));
    ShaderProgram* program = ShaderCache::getInstance()->get(DefaultProgram::TextureColor);
    ProgramState* states[] = {nullptr, ProgramState::create(program), ProgramState::create(program)};

    gl.renderer().setBatchLimit(GetParam().batchLimit, GetParam().batchLimit < 65536);
    gl.beginFrame();
    uint32_t quads = 0;
    for (const Draw& d : GetParam().draws) {
        DrawState state;
        state.texture = d.texture == 'a' ? a : d.texture == 'b' ? b : nullptr;
        state.blend = d.blend;
        state.programState = states[d.programState];
        std::vector<Quad> batch(static_cast<size_t>(d.count), rectQuad(1, 1, 4, 4));
        gl.renderer().drawQuads(batch.data(), batch.size(), Mat4::identity(), state);
        quads += static_cast<uint32_t>(d.count);
    }
    gl.endFrame();
    EXPECT_EQ(gl.renderer().getStats().drawCalls, GetParam().drawCalls);
    EXPECT_EQ(gl.renderer().getStats().vertices, quads * 4);
}

const BatchCase kCases[] = {
    {"SameTextureMerges", {{'a'}, {'a'}, {'a', BlendFunc::kAlphaPremultiplied, 0, 20}}, 1},
    {"TextureChangeSplits", {{'a'}, {'b'}, {'a'}}, 3},
    {"BlendChangeSplits", {{'a'}, {'a', BlendFunc::kAdditive}, {'a', BlendFunc::kAdditive}}, 2},
    {"ColourOnlyDrawsMerge", {{'-'}, {'-', BlendFunc::kAlphaPremultiplied, 0, 5}}, 1},
    {"TexturedAfterColourSplits", {{'-'}, {'a'}}, 2},
    {"SameProgramStateMerges",
     {{'a', BlendFunc::kAlphaPremultiplied, 1}, {'a', BlendFunc::kAlphaPremultiplied, 1}},
     1},
    {"OtherProgramStateSplits",
     {{'a', BlendFunc::kAlphaPremultiplied, 1}, {'a', BlendFunc::kAlphaPremultiplied, 2}},
     2},
    // 16-bit indices: one draw call holds 16384 quads at most.
    {"FullBatchSplits", {{'a', BlendFunc::kAlphaPremultiplied, 0, 16384}, {'a'}}, 2},
    // A smaller limit (as on a software rasterizer) cuts long runs into pieces.
    {"LimitCutsLongRuns", {{'a', BlendFunc::kAlphaPremultiplied, 0, 5000}}, 3, 8192},
    {"NothingDrawnNoCalls", {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, BatchingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

TEST(BatchingIdleFrame, RepeatingAFrameAllocatesNothing) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    Texture2D* a = Texture2D::createWithImage(testing::solidImage(2, 2, Color4B::WHITE));
    Texture2D* b = Texture2D::createWithImage(testing::solidImage(2, 2, Color4B::BLACK));
    std::vector<Quad> quads(3000, rectQuad(2, 2, 4, 4));
    std::vector<Vertex> fan(3, Vertex{});
    const uint16_t tri[] = {0, 1, 2};
    auto frame = [&] {
        gl.beginFrame();
        // A backdrop partly covered by a later opaque draw, which cuts it.
        DrawState solid;
        solid.texture = b;
        solid.opaque = true;
        gl.renderer().drawQuad(rectQuad(0, 0, 64, 64), Mat4::identity(), solid);
        gl.renderer().drawQuad(rectQuad(8, 8, 40, 40), Mat4::identity(), solid);
        DrawState state;
        state.texture = a;
        gl.renderer().drawQuads(quads.data(), quads.size(), Mat4::identity(), state);
        state.texture = b;
        gl.renderer().drawQuads(quads.data(), 10, Mat4::translation(3, 3), state);
        gl.renderer().drawTriangles(fan.data(), fan.size(), tri, 3, Mat4::identity(), DrawState{});
        // A clipping level with an alpha threshold, as clipping nodes open.
        gl.renderer().beginStencilMask(true, 0.5f);
        gl.renderer().drawQuads(quads.data(), 1, Mat4::identity(), state);
        gl.renderer().beginStencilContent();
        gl.renderer().drawQuads(quads.data(), 1, Mat4::identity(), state);
        gl.renderer().endStencil();
        gl.renderer().pushMatrix();
        gl.renderer().popMatrix();
        gl.endFrame();
    };
    frame();
    frame();
    long allocations = 0;
    {
        testing::AllocationScope scope;
        frame();
        allocations = scope.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(gl.renderer().getStats().quads, 3014u);
    EXPECT_GT(gl.renderer().getStats().hiddenPixels, 0);
}

}  // namespace
}  // namespace engine
