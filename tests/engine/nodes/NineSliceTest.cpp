/*
 * Checks how a frame with fixed caps and a stretchable middle is cut into textured quads, by pure
 * arithmetic and without a GL context. Tables give the expected columns and rows of a box; grid
 * crosses them into rectangles and sameQuads compares these with what layOut returns. Box rows are
 * written y down from the top, while quad positions are y up, so grid turns them over. Texels
 * count from the frame's upright top-left corner and become texture coordinates in sameQuads. A
 * frame stored turned is checked by hand, because sameQuads assumes upright storage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nodes/NineSlice.h"

namespace engine {
namespace {

// A 10 x 8 frame stored at (20, 10) of a 64 x 32 texture; its middle is
// columns 3..7 and rows 2..5 (y down), so the caps are 3 | 4 | 3 across and
// 2 | 3 | 3 down.
NineSlice::Source source(bool rotated = false) {
    NineSlice::Source s;
    // The size is the upright one, 10 x 8, even for a rotated frame, which takes up 8 x 10 texels
    // of the texture.
    s.rect = Rect(20, 10, 10, 8);
    s.rotated = rotated;
    s.textureSize = Size(64, 32);
    s.capInsets = Rect(3, 2, 4, 3);
    return s;
}

// One column (x across the box) or row (y down from the box's top), and the
// texels of the upright frame it shows, in the order drawn: left to right,
// top to bottom.
struct Span {
    // texFrom belongs to the edge at `from` and may be greater than texTo: that is how a mirrored
    // piece is written.
    float from, to, texFrom, texTo;
};

struct Expected {
    float x0, x1, yBottom, yTop;
    float uLeft, uRight, vBottom, vTop;  // texels of the upright frame
};

// The pieces the spans make in a box of `height` at `origin`, as texels.
std::vector<Expected> grid(const std::vector<Span>& columns, const std::vector<Span>& rows, float height,
                           Vec2 origin = {}) {
    // Row {2, 17, 2.5, 4.5} in a box 20 high at y 0 becomes yBottom 20 - 17 = 3 and yTop 20 - 2 =
    // 18, with vBottom 4.5 and vTop 2.5.
    std::vector<Expected> out;
    for (const Span& r : rows)
        for (const Span& c : columns)
            out.push_back({origin.x + c.from, origin.x + c.to, origin.y + height - r.to,
                           origin.y + height - r.from, c.texFrom, c.texTo, r.texTo, r.texFrom});
    return out;
}

::testing::AssertionResult sameQuads(const std::vector<Quad>& quads, const std::vector<Expected>& expected,
                                     const NineSlice::Source& s) {
    // With equal counts and each expected piece found, a surplus quad cannot go unnoticed as long
    // as the expected corners differ.
    if (quads.size() != expected.size())
        return ::testing::AssertionFailure() << quads.size() << " quads, expected " << expected.size();
    auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
    for (const Expected& e : expected) {
        // 64 and 32 are the texture size set in source(); a test with another size must change
        // them here too. Adding upright texels straight to the rectangle's origin holds for
        // unrotated frames only.
        const float u0 = (s.rect.origin.x + e.uLeft) / 64, u1 = (s.rect.origin.x + e.uRight) / 64;
        const float vb = (s.rect.origin.y + e.vBottom) / 32, vt = (s.rect.origin.y + e.vTop) / 32;
        bool found = false;
        for (const Quad& q : quads) {
            // The bottom-left corner identifies a piece, so the order in which layOut emits the
            // quads does not matter. Once it matches, the other corners and the texture
            // coordinates must match too.
            if (!near(q.bl.x, e.x0) || !near(q.bl.y, e.yBottom)) continue;
            found = near(q.br.x, e.x1) && near(q.br.y, e.yBottom) && near(q.tl.x, e.x0) &&
                    near(q.tl.y, e.yTop) && near(q.tr.x, e.x1) && near(q.tr.y, e.yTop) && near(q.bl.u, u0) &&
                    near(q.tl.u, u0) && near(q.br.u, u1) && near(q.tr.u, u1) && near(q.bl.v, vb) &&
                    near(q.br.v, vb) && near(q.tl.v, vt) && near(q.tr.v, vt);
            if (!found)
                return ::testing::AssertionFailure()
                       << "the piece at (" << e.x0 << ", " << e.yBottom << ") spans " << q.tr.x << ", "
                       << q.tr.y << " with u " << q.bl.u * 64 << ".." << q.br.u * 64 << " v " << q.bl.v * 32
                       << ".." << q.tl.v * 32;
            break;
        }
        if (!found)
            return ::testing::AssertionFailure() << "no piece at (" << e.x0 << ", " << e.yBottom << ")";
    }
    return ::testing::AssertionSuccess();
}

std::vector<Quad> layOut(const NineSlice::Source& s, const Rect& box, bool flipX = false,
                         bool flipY = false) {
    // layOut writes through a plain pointer and returns how many quads it made, so the room for
    // kMaxQuads must exist before the call; the resize then cuts off the unused rest.
    std::vector<Quad> quads(NineSlice::kMaxQuads);
    quads.resize(NineSlice::layOut(s, box, flipX, flipY, quads.data()));
    return quads;
}

TEST(NineSlice, CornersKeepTheirSizeEdgesAndMiddleStretchFromInsideTheirTexels) {
    struct Case {
        const char* name;
        Rect box;
        Rect capInsets;
        std::vector<Span> columns, rows;
    };
    const Rect insets(3, 2, 4, 3);
    // Across 30 units the caps keep 3 each and the middle gets 3..27. A piece drawn at its texel
    // size samples its full range; one that is stretched or squeezed starts and ends half a texel
    // inside, so texels 3..7 become 3.5..6.5 and filtering does not mix in the neighbours. For a
    // height of 2.5 the caps 2 and 3 are halved to 1 and 1.5, and sample 0.5..1.5 and 5.5..7.5.
    const Case cases[] = {
        {"at its own size: one piece, texel for texel",
         Rect(0, 0, 10, 8),
         insets,
         {{0, 10, 0, 10}},
         {{0, 8, 0, 8}}},
        {"stretched: the middle samples half a texel inside",
         Rect(0, 0, 30, 20),
         insets,
         {{0, 3, 0, 3}, {3, 27, 3.5f, 6.5f}, {27, 30, 7, 10}},
         {{0, 2, 0, 2}, {2, 17, 2.5f, 4.5f}, {17, 20, 5, 8}}},
        {"stretched across only: one row",
         Rect(0, 0, 30, 8),
         insets,
         {{0, 3, 0, 3}, {3, 27, 3.5f, 6.5f}, {27, 30, 7, 10}},
         {{0, 8, 0, 8}}},
        {"in a box away from the origin",
         Rect(5, -2, 30, 20),
         insets,
         {{5, 8, 0, 3}, {8, 32, 3.5f, 6.5f}, {32, 35, 7, 10}},
         {{0, 2, 0, 2}, {2, 17, 2.5f, 4.5f}, {17, 20, 5, 8}}},
        // 3 + 3 texels of caps in 4 units: each shrinks to 2, the middle goes.
        {"narrower than its caps",
         Rect(0, 0, 4, 20),
         insets,
         {{0, 2, 0.5f, 2.5f}, {2, 4, 7.5f, 9.5f}},
         {{0, 2, 0, 2}, {2, 17, 2.5f, 4.5f}, {17, 20, 5, 8}}},
        {"lower than its caps",
         Rect(0, 0, 10, 2.5f),
         insets,
         {{0, 10, 0, 10}},
         {{0, 1, 0.5f, 1.5f}, {1, 2.5f, 5.5f, 7.5f}}},
        {"an empty box", Rect(0, 0, 0, 0), insets, {}, {}},
        {"stretchable all over: one piece",
         Rect(0, 0, 40, 40),
         Rect(0, 0, 10, 8),
         {{0, 40, 0.5f, 9.5f}},
         {{0, 40, 0.5f, 7.5f}}},
        {"a plain picture at its size: one piece, texel for texel",
         Rect(2, 3, 10, 8),
         Rect(0, 0, 10, 8),
         {{2, 12, 0, 10}},
         {{0, 8, 0, 8}}},
    };
    for (const Case& c : cases) {
        NineSlice::Source s = source();
        s.capInsets = c.capInsets;
        // Columns in the table already include the box's x, hence the 0 here, while rows are
        // relative to the box's top and still need its y. For the box at y -2, row 0..2 lands at
        // 16..18.
        std::vector<Expected> expected = grid(c.columns, c.rows, c.box.size.height, {0, c.box.origin.y});
        EXPECT_TRUE(sameQuads(layOut(s, c.box), expected, s)) << c.name;
    }
}

TEST(NineSlice, FlipsMirrorThePiecesInsideTheBox) {
    struct Case {
        const char* name;
        bool flipX, flipY;
        std::vector<Span> columns, rows;  // texels run backwards where mirrored
    };
    // Mirroring swaps the caps as well as the texels. Flipped up, the 3 unit bottom cap comes
    // first with texels 8..5, so the middle moves from 2..17 to 3..18 and the 2 unit cap ends at
    // 20.
    const Case cases[] = {
        {"flipped across",
         true,
         false,
         {{0, 3, 10, 7}, {3, 27, 6.5f, 3.5f}, {27, 30, 3, 0}},
         {{0, 2, 0, 2}, {2, 17, 2.5f, 4.5f}, {17, 20, 5, 8}}},
        {"flipped up",
         false,
         true,
         {{0, 3, 0, 3}, {3, 27, 3.5f, 6.5f}, {27, 30, 7, 10}},
         {{0, 3, 8, 5}, {3, 18, 4.5f, 2.5f}, {18, 20, 2, 0}}},
        {"flipped both ways",
         true,
         true,
         {{0, 3, 10, 7}, {3, 27, 6.5f, 3.5f}, {27, 30, 3, 0}},
         {{0, 3, 8, 5}, {3, 18, 4.5f, 2.5f}, {18, 20, 2, 0}}},
    };
    for (const Case& c : cases) {
        const NineSlice::Source s = source();
        EXPECT_TRUE(
            sameQuads(layOut(s, Rect(0, 0, 30, 20), c.flipX, c.flipY), grid(c.columns, c.rows, 20), s))
            << c.name;
    }
}

TEST(NineSlice, AFrameStoredTurnedTakesItsTexelsFromTheTurnedRectangle) {
    // Upright 10 x 8, stored turned clockwise as 8 x 10 texels from (20, 10):
    // upright (x, y) is stored at (20 + 8 - y, 10 + x).
    const NineSlice::Source s = source(true);
    std::vector<Quad> quads = layOut(s, Rect(0, 0, 30, 20));
    ASSERT_EQ(quads.size(), 9u);
    auto stored = [](const Vertex& v) { return Vec2(v.u * 64, v.v * 32); };
    auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f; };
    int checked = 0;
    for (const Quad& q : quads) {
        // y runs up, so the top-left corner piece touches y 20, the box's height. Its texels (0,
        // 0) and (3, 2) are stored at (20 + 8 - 0, 10 + 0) = (28, 10) and (20 + 8 - 2, 10 + 3) =
        // (26, 13).
        if (q.tl.x == 0 && q.tl.y == 20) {
            ++checked;
            // The top-left corner: upright (0, 0) .. (3, 2).
            EXPECT_TRUE(near(stored(q.tl), {28, 10}));
            EXPECT_TRUE(near(stored(q.br), {26, 13}));
        }
        // The middle starts right of the 3 unit left cap and above the 3 unit bottom cap.
        if (q.bl.x == 3 && q.bl.y == 3) {
            ++checked;
            // The middle: upright (3.5, 2.5) .. (6.5, 4.5).
            EXPECT_TRUE(near(stored(q.tl), {25.5f, 13.5f}));
            EXPECT_TRUE(near(stored(q.br), {23.5f, 16.5f}));
        }
    }
    // Without this count the test would pass even if neither piece was at its place and the loop
    // had compared nothing.
    EXPECT_EQ(checked, 2);
}

}  // namespace
}  // namespace engine
