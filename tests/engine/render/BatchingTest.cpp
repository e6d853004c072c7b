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

// The defaults let a table row name only what differs: {'a'} is one quad with texture a,
// premultiplied blending and the default program.
struct Draw {
    char texture;  // 'a', 'b' or '-' for none
    BlendFunc blend = BlendFunc::kAlphaPremultiplied;
    int programState = 0;  // 0: default program, 1 or 2: one of two states
    int count = 1;
};

// `drawCalls` is the count expected for the whole frame.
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
    // Index 0 is null and selects the default program. The other two share one program, so a split
    // between them comes from the state object and not from the shader.
    ProgramState* states[] = {nullptr, ProgramState::create(program), ProgramState::create(program)};

    // The second argument is true only for cases that lower the limit below 65536.
    gl.renderer().setBatchLimit(GetParam().batchLimit, GetParam().batchLimit < 65536);
    gl.beginFrame();
    uint32_t quads = 0;
    for (const Draw& d : GetParam().draws) {
        DrawState state;
        state.texture = d.texture == 'a' ? a : d.texture == 'b' ? b : nullptr;
        state.blend = d.blend;
        state.programState = states[d.programState];
        // The quads of one draw are identical and overlap; batching is judged by state and vertex
        // count here, not by position.
        std::vector<Quad> batch(static_cast<size_t>(d.count), rectQuad(1, 1, 4, 4));
        gl.renderer().drawQuads(batch.data(), batch.size(), Mat4::identity(), state);
        quads += static_cast<uint32_t>(d.count);
    }
    gl.endFrame();
    EXPECT_EQ(gl.renderer().getStats().drawCalls, GetParam().drawCalls);
    // Four vertices for each quad, so merging must not drop any: the first case draws 1 + 1 + 20 =
    // 22 quads and expects 88.
    EXPECT_EQ(gl.renderer().getStats().vertices, quads * 4);
}

// In the full batch 16384 quads use 16384 * 4 = 65536 vertices, so one more quad needs a second
// call although its state is equal. With a limit of 8192 vertices a call holds 2048 quads, and
// 5000 are cut into 2048, 2048 and 904, three calls.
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

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, BatchingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

