/*
 * Paints on a board with strokes, stamps and erases and checks the result pixel by pixel. Each
 * paint check can look at two places: the board's own render texture, and a headless GL frame
 * where the board is drawn over opaque grey. The fixture puts plain white tools of known width and
 * a two-coloured stamp into the sprite frame cache, and the tests fetch them by name. The expected
 * pixels follow from the tool's width, so the probes sit a few pixels inside or outside a computed
 * edge. The last two tests compare whole layers byte for byte to check the history.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ContentTestEnv.h"
#include "Classes/GUI/Game/GraphicsBoard.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "support/Fixtures.h"
#include "support/GLTestContext.h"
#include "support/LogCapture.h"

using engine::Color4B;
using engine::Rect;
using engine::Sprite;
using engine::Vec2;

namespace {

// An untouched layer pixel reads as this, with alpha 0. On the screen the same spot must show
// kBackground instead, which is why that one is opaque.
const Color4B kClear(0, 0, 0, 0);
const Color4B kBackground(90, 90, 90, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

// A point in board coordinates with y upwards. The board lies unscaled at the frame's origin, so
// one point addresses both the layer's pixel and the screen's.
struct Probe {
    Vec2 at;
    bool painted;
};

}  // namespace

class GraphicsBoardTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // A skip in the base SetUp only returns from the base, so it has to be asked for here
        // before any GL work starts.
        if (IsSkipped()) return;
        ASSERT_TRUE(gl_.ok()) << "no headless GL context";
        // The width is what matters in these two tools: three tenths of it is the stroke's radius,
        // so 100 gives 30 and the 50 wide eraser gives 15.
        addFrame("test_brush_100.png", engine::testing::solidImage(100, 4, Color4B::WHITE));
        addFrame("test_eraser_50.png", engine::testing::solidImage(50, 4, Color4B::WHITE));
        // Red above blue, so a stamp that lands upside down shows.
        std::vector<uint8_t> rgba(40 * 40 * 4);
        for (int row = 0; row < 40; ++row)
            for (int x = 0; x < 40; ++x) {
                uint8_t* p = &rgba[(row * 40 + x) * 4];
                // The vector starts zeroed, so setting one channel and alpha is enough: rows 0 to
                // 19 become opaque red and rows 20 to 39 opaque blue.
                p[row < 20 ? 0 : 2] = 255;
                p[3] = 255;
            }
        engine::Image stamp;
        ASSERT_TRUE(stamp.initWithRawData(rgba.data(), 40, 40, true));
        addFrame("test_stamp.png", stamp);
    }
    void TearDown() override {
        // The cached frames hold GL textures, so they are dropped while the context still exists;
        // gl_ is a member and outlives TearDown.
        engine::SpriteFrameCache::destroyInstance();
        ContentTest::TearDown();
    }

    static void addFrame(const std::string& name, const engine::Image& image) {
        auto* texture = engine::Texture2D::createWithImage(image);
        ASSERT_NE(texture, nullptr);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture), name);
    }
    static Sprite* tool(const std::string& name) { return Sprite::createWithSpriteFrameName(name); }

    // A board over the whole test frame, at the origin as the draw form has it.
    GraphicsBoard* makeBoard(const Color4B& color = Color4B(115, 106, 236, 180)) {
        GraphicsBoard* board = GraphicsBoard::Create(Rect(0, 0, 640, 960), "test_brush_100.png", color);
        EXPECT_NE(board, nullptr);
        // EXPECT_NE does not stop the helper, so a null board has to be stepped over here; it is
        // returned as null and ends the test at the caller's own ASSERT_NE.
        if (board) board->setAnchorPoint(Vec2(0, 0));
        return board;
    }
    // The layer's pixel under the board's pixel (x, y): the layer is stored
    // upside down, so its rows read top first run the board's way up.
    static Color4B layerAt(GraphicsBoard* board, int x, int y) {
        engine::Image image = board->render_texture()->newImage();
        // Four bytes a pixel, row after row: in a layer 640 wide, (320, 480) starts at byte (480 *
        // 640 + 320) * 4 = 1230080. Each call copies the whole texture back, so this suits a
        // handful of probes, not a scan.
        const uint8_t* p = &image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // The board drawn over an opaque background, as the child sees it.
    void show(engine::Node* node) {
        gl_.beginFrame(engine::Color4F(kBackground));
        // The node is visited directly, without a scene, and the dirty flag makes it work out its
        // transform from the matrix given. The flush has to come before gl_.pixel reads the frame.
        node->visit(gl_.renderer(), gl_.renderer().getMatrix(), engine::Node::kFlagTransformDirty);
        gl_.renderer().flush();
    }
    // Draws once, then checks each probe in the layer and on the screen. A failure in the layer
    // points to the stroke itself; one on the screen alone points to how the board is drawn.
    void expectProbes(GraphicsBoard* board, const std::vector<Probe>& probes, const Color4B& paint) {
        show(board);
        for (const Probe& probe : probes) {
            SCOPED_TRACE(::testing::Message() << "at " << probe.at.x << "," << probe.at.y);
            int x = static_cast<int>(probe.at.x), y = static_cast<int>(probe.at.y);
            EXPECT_COLOR_NEAR(layerAt(board, x, y), probe.painted ? paint : kClear);
            EXPECT_COLOR_NEAR(gl_.pixel(x, y), probe.painted ? paint : kBackground);
        }
    }

    // Built with the fixture, so the context is there before SetUp creates its first texture. Its
    // size equals makeBoard's rectangle.
    engine::testing::GLTestContext gl_{640, 960};
};

TEST_F(GraphicsBoardTest, TheRectangleGivesTheSizeNotThePlaceAndEverythingStartsTransparent) {
    GraphicsBoard* board =
        GraphicsBoard::Create(Rect(37, 55, 640, 1136), "test_brush_100.png", Color4B::WHITE);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->native_sprite()->getContentSize(), engine::Size(640, 1136));
    EXPECT_EQ(board->render_texture()->getPixelsWide(), 640);
    EXPECT_EQ(board->render_texture()->getPixelsHigh(), 1136);
    EXPECT_EQ(board->native_sprite()->getParent(), board);
    EXPECT_FALSE(board->is_eraser());
    engine::Image layer = board->render_texture()->newImage();
    // ASSERT rather than EXPECT, so the first non-zero byte ends the test instead of reporting up
    // to 640 * 1136 * 4 failures.
    for (uint8_t byte : layer.getData()) ASSERT_EQ(byte, 0);

    // The base itself is see-through: drawn plainly it hides nothing under it.
    board->setAnchorPoint(Vec2(0, 0));
    board->native_sprite()->setProgramState(nullptr);
    show(board);
    // This board is 1136 high but the frame only 960, so the probes stay below row 960.
    for (int y : {10, 480, 950}) EXPECT_COLOR_NEAR(gl_.pixel(320, y), kBackground);
}

TEST_F(GraphicsBoardTest, ASegmentIsAnOpaqueBandOfThreeTenthsOfTheBrushWidthWithRoundEnds) {
    GraphicsBoard* board = makeBoard(Color4B(232, 111, 237, 180));  // opacity is not the stroke's
    ASSERT_NE(board, nullptr);
    // The radius is 30, so the band covers y 370 to 430: 428 and 371 are painted, 433 and 366 are
    // not. At the right end (420, 420) is 28.3 from the end point and inside, while (423, 423) is
    // 32.5 away and outside.
    board->BrushMoveByDrawnode(Vec2(200, 400), Vec2(400, 400));
    expectProbes(board,
                 {{{300, 400}, true},
                  {{300, 428}, true},
                  {{300, 371}, true},
                  {{173, 400}, true},  // the round end reaches 30 past the point
                  {{420, 420}, true},
                  {{300, 433}, false},
                  {{300, 366}, false},
                  {{166, 400}, false},
                  {{423, 423}, false},  // beyond the half disc, inside the square end it is not
                  {{300, 600}, false}},
                 Color4B(232, 111, 237, 255));
}

TEST_F(GraphicsBoardTest, ASegmentOfNoLengthIsADisc) {
    GraphicsBoard* board = makeBoard(Color4B(104, 241, 116, 255));
    ASSERT_NE(board, nullptr);
    // Start and end coincide, so the segment has no direction to build a band from, and the round
    // ends alone must make the disc of radius 30. The diagonal probes at 28.3 and 32.5 tell it
    // from a square.
    board->BrushMoveByDrawnode(Vec2(100, 100), Vec2(100, 100));
    expectProbes(board,
                 {{{100, 100}, true},
                  {{128, 100}, true},
                  {{100, 72}, true},
                  {{120, 120}, true},
                  {{133, 100}, false},
                  {{123, 123}, false}},
                 Color4B(104, 241, 116, 255));
}

TEST_F(GraphicsBoardTest, TheEraserClearsAlongItsPathWithItsOwnWidthAndLeavesTheRest) {
    const Color4B paint(236, 116, 108, 255);
    GraphicsBoard* board = makeBoard(paint);
    ASSERT_NE(board, nullptr);
    board->BrushMoveByDrawnode(Vec2(200, 400), Vec2(400, 400));
    // With false the paint already on the layer stays; true would fill it black first.
    board->SetEraser(tool("test_eraser_50.png"), false);
    // Radius 15 around x = 300 clears 285 to 315, so 312 and 288 are erased while 319 and 280 keep
    // their paint.
    board->BrushMoveByDrawnode(Vec2(300, 300), Vec2(300, 500));  // across the band: radius 15
    expectProbes(board,
                 {{{300, 400}, false},
                  {{312, 420}, false},
                  {{288, 385}, false},
                  {{300, 320}, false},  // erasing where nothing was painted leaves it clear
                  {{319, 400}, true},
                  {{280, 400}, true},
                  {{220, 410}, true}},
                 paint);

    // Back to a brush: the same tool (still 50 wide) paints again.
    board->SetBrush(nullptr, paint);
    board->BrushMoveByDrawnode(Vec2(300, 400), Vec2(300, 400));
    // The point (312, 420) is 23.3 from the new disc's centre. It stays erased with radius 15 but
    // would be painted with the first brush's 30, which shows that the eraser's width was kept.
    expectProbes(board, {{{300, 400}, true}, {{300, 412}, true}, {{312, 420}, false}}, paint);
}

TEST_F(GraphicsBoardTest, AStampIsTheToolsPictureUprightAtThePointWhateverTheToolsColour) {
    GraphicsBoard* board = makeBoard();
    ASSERT_NE(board, nullptr);
    board->SetBrush(tool("test_stamp.png"), Color4B(10, 20, 30, 90));
    // The 40 by 40 picture is centred on the point and covers x 480 to 520 and y 180 to 220, with
    // red above y = 200 and blue below. The last two cases lie 4 and 5 pixels outside it.
    board->BrushPicture(Vec2(500, 200));
    show(board);
    struct Case {
        Vec2 at;
        Color4B layer, screen;
    } cases[] = {{{500, 212}, kRed, kRed},          {{485, 217}, kRed, kRed},
                 {{500, 188}, kBlue, kBlue},        {{515, 183}, kBlue, kBlue},
                 {{500, 224}, kClear, kBackground}, {{525, 200}, kClear, kBackground}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.at.x << "," << c.at.y);
        int x = static_cast<int>(c.at.x), y = static_cast<int>(c.at.y);
        EXPECT_COLOR_NEAR(layerAt(board, x, y), c.layer);
        EXPECT_COLOR_NEAR(gl_.pixel(x, y), c.screen);
    }
}

TEST_F(GraphicsBoardTest, AStampOverTheEdgeIsCutByTheLayer) {
    GraphicsBoard* board = makeBoard();
    ASSERT_NE(board, nullptr);
    board->SetBrush(tool("test_stamp.png"), Color4B::WHITE);
    // The stamp would span x -15 to 25 and y 935 to 975. What remains keeps its place, with the
    // colours still meeting at y = 955, and nothing spills over to x = 40.
    board->BrushPicture(Vec2(5, 955));
    show(board);
    EXPECT_COLOR_NEAR(gl_.pixel(10, 950), kBlue);
    EXPECT_COLOR_NEAR(gl_.pixel(10, 958), kRed);
    EXPECT_COLOR_NEAR(gl_.pixel(40, 950), kBackground);
}

TEST_F(GraphicsBoardTest, TheEraserCanFillTheLayerBlackFirst) {
    GraphicsBoard* board = makeBoard();
    ASSERT_NE(board, nullptr);
    // A null tool keeps the current brush, so the stroke that follows erases with radius 30.
    board->SetEraser(nullptr, true);
    board->BrushMoveByDrawnode(Vec2(100, 100), Vec2(100, 100));  // the brush, now erasing
    // The stroke does not reach this pixel, so its black comes from the fill alone.
    EXPECT_COLOR_NEAR(layerAt(board, 320, 480), Color4B(0, 0, 0, 255));
    EXPECT_COLOR_NEAR(layerAt(board, 100, 100), kClear);
}

TEST_F(GraphicsBoardTest, ABoardWhoseShaderFallsBackIsNotMade) {
    // The engine hands out its default program for a shader that does not
    // build; a board drawn with it would show its base and none of the paint.
    engine::FileUtils::getInstance()->addSearchPath(
        engine::testing::fixturesNextTo(__FILE__) + "BrokenShaders", true);
    // The capture must exist before Create runs, or the message would be logged unseen.
    engine::testing::LogCapture log;
    EXPECT_EQ(GraphicsBoard::Create(Rect(0, 0, 640, 960), "test_brush_100.png", Color4B::WHITE), nullptr);
    EXPECT_TRUE(log.has({"GraphicsBoard", "GraphicsBoard_Color.fsh", "did not build"})) << log.all();
}

TEST_F(GraphicsBoardTest, UndoTakesEachStepBackExactlyAndRedoBringsItBack) {
    GraphicsBoard* board = makeBoard(Color4B(255, 88, 138, 255));
    ASSERT_NE(board, nullptr);
    auto layer = [board] { return board->render_texture()->newImage().getData(); };
    const std::vector<uint8_t> empty = layer();
    // Three strokes (the first of two segments), a stamp and an erase.
    board->BeginHistoryStep();
    board->BrushMoveByDrawnode(Vec2(100, 100), Vec2(300, 150));
    board->BrushMoveByDrawnode(Vec2(300, 150), Vec2(500, 120));
    board->EndHistoryStep();
    board->BrushMoveByDrawnode(Vec2(50, 900), Vec2(600, 60));  // corner to corner
    board->SetBrush(nullptr, Color4B(104, 186, 240, 255));
    board->BrushMoveByDrawnode(Vec2(320, 500), Vec2(320, 500));
    board->SetBrush(tool("test_stamp.png"), Color4B::WHITE);
    board->BrushPicture(Vec2(310, 480));
    board->SetEraser(tool("test_eraser_50.png"), false);
    board->BrushMoveByDrawnode(Vec2(200, 50), Vec2(420, 600));
    // The two segments between BeginHistoryStep and EndHistoryStep count as one step. The
    // diagonal, the disc, the stamp and the erase were drawn outside such a pair and are one step
    // each.
    ASSERT_EQ(board->history()->undoCount(), 5u);

    std::vector<std::vector<uint8_t>> pictures;
    for (int i = 0; i < 5; ++i) {
        // Taken before the undo, so pictures[0] holds all five steps and pictures[4] only the
        // first stroke. The redo loop therefore counts down from 4 to 0.
        pictures.push_back(layer());
        ASSERT_TRUE(board->Undo()) << i;
        EXPECT_NE(layer(), pictures.back()) << "undo " << i << " changed the layer";
    }
    EXPECT_TRUE(layer() == empty) << "five undos leave the layer as it started";
    EXPECT_FALSE(board->CanUndo());
    // With nothing left, Undo reports false instead of failing.
    EXPECT_FALSE(board->Undo());
    for (int i = 4; i >= 0; --i) {
        ASSERT_TRUE(board->Redo()) << i;
        EXPECT_TRUE(layer() == pictures[static_cast<size_t>(i)]) << "redo to picture " << i;
    }
    EXPECT_FALSE(board->CanRedo());
    // What the child sees follows: the erased band shows the background again after a redo.
    show(board);
    EXPECT_COLOR_NEAR(gl_.pixel(310, 325), kBackground);

    // An undo and a new stroke: the undone erase cannot come back.
    ASSERT_TRUE(board->Undo());
    EXPECT_TRUE(board->CanRedo());
    board->SetBrush(tool("test_brush_100.png"), Color4B(242, 255, 83, 255));
    board->BrushMoveByDrawnode(Vec2(600, 900), Vec2(600, 900));
    EXPECT_FALSE(board->CanRedo());
    EXPECT_FALSE(board->Redo());
    // Four steps were left after the undo and the new stroke is the fifth; the undone erase is not
    // counted.
    EXPECT_EQ(board->history()->undoCount(), 5u);
    EXPECT_COLOR_NEAR(layerAt(board, 600, 900), Color4B(242, 255, 83, 255));
}

TEST_F(GraphicsBoardTest, AnUndoDuringAStrokeTakesBackWhatItDrewAndTheRestIsOneNewStep) {
    GraphicsBoard* board = makeBoard(Color4B(115, 106, 236, 255));
    ASSERT_NE(board, nullptr);
    board->BeginHistoryStep();
    board->BrushMoveByDrawnode(Vec2(100, 100), Vec2(200, 100));
    ASSERT_TRUE(board->Undo());  // a second finger on the undo button
    EXPECT_COLOR_NEAR(layerAt(board, 150, 100), kClear);
    board->BrushMoveByDrawnode(Vec2(200, 100), Vec2(300, 100));
    board->BrushMoveByDrawnode(Vec2(300, 100), Vec2(400, 100));
    // The undo did not close the step opened before the first segment, so the two later segments
    // were still collected into it and end here as one.
    board->EndHistoryStep();
    EXPECT_EQ(board->history()->undoCount(), 1u) << "the rest of the stroke is one step, not one per segment";
    EXPECT_FALSE(board->CanRedo()) << "drawing on drops the undone part";
    ASSERT_TRUE(board->Undo());
    // This point lies on the last segment, from 300 to 400, so one undo has to remove more than
    // the segment drawn first after the interruption.
    EXPECT_COLOR_NEAR(layerAt(board, 350, 100), kClear);
}
