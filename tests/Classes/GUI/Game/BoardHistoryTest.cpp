/*
 * Paints strokes, stamps and erasures on a plain pixel array and feeds the changed rectangles to a
 * BoardHistory, then checks that undo and redo rebuild the same pictures within a byte budget. A
 * step has a fixed order: the layer is painted first, then the same rectangle is read back and
 * committed. The history gets only the new pixels, so what was there before has to come from its
 * own copy of the layer. Undo and redo return a patch that changes nothing by itself until it is
 * written to the layer, and layer and history match only while each patch is applied in turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Classes/GUI/Game/BoardHistory.h"

namespace {

using Pixels = std::vector<uint32_t>;

// The layer a board would have, kept beside the history to check it against.
struct Layer {
    // Pixels lie row by row, `width` to a row, and start at 0, which stands for unpainted.
    int width, height;
    Pixels pixels;
    Layer(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}

    // Returns the rectangle's pixels packed row by row with no gaps, the order `write` takes them
    // in. Neither method checks bounds, so the rectangle must lie inside the layer.
    Pixels read(const PixelRect& r) const {
        Pixels out;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                out.push_back(pixels[static_cast<size_t>(y) * width + x]);
        return out;
    }
    void write(const PixelRect& r, const Pixels& in) {
        size_t i = 0;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) pixels[static_cast<size_t>(y) * width + x] = in[i++];
    }
    // A band `radius` around the line from a to b in one colour, as a stroke paints.
    PixelRect band(float ax, float ay, float bx, float by, float radius, uint32_t colour) {
        // One unit of slack on each side makes room for the soft rim. A line from x 10 to 50 with
        // radius 4 starts at 5 and is 51 wide, so it ends at 55, just where the rim does. Clipping
        // keeps the loops below inside the pixel array.
        PixelRect r = PixelRect{static_cast<int>(std::min(ax, bx) - radius) - 1,
                                static_cast<int>(std::min(ay, by) - radius) - 1,
                                static_cast<int>(std::fabs(bx - ax) + 2 * radius) + 3,
                                static_cast<int>(std::fabs(by - ay) + 2 * radius) + 3}
                          .clipped({0, 0, width, height});
        const float dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) {
                // `t` is the place on the line nearest to the pixel, held to 0..1 so that the ends
                // come out round. When both ends are the same point the division would be by zero,
                // so `t` stays 0 and a disc is painted.
                float t = length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0f, 1.0f) : 0;
                float ex = x - (ax + t * dx), ey = y - (ay + t * dy);
                float d = std::sqrt(ex * ex + ey * ey);
                if (d <= radius) pixels[static_cast<size_t>(y) * width + x] = colour;
                // The soft rim: a pixel of its own shade.
                else if (d <= radius + 1)
                    pixels[static_cast<size_t>(y) * width + x] = colour / 2 + x;
            }
        return r;
    }
};

// What the board does after a step: tell the history the step's rectangle.
bool commit(BoardHistory& history, const Layer& layer, const PixelRect& r) {
    return history.commit(r, layer.read(r));
}

// What the board does with a patch: put it on the layer.
void apply(Layer& layer, const BoardHistory::Patch& patch) { layer.write(patch.rect, patch.pixels); }

}  // namespace

TEST(BoardHistoryTest, UndoingEveryStepAndRedoingItWalksThroughTheSamePictures) {
    Layer layer(96, 64);
    BoardHistory history(96, 64);
    // A fixed seed makes a failing run repeatable.
    std::mt19937 random(3);
    std::vector<Pixels> states{layer.pixels};
    for (int step = 0; step < 30; ++step) {
        std::uniform_int_distribution<int> x(0, 95), y(0, 63), kind(0, 2);
        PixelRect r;
        switch (kind(random)) {
            case 0:  // a stroke
                r = layer.band(x(random), y(random), x(random), y(random), 6, 0xff0000ffu + step);
                break;
            case 1: {  // a stamp: noise in a box, partly over the edge
                // The corner runs from -10 to 85 across and from -10 to 53 down, so the clipped
                // box is never empty: at the far corner 11 x 11 pixels of the 24 x 24 are left.
                r = PixelRect{x(random) - 10, y(random) - 10, 24, 24}.clipped({0, 0, 96, 64});
                Pixels noise(static_cast<size_t>(r.width) * r.height);
                for (uint32_t& p : noise) p = random();
                layer.write(r, noise);
                break;
            }
            default:  // an erase
                r = layer.band(x(random), y(random), x(random), y(random), 9, 0);
                break;
        }
        // An erase over unpainted pixels changes nothing and is refused. Saving a picture only for
        // accepted steps keeps `states` one longer than the undo count.
        if (commit(history, layer, r)) states.push_back(layer.pixels);
    }
    ASSERT_GE(states.size(), 25u);
    EXPECT_EQ(history.undoCount(), states.size() - 1);
    EXPECT_EQ(history.layer(), layer.pixels);

    // The patch undone at `i` leads from picture `i` to picture `i - 1`. The ASSERT stops the test
    // before an empty patch is dereferenced.
    for (size_t i = states.size() - 1; i > 0; --i) {
        auto patch = history.undo();
        ASSERT_TRUE(patch) << i;
        apply(layer, *patch);
        ASSERT_EQ(layer.pixels, states[i - 1]) << "undo back to picture " << i - 1;
    }
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo());
    for (size_t i = 1; i < states.size(); ++i) {
        auto patch = history.redo();
        ASSERT_TRUE(patch) << i;
        apply(layer, *patch);
        ASSERT_EQ(layer.pixels, states[i]) << "redo on to picture " << i;
    }
    EXPECT_FALSE(history.canRedo());
}

TEST(BoardHistoryTest, ANewStepAfterAnUndoDropsTheStepsThatWereUndone) {
    Layer layer(64, 64);
    BoardHistory history(64, 64);
    // The three lines start at heights 10, 30 and 50 and have colours 7, 8 and 9, so each one
    // changes pixels.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(commit(history, layer, layer.band(10, 10 + 20 * i, 50, 10, 4, 7u + i)));
    apply(layer, *history.undo());
    apply(layer, *history.undo());
    EXPECT_EQ(history.redoCount(), 2u);
    // Measured while one step can be undone and two redone.
    const size_t withRedo = history.bytes();
    ASSERT_TRUE(commit(history, layer, layer.band(5, 60, 60, 60, 3, 99u)));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoCount(), 2u);
    // The new line covers at most 8 rows of 64 pixels at 4 bytes, 2048 bytes in all. Growth has to
    // stay below that, although a step was added.
    EXPECT_LT(history.bytes(), withRedo + 64 * 8 * 4) << "the dropped steps' bytes are given back";
}

TEST(BoardHistoryTest, AStepThatChangesNothingIsNoStep) {
    Layer layer(32, 32);
    BoardHistory history(32, 32);
    EXPECT_FALSE(commit(history, layer, {4, 4, 10, 10}));  // erasing where nothing is
    EXPECT_FALSE(history.commit({}, {}));
    // The 400 pixels do fill 20 x 20, so only the edge can be the reason to refuse: 20 + 20 is
    // past 32.
    EXPECT_FALSE(history.commit({20, 20, 20, 20}, Pixels(400, 1))) << "a rectangle over the edge";
    EXPECT_FALSE(history.commit({0, 0, 4, 4}, Pixels(3, 1))) << "pixels that do not fill the rectangle";
    EXPECT_FALSE(history.canUndo());
}

TEST(BoardHistoryTest, BigStepsStayWithinTheBudgetAndTheOldestGoFirst) {
    // 256 x 256 noise steps of 256 KiB each under a 1 MiB budget that also holds the copy.
    Layer layer(256, 256);
    // The copy takes 256 KiB of the 1 MiB, which leaves 768 KiB, room for at most three steps at
    // full size. That is the upper bound checked below.
    BoardHistory history(256, 256, size_t{1} << 20);
    std::mt19937 random(11);
    std::vector<Pixels> states{layer.pixels};
    const PixelRect all{0, 0, 256, 256};
    for (int step = 0; step < 8; ++step) {
        Pixels noise(256 * 256);
        // Setting the lowest bit keeps a noise pixel from being 0, so the first step changes the
        // whole empty layer.
        for (uint32_t& p : noise) p = random() | 1;
        layer.write(all, noise);
        ASSERT_TRUE(commit(history, layer, all));
        states.push_back(layer.pixels);
        EXPECT_LT(history.bytes(), history.budget()) << step;
    }
    const size_t kept = history.undoCount();
    EXPECT_GE(kept, 1u);
    EXPECT_LE(kept, 3u);
    for (size_t i = 0; i < kept; ++i) {
        apply(layer, *history.undo());
        // `states` holds 9 pictures, the current one at index 8, so the first undo must give index
        // 7.
        EXPECT_EQ(layer.pixels, states[states.size() - 2 - i]);
        EXPECT_LT(history.bytes(), history.budget());
    }
    EXPECT_FALSE(history.canUndo()) << "the oldest pictures are gone";
}

TEST(BoardHistoryTest, StrokesCostWhatTheyChangeSoManyFitOnAFullScreenLayer) {
    // Long strokes corner to corner: each one's rectangle is most of the layer.
    Layer layer(640, 1136);
    BoardHistory history(640, 1136);
    for (int i = 0; i < 40; ++i) {
        // The start moves right by 15 a stroke while the end mirrors it: stroke 20 runs from 300
        // to 340, stroke 39 from 585 to 55.
        float x0 = static_cast<float>(i * 15 % 640), x1 = 640 - x0;
        ASSERT_TRUE(commit(history, layer, layer.band(x0, 20, x1, 1116, 18, 0xff3050e0u + i)));
    }
    EXPECT_EQ(history.undoCount(), 40u) << "at least 20 steps back, and none dropped";
    EXPECT_LT(history.bytes(), history.budget());
    // Without the layer's copy of 2,908,160 bytes, 40 strokes may take 4 MiB, about 100 KiB each.
    // The first stroke's rectangle alone is 640 x 1135 pixels, or 2.9 million bytes.
    EXPECT_LT(history.bytes() - 640 * 1136 * 4, size_t{4} << 20)
        << "the steps take far less than their rectangles";
}

TEST(BoardHistoryTest, ALayerWhoseCopyDoesNotFitKeepsNoHistory) {
    // The copy would need 64 x 64 x 4 = 16384 bytes against a budget of 1000, so even a one-pixel
    // change is refused.
    BoardHistory history(64, 64, 1000);
    EXPECT_FALSE(history.commit({0, 0, 1, 1}, Pixels(1, 5)));
    EXPECT_FALSE(history.canUndo());
}
