// The cut on its own, without GL: which pieces of a quad stay, and the
// texel checks the renderer's sampling rests on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/OcclusionCuller.h"
#include "engine/render/QuadGeometry.h"

namespace engine {
namespace {

using testing::rectQuad;

// World units are the target's pixels.
const PixelGrid kGrid{Rect(0, 0, 128, 128), Size(128, 128), 1};

// Puts the corners in the order the tests index them: 0 bottom left, 1 bottom right, 2 top left, 3
// top right.
std::array<Vertex, 4> corners(const Quad& q) { return {q.bl, q.br, q.tl, q.tr}; }

// Every vertex's texture coordinate is where the backdrop's linear map puts it.
void expectOnBackdropMap(const std::vector<Vertex>& vertices, const char* name) {
    // The backdrop spans 128 units with u growing to the right and v growing downwards, so a cut
    // at y = 32 must have v = 0.75. A piece that kept the whole quad's coordinates would fail
    // here.
    for (const Vertex& v : vertices) {
        EXPECT_NEAR(v.u, v.x / 128, 1e-5f) << name;
        EXPECT_NEAR(v.v, 1 - v.y / 128, 1e-5f) << name;
    }
}

TEST(OcclusionCuller, PiecesTileWhatStaysVisible) {
    struct Case {
        const char* name;
        Quad over;
        bool overFirst = false;  // queued before the backdrop
        bool whole = true;       // else opaque where it shows texels 16 to 48 of a 64 x 64 texture
        // The backdrop's area left after the cut, in pixels.
        double visible;
    };
    const Quad middle = rectQuad(32, 32, 64, 64);
    // Some areas worked out: "past an edge" covers x from 96 to 160, of which 32 columns lie on
    // the backdrop, so 96 * 128 stay. "cut too thin" overlaps it by only 4 columns. "faded" has
    // opaque texels, but its colour's alpha of 200 keeps it from hiding anything.
    const Case cases[] = {
        {"middle", middle, false, true, 128 * 128 - 64 * 64},
        {"past an edge", rectQuad(96, -10, 64, 200), false, true, 96 * 128},
        {"queued before", middle, true, true, 128 * 128},
        {"too small to be worth it", rectQuad(40, 40, 30, 30), false, true, 128 * 128},
        {"cut too thin", rectQuad(124, 0, 40, 64), false, true, 128 * 128},
        // Shrunk to whole pixels: 11 to 50 each way.
        {"between pixels", rectQuad(10.5f, 10.5f, 40.2f, 40.2f), false, true, 128 * 128 - 39 * 39},
        {"opaque texels only", rectQuad(0, 0, 64, 64), false, false, 128 * 128 - 32 * 32},
        {"faded", rectQuad(0, 0, 64, 64, {200, 200, 200, 200}), false, false, 128 * 128},
    };
    const Rect opaqueTexels[] = {Rect(16, 16, 32, 32)};
    for (const Case& c : cases) {
        const auto back = corners(rectQuad(0, 0, 128, 128));
        const auto over = corners(c.over);
        std::vector<Vertex> queue;
        if (c.overFirst) queue.insert(queue.end(), over.begin(), over.end());
        // The backdrop starts at 0 or 4, depending on which quad was queued first; `overAt` below
        // is the other place.
        const auto backAt = static_cast<uint32_t>(queue.size());
        queue.insert(queue.end(), back.begin(), back.end());
        if (!c.overFirst) queue.insert(queue.end(), over.begin(), over.end());
        const uint32_t overAt = c.overFirst ? 0 : 4;

        // Each case has its own culler, so the pieces and hidden pixels read below belong to this
        // case alone.
        OcclusionCuller culler;
        // Covers are added first, then beginCut, then cutBatch. The queue position goes along with
        // the cover, because only what was queued before it may be cut: in "queued before" it is
        // 0, the backdrop is at 4 and stays whole.
        culler.addQuad(queue.data() + overAt, overAt, c.whole,
                       c.whole ? std::span<const Rect>() : std::span<const Rect>(opaqueTexels), Size(64, 64),
                       kGrid);
        culler.beginCut(queue.size());
        const BatchSpan backBatch{backAt, 4, 0, 0, true};
        const BatchSpan cut = culler.cutBatch(backBatch, queue, {}, kGrid);
        // Whole quads, drawn through the renderer's fixed quad indices.
        ASSERT_EQ(cut.vertexCount % 4, 0u) << c.name;
        EXPECT_TRUE(cut.quadsOnly) << c.name;
        EXPECT_EQ(cut.indexCount, 0u) << c.name;
        EXPECT_TRUE(culler.indices().empty()) << c.name;

        const std::vector<Vertex>& pieces = culler.vertices();
        double visible = 0;
        for (uint32_t p = cut.firstVertex; p < cut.firstVertex + cut.vertexCount; p += 4) {
            const Vertex* q = pieces.data() + p;
            EXPECT_TRUE(quad::isUprightRect(q)) << c.name;
            // Width times height from corners 0, 1 and 2, which holds only for the upright
            // rectangles checked above. Pieces that overlapped would push the sum over the
            // expected area.
            visible += (q[1].x - q[0].x) * (q[2].y - q[0].y);
        }
        EXPECT_NEAR(visible, c.visible, 1e-3) << c.name;
        EXPECT_NEAR(culler.hiddenPixels(), 128 * 128 - c.visible, 1e-3) << c.name;
        expectOnBackdropMap(pieces, c.name);
    }
}

TEST(OcclusionCuller, OnlyUprightEvenQuadsAreCutAndTrianglesPassThrough) {
    // Under a full cover: a turned quad, a quad in two colours, and triangles.
    auto turned = corners(rectQuad(10, 10, 60, 60));
    // Raising both right corners slants the quad's top and bottom edges, so it is no longer an
    // upright rectangle.
    turned[1].y += 5;
    turned[3].y += 5;
    auto shaded = corners(rectQuad(10, 10, 60, 60));
    shaded[3].color = Color4B(10, 20, 30, 255);
    const auto cover = corners(rectQuad(0, 0, 128, 128));
    // The queue holds the slanted quad at 0 to 3, the shaded one at 4 to 7, the triangle at 8 to
    // 10 and the cover at 11 to 14. The spans and indices below depend on this layout.
    std::vector<Vertex> queue;
    queue.insert(queue.end(), turned.begin(), turned.end());
    queue.insert(queue.end(), shaded.begin(), shaded.end());
    queue.insert(queue.end(), shaded.begin(), shaded.begin() + 3);  // one triangle
    queue.insert(queue.end(), cover.begin(), cover.end());
    // Quads have no indices of their own; the triangle's count from the queue's start.
    const std::vector<uint16_t> indices = {10, 9, 8};

    OcclusionCuller culler;
    culler.addQuad(queue.data() + 11, 11, true, {}, Size(), kGrid);
    culler.beginCut(queue.size());
    const BatchSpan quads = culler.cutBatch({0, 8, 0, 0, true}, queue, indices, kGrid);
    const BatchSpan triangle = culler.cutBatch({8, 3, 0, 3, false}, queue, indices, kGrid);
    EXPECT_EQ(quads.vertexCount, 8u);
    EXPECT_EQ(quads.indexCount, 0u);
    // The cover is opaque, queued last and spans the whole target, so it is the shapes beneath it
    // that prevent a cut.
    EXPECT_EQ(culler.hiddenPixels(), 0);
    // The eight quad vertices were written out first, so the triangle's follow at 8. The quads
    // added no indices, so its own start at 0.
    EXPECT_EQ(triangle.firstVertex, 8u);
    EXPECT_EQ(triangle.firstIndex, 0u);
    ASSERT_EQ(triangle.indexCount, 3u);
    // Renumbered to where the triangle's vertices lie now.
    const uint16_t* idx = culler.indices().data() + triangle.firstIndex;
    // Nothing before the triangle was cut, so its new place equals the old one and the indices
    // keep their values.
    EXPECT_EQ((std::array<uint16_t, 3>{idx[0], idx[1], idx[2]}), (std::array<uint16_t, 3>{10, 9, 8}));
    EXPECT_FALSE(triangle.quadsOnly);
}

TEST(QuadGeometry, TexelsMapExactlyOnlyOneToOneAtWholePixels) {
    struct Case {
        const char* name;
        Quad quad;
        PixelGrid grid = kGrid;
        bool exact;
    };
    Quad turned = rectQuad(10, 10, 64, 64);
    // Swapping these two corners makes u run up the side and v across. The picture lies on its
    // side, but each texel still fills one pixel.
    std::swap(turned.br.u, turned.tl.u);
    std::swap(turned.br.v, turned.tl.v);
    // One texel's column stretched across 30 pixels.
    Quad slice = rectQuad(10, 10, 30, 64);
    // 0.5 / 64 is the centre of the first texel column, where smooth sampling takes nothing from
    // its neighbour. The 1 / 64 used for `between` is the border of two columns, where it would
    // mix both.
    slice.bl.u = slice.br.u = slice.tl.u = slice.tr.u = 0.5f / 64;
    Quad between = slice;
    between.bl.u = between.br.u = between.tl.u = between.tr.u = 1.0f / 64;
    Quad tilted = rectQuad(10, 10, 64, 64);
    tilted.br.y += 1;
    tilted.tr.y += 1;
    // 128 units shown on 256 pixels, so a 32-unit quad covers 64 pixels, one for each texel. An
    // offset of 5.25 units lands on pixel 10.5 and is no longer exact.
    const PixelGrid doubled{Rect(0, 0, 256, 256), Size(128, 128), 4};
    const Case cases[] = {
        {"one to one", rectQuad(10, 10, 64, 64), kGrid, true},
        {"half a pixel off", rectQuad(10.5f, 10, 64, 64), kGrid, false},
        {"scaled", rectQuad(10, 10, 128, 64), kGrid, false},
        {"stored turned", turned, kGrid, true},
        {"a texel stretched from its centre", slice, kGrid, true},
        {"a texel stretched from its edge", between, kGrid, false},
        {"tilted", tilted, kGrid, false},
        {"design size shown doubled", rectQuad(5, 5, 32, 32), doubled, true},
        {"whole design units, half pixels", rectQuad(5.25f, 5, 32, 32), doubled, false},
    };
    for (const Case& c : cases) {
        const auto q = corners(c.quad);
        EXPECT_EQ(quad::mapsTexelsExactly(q.data(), Size(64, 64), c.grid), c.exact) << c.name;
    }
}

}  // namespace
}  // namespace engine