// Quads are drawn through one fixed index list, triangles through their own
// indices; a quad run may follow triangles that end between quads, join a
// triangle batch of the same state, or be joined by one. Every shape must
// still land in its own cell: a shape off by a vertex shows the wrong colour
// or none.
TEST(BatchingQuadIndices, MixedRunsOfQuadsAndTrianglesLandWhereDrawn) {
    struct Shape {
        char kind;  // 'q': quads (one a cell), 't': a triangle fan of `vertices`
        int count;  // quads, or the fan's vertices (3: one triangle, the cell's lower left half)
        bool additive = false;
        bool opaque = false;
    };
    struct Case {
        const char* name;
        std::vector<Shape> shapes;
        uint32_t drawCalls;
    };
    const Case cases[] = {
        {"quads after a triangle, same state", {{'t', 3}, {'q', 2}}, 1},
        {"quads after a triangle, other state", {{'t', 3}, {'q', 2, true}}, 2},
        {"quads after five vertices, other state", {{'t', 5}, {'q', 3, true}, {'q', 1}}, 3},
        {"a triangle after quads, same state", {{'q', 3}, {'t', 3}, {'q', 1}}, 1},
        {"alternating", {{'q', 1}, {'t', 6, true}, {'q', 2}, {'t', 3, true}, {'q', 1}}, 5},
        {"one quad after six vertices", {{'t', 6}, {'q', 1, true}}, 2},
    };
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    constexpr int kCell = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gl.beginFrame(Color4F(0, 0, 0, 1));
        struct Probe {
            int x, y;
            Color4B color;
        };
        std::vector<Probe> probes;
        int cell = 0;
        for (const Shape& shape : c.shapes) {
            DrawState state;
            state.blend = shape.additive ? BlendFunc::kAdditive : BlendFunc::kAlphaPremultiplied;
            state.opaque = shape.opaque;
            auto cellColor = [](int n) {
                return Color4B(static_cast<uint8_t>(40 + n * 20), static_cast<uint8_t>(200 - n * 10), 90,
                               255);
            };
            auto origin = [&](int n) {
                return Vec2(static_cast<float>(n % 8 * kCell), static_cast<float>(n / 8 * kCell));
            };
            if (shape.kind == 'q') {
                std::vector<Quad> quads;
                for (int i = 0; i < shape.count; ++i, ++cell) {
                    const Vec2 o = origin(cell);
                    quads.push_back(rectQuad(o.x, o.y, kCell, kCell, cellColor(cell)));
                    probes.push_back({static_cast<int>(o.x) + 4, static_cast<int>(o.y) + 4, cellColor(cell)});
                }
                gl.renderer().drawQuads(quads.data(), quads.size(), Mat4::identity(), state);
            } else {
                const Vec2 o = origin(cell);
                const Quad q = rectQuad(o.x, o.y, kCell, kCell, cellColor(cell));
                // The square's corners, then vertices no index names.
                std::vector<Vertex> fan = {q.bl, q.br, q.tl, q.tr};
                fan.resize(static_cast<size_t>(shape.count), Vertex{});
                const uint16_t square[] = {0, 1, 2, 1, 3, 2};
                gl.renderer().drawTriangles(fan.data(), fan.size(), square, shape.count == 3 ? 3 : 6,
                                            Mat4::identity(), state);
                probes.push_back({static_cast<int>(o.x) + 2, static_cast<int>(o.y) + 2, cellColor(cell)});
                ++cell;
            }
        }
        gl.endFrame();
        EXPECT_EQ(gl.renderer().getStats().drawCalls, c.drawCalls);
        for (const Probe& p : probes) {
            SCOPED_TRACE(::testing::Message() << "pixel " << p.x << "," << p.y);
            EXPECT_COLOR_NEAR(gl.pixel(p.x, p.y), p.color);
        }
        // Nothing beyond the cells drawn.
        EXPECT_COLOR_NEAR(gl.pixel(cell % 8 * kCell + 4, cell / 8 * kCell + 4), Color4B(0, 0, 0, 255));
    }
}

// An opaque backdrop cut around a later opaque quad, with a triangle queued
// between them: in the rebuilt queue the backdrop's pieces and the triangle
// come before the later quad, which must still start on a whole quad.
TEST(BatchingQuadIndices, CutQueueWithTrianglesDrawsEveryPiece) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    gl.beginFrame(Color4F(0, 0, 0, 1));
    DrawState opaque;
    opaque.opaque = true;
    const Color4B back(200, 40, 40, 255), front(40, 200, 40, 255), tri(40, 40, 200, 255);
    gl.renderer().drawQuad(rectQuad(0, 0, 64, 64, back), Mat4::identity(), opaque);
    const Quad t = rectQuad(0, 48, 16, 16, tri);
    const Vertex fan[] = {t.bl, t.br, t.tl};
    const uint16_t one[] = {0, 1, 2};
    gl.renderer().drawTriangles(fan, 3, one, 3, Mat4::identity(), DrawState{});
    gl.renderer().drawQuad(rectQuad(16, 8, 40, 36, front), Mat4::identity(), opaque);
    gl.endFrame();
    EXPECT_GT(gl.renderer().getStats().hiddenPixels, 0);
    struct Probe {
        int x, y;
        Color4B color;
    };
    const Probe probes[] = {{4, 4, back},  {60, 60, back}, {8, 30, back}, {60, 30, back},
                            {30, 4, back}, {30, 50, back}, {2, 50, tri},  {30, 30, front}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(::testing::Message() << "pixel " << p.x << "," << p.y);
        EXPECT_COLOR_NEAR(gl.pixel(p.x, p.y), p.color);
    }
}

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
