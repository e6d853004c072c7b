/*
 * Draws sprites into a small headless frame and checks the result by pixel colour and by the
 * renderer's counters. A test builds a sprite or a little node tree, hands its root to drawFrame,
 * which visits and flushes it, and then reads pixel() or getStats() while that frame is still
 * open. Expected colours are worked out by hand from the fixture sheet or from solid pictures,
 * except for sliced frames, which are compared with a second drawing of the same picture at full
 * size. The fixture sheet is loaded afresh before each test, since the base fixture destroys the
 * frame cache.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "NodesGLTest.h"
#include "NodesTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

using testing::LogCapture;

// Pure colours, so that a quadrant landing in the wrong place differs by a full channel and not by
// a shade.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255};
// The same opaque black that drawFrame clears to by default, so a match means nothing was drawn
// there.
constexpr Color4B kBackground{0, 0, 0, 255};

class SpriteTest : public testing::NodesGLTest {
protected:
    // The order matters: the base's SetUp destroys the frame cache, so the sheet can only be added
    // after it.
    void SetUp() override {
        NodesGLTest::SetUp();
        // Needed for opaquePixels, blendedPixels and hiddenPixels, which several tests below read
        // from getStats().
        gl_.renderer().setPixelCounting(true);
        ASSERT_TRUE(
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(testing::fixturesDir() + "sheet.plist"));
    }
    // Destroyed before the base's gl_, so sprites and textures it releases still have their GL
    // context.
    AutoreleasePool pool_;
};

// The fixture frames show four quadrants (red, green / blue, yellow as seen
// upright); each case says where each quadrant's pixels must land.
TEST_F(SpriteTest, SheetFramesLandWhereTheyShould) {
    // x runs right and y runs up. A picture spanning x 14..22 covers the pixels 14 to 21, so 13
    // and 22 are the nearest ones that must stay background.
    struct Sample {
        int x, y;
        Color4B color;
    };
    // Colours follow from the halves of the picture: trimmed.png at x 14..22, y 19..25 splits at x
    // 18 and y 22, so (15, 23) lies upper left and is red, and (20, 20) lower right and is yellow.
    struct Case {
        const char* name;
        const char* frame;
        bool flipX, flipY;
        Size contentSize;
        std::vector<Sample> samples;
    };
    // Sprites are centred on (20, 20). trimmed.png: 16 x 16 box from (12, 12);
    // its 8 x 6 picture at (2, 7) in the box, so x 14..22, y 19..25.
    // rotated.png: 6 x 10 box from (17, 15), untrimmed.
    const Case cases[] = {
        {"trimmed",
         "trimmed.png",
         false,
         false,
         {16, 16},
         {{15, 23, kRed},
          {20, 23, kGreen},
          {15, 20, kBlue},
          {20, 20, kYellow},
          // just outside the trimmed picture, inside the box
          {13, 20, kBackground},
          {22, 20, kBackground},
          {15, 25, kBackground},
          {15, 18, kBackground}}},
        // Mirrored in x, the offset mirrors too: the picture spans x 18..26.
        {"trimmed flipped x",
         "trimmed.png",
         true,
         false,
         {16, 16},
         {{19, 23, kGreen},
          {24, 23, kRed},
          {19, 20, kYellow},
          {24, 20, kBlue},
          {17, 20, kBackground},
          {26, 20, kBackground}}},
        // Mirrored in y: y 15..21.
        {"trimmed flipped y",
         "trimmed.png",
         false,
         true,
         {16, 16},
         {{15, 16, kRed},
          {20, 16, kGreen},
          {15, 19, kBlue},
          {20, 19, kYellow},
          {15, 21, kBackground},
          {15, 14, kBackground}}},
        {"rotated",
         "rotated.png",
         false,
         false,
         {6, 10},
         {{17, 24, kRed},
          {22, 24, kGreen},
          {17, 15, kBlue},
          {22, 15, kYellow},
          {19, 21, kRed},
          {20, 18, kYellow},
          {16, 20, kBackground},
          {23, 20, kBackground},
          {19, 25, kBackground},
          {19, 14, kBackground}}},
        {"rotated flipped x",
         "rotated.png",
         true,
         false,
         {6, 10},
         {{17, 24, kGreen}, {22, 24, kRed}, {17, 15, kYellow}, {22, 15, kBlue}}},
        {"rotated flipped y",
         "rotated.png",
         false,
         true,
         {6, 10},
         {{17, 24, kBlue}, {22, 24, kYellow}, {17, 15, kRed}, {22, 15, kGreen}}},
        {"rotated flipped both",
         "rotated.png",
         true,
         true,
         {6, 10},
         {{17, 24, kYellow}, {22, 24, kBlue}, {17, 15, kGreen}, {22, 15, kRed}}},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(sprite, nullptr) << c.name;
        sprite->setPosition(20, 20);
        // A flip mirrors the picture within its whole box, not in place. For trimmed.png the gap
        // of 2 on the left becomes the gap on the right: 12 + 16 - 2 - 8 = 18, hence x 18..26.
        // Upside down, 12 + 16 - 7 - 6 = 15, hence y 15..21.
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        // The content size is the untrimmed box and stays the same under flips.
        EXPECT_EQ(sprite->getContentSize(), c.contentSize) << c.name;
        drawFrame(sprite);
        for (const Sample& s : c.samples)
            EXPECT_TRUE(testing::colorNear(pixel(s.x, s.y), s.color))
                << c.name << " at (" << s.x << ", " << s.y << ")";
    }
}

// The sprite starts with a 6 x 10 box and ends with a 16 x 16 one. As the anchor stays in the
// centre, the new box again starts at (12, 12), and pixel (15, 23) is red just as in the table of
// the test above.
TEST_F(SpriteTest, ChangingTheFrameKeepsTheAnchorAndTakesTheNewSize) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("rotated.png");
    sprite->setPosition(20, 20);
    sprite->setSpriteFrame("trimmed.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    EXPECT_TRUE(
        sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("trimmed.png")));
    drawFrame(sprite);
    EXPECT_TRUE(testing::colorNear(pixel(15, 23), kRed));

    // A frame that is not there leaves the sprite as it was.
    LogCapture logs;
    // An unknown name is logged and ignored here, whereas creating a sprite by an unknown name
    // gives an empty one.
    sprite->setSpriteFrame("nope.png");
    EXPECT_TRUE(logs.has({"nope.png"}));
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
}

// Two kinds of failure are told apart: a picture that cannot be found still gives a usable, empty
// sprite and a log line, while a null frame or texture gives no sprite at all.
TEST_F(SpriteTest, MissingPicturesGiveEmptySpritesAndNullPointersGiveNull) {
    LogCapture logs;
    Sprite* byName = Sprite::createWithSpriteFrameName("not-in-any-sheet.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(logs.has({"not-in-any-sheet.png"}));
    EXPECT_EQ(byName->getTexture(), nullptr);
    EXPECT_EQ(byName->getContentSize(), Size::ZERO);
    EXPECT_EQ(byName->getSpriteFrame(), nullptr);

    Sprite* byFile = Sprite::create(testing::fixturesDir() + "missing.png");
    ASSERT_NE(byFile, nullptr);
    EXPECT_TRUE(logs.has({"missing.png"}));
    // Drawing a sprite without a texture must be harmless and reach the GL with nothing.
    drawFrame(byFile);
    EXPECT_EQ(gl_.renderer().getStats().drawCalls, 0u);

    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteTest, WholeFileAndRectangleOfATexture) {
    Sprite* whole = Sprite::create(testing::fixturesDir() + "sheet.png");
    ASSERT_NE(whole->getTexture(), nullptr);
    EXPECT_EQ(whole->getContentSize(), Size(32, 16));

    // The rectangle of the sheet where trimmed.png is stored, as a plain rectangle.
    Sprite* part = Sprite::createWithTexture(whole->getTexture(), Rect(0, 0, 8, 6));
    part->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // With the anchor at the bottom left, the part covers x 10..18 and y 10..16 and splits at x 14
    // and y 13. So (11, 14) is in the red quadrant, (16, 10) in the yellow one, and (18, 12) is
    // the first column past the right edge.
    part->setPosition(10, 10);
    EXPECT_EQ(part->getContentSize(), Size(8, 6));
    drawFrame(part);
    EXPECT_TRUE(testing::colorNear(pixel(11, 14), kRed));
    EXPECT_TRUE(testing::colorNear(pixel(16, 10), kYellow));
    EXPECT_TRUE(testing::colorNear(pixel(18, 12), kBackground));

    // The frame made on demand shows the same.
    SpriteFrame* frame = part->getSpriteFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 8, 6));
    EXPECT_TRUE(part->isFrameDisplayed(frame));
}

// A white picture under a parent that may pass its colour and opacity on.
TEST_F(SpriteTest, ColourAndOpacityCascadeFromParentsThatAskForIt) {
    // On a white picture the pixel shows the sprite's resulting tint and opacity directly.
    Texture2D* white =
        TextureCache::getInstance()->addImage(testing::solidImage(8, 8, Color4B::WHITE), "white");
    // Values multiply as fractions of 255. For the last case the opacity is 128 * 128 / 255 = 64,
    // the colour (255, 128, 0) times (0, 255, 255) is (0, 128, 0), and over black that shows 128 *
    // 64 / 255 = 32 of green.
    struct Case {
        const char* name;
        bool cascadeOpacity, cascadeColor;
        Color3B childColor;
        uint8_t childOpacity;
        Color4B expected;  // over opaque black
    };
    // Parent: colour (255, 128, 0), opacity 128.
    const Case cases[] = {
        {"no cascade", false, false, Color3B::WHITE, 255, {255, 255, 255, 255}},
        {"opacity only", true, false, Color3B::WHITE, 255, {128, 128, 128, 255}},
        {"colour only", false, true, Color3B::WHITE, 255, {255, 128, 0, 255}},
        {"both", true, true, Color3B::WHITE, 255, {128, 64, 0, 255}},
        {"both, own tint and fade", true, true, Color3B(0, 255, 255), 128, {0, 32, 0, 255}},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setColor(Color3B(255, 128, 0));
        parent->setOpacity(128);
        // The parent is fully set up before the child is added, so joining a parent must be enough
        // to take over its colour and opacity.
        parent->setCascadeOpacityEnabled(c.cascadeOpacity);
        parent->setCascadeColorEnabled(c.cascadeColor);
        Sprite* child = Sprite::createWithTexture(white);
        child->setColor(c.childColor);
        child->setOpacity(c.childOpacity);
        child->setPosition(32, 32);
        parent->addChild(child);
        drawFrame(parent);
        // Tolerance 3, because the products above are rounded at more than one step.
        EXPECT_TRUE(testing::colorNear(pixel(32, 32), c.expected, 3)) << c.name;
    }

    // The cascade reaches a grandchild through a parent that cascades too, and
    // a change of the top node's opacity reaches what is drawn.
    Node* top = Node::create();
    top->setCascadeOpacityEnabled(true);
    Sprite* middle = Sprite::createWithTexture(white);
    middle->setCascadeOpacityEnabled(true);
    middle->setPosition(10, 10);
    Sprite* bottom = Sprite::createWithTexture(white);
    bottom->setPosition(30, 30);
    top->addChild(middle);
    middle->addChild(bottom);
    top->setOpacity(64);
    drawFrame(top);
    EXPECT_TRUE(testing::colorNear(pixel(10, 10), {64, 64, 64, 255}, 3));
    // The middle sprite's box starts at (6, 6), so the bottom one is centred on (36, 36).
    EXPECT_TRUE(testing::colorNear(pixel(36, 36), {64, 64, 64, 255}, 3));
    // A change between two frames reaches what the next one draws.
    top->setOpacity(128);
    // The expected value is 64 as before, but from other numbers: 128 * 128 / 255 = 64. Had only
    // the top's change arrived, the pixels would show 128; had only the middle's arrived, 32.
    middle->setOpacity(128);
    drawFrame(top);
    EXPECT_TRUE(testing::colorNear(pixel(10, 10), {64, 64, 64, 255}, 3));
    EXPECT_TRUE(testing::colorNear(pixel(36, 36), {64, 64, 64, 255}, 3));
}

// Drawing without blending is right only when no pixel lets the background through, so each case
// after the first breaks one of the three conditions and keeps the other two.
TEST_F(SpriteTest, OnlyAnOpaquePictureAtFullOpacityWithTheNormalBlendDrawsWithoutBlending) {
    Texture2D* opaque = TextureCache::getInstance()->addImage(testing::solidImage(8, 8, kRed), "opaque");
    Texture2D* clear =
        TextureCache::getInstance()->addImage(testing::solidImage(8, 8, Color4B(255, 0, 0, 200)), "clear");
    struct Case {
        const char* name;
        Texture2D* texture;
        uint8_t opacity;
        bool additive;
        bool unblended;
    };
    // 254 is one step below full opacity: even the slightest fade must turn blending on.
    const Case cases[] = {
        {"opaque picture", opaque, 255, false, true},
        {"faded", opaque, 254, false, false},
        {"another blend", opaque, 255, true, false},
        {"picture with alpha", clear, 255, false, false},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setCascadeOpacityEnabled(true);
        Sprite* sprite = Sprite::createWithTexture(c.texture);
        sprite->setPosition(20, 20);
        if (c.additive) sprite->setBlendFunc(BlendFunc::kAdditive);
        parent->addChild(sprite);
        parent->setOpacity(c.opacity);  // reaches the sprite through the cascade
        drawFrame(parent);
        // Compares two truths: pixels were counted as opaque exactly when the case expects drawing
        // without blending.
        EXPECT_EQ(gl_.renderer().getStats().opaquePixels > 0, c.unblended) << c.name;
    }
    // A frame of a sheet knows from its texels.
    for (const char* name : {"trimmed.png", "rotated.png"}) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr);
        // Covers a frame stored upright and one stored rotated.
        EXPECT_TRUE(frame->isOpaque()) << name;
    }
}

// A frame may declare parts of itself opaque, and the renderer then leaves out what those parts
// cover underneath. The test checks that this saves pixels, that the picture still looks right,
// and that the declaration goes away with the frame.
TEST_F(SpriteTest, WhatAFramesOpaquePartsCoverIsNotDrawnUnderThem) {
    // A badge: a see-through rim four texels wide round an opaque middle.
    std::vector<uint8_t> pixels(48 * 48 * 4);
    // The vector starts zeroed, so only red and alpha need setting; green and blue stay 0. The
    // opaque middle spans the texels 4 to 43, 40 each way.
    for (int i = 0; i < 48 * 48; ++i) {
        const int x = i % 48, y = i / 48;
        const bool rim = x < 4 || y < 4 || x >= 44 || y >= 44;
        pixels[i * 4] = 255, pixels[i * 4 + 3] = rim ? 0 : 255;
    }
    Image picture;
    ASSERT_TRUE(picture.initWithRawData(pixels.data(), 48, 48, false));
    Texture2D* badge = TextureCache::getInstance()->addImage(picture, "badge");
    Texture2D* floor = TextureCache::getInstance()->addImage(testing::solidImage(8, 8, kBlue), "floor");
    SpriteFrame* frame = SpriteFrame::create(badge, Rect(0, 0, 48, 48));
    // Runs from 5 to 43 in both directions, one texel inside the opaque middle on each side, so no
    // declared texel belongs to the see-through rim.
    frame->setOpaqueRegions({Rect(5, 5, 38, 38)});

    Node* scene = Node::create();
    Sprite* under = Sprite::createWithTexture(floor);
    // 8 texels times 8 fill the whole 64 x 64 frame, so blue lies under every part of the badge.
    under->setScale(8);
    under->setPosition(32, 32);
    scene->addChild(under);
    Sprite* over = Sprite::createWithSpriteFrame(frame);
    over->setPosition(32, 32);
    scene->addChild(over);
    drawFrame(scene);
    // The declared part is 38 x 38 = 1444 pixels on screen; asking for more than 900 leaves room
    // for a renderer that hides somewhat less.
    EXPECT_GT(gl_.renderer().getStats().hiddenPixels, 30.0 * 30.0);
    EXPECT_COLOR_NEAR(pixel(32, 32), kRed);
    // The badge covers x 8..56, so x 2 is beside it and must still show the floor.
    EXPECT_COLOR_NEAR(pixel(2, 32), kBlue);
    gl_.endFrame();
    // Showing another picture, the frame's parts no longer say anything.
    over->setTexture(floor);
    drawFrame(scene);
    EXPECT_EQ(gl_.renderer().getStats().hiddenPixels, 0);
    gl_.endFrame();
}

// Sprites are drawn in tree order, and a change of blend ends the running batch. With the odd
// blend in the middle the order normal, additive, normal needs 3 calls: the outer two may not be
// joined across it.
TEST_F(SpriteTest, SpritesSharingTextureAndBlendGoOutInOneDrawCall) {
    struct Case {
        const char* name;
        bool differentBlendInTheMiddle;
        uint32_t drawCalls;
    };
    const Case cases[] = {{"same state", false, 1}, {"blend changes", true, 3}};
    for (const Case& c : cases) {
        Node* root = Node::create();
        for (int i = 0; i < 3; ++i) {
            // Both frames come from the same sheet and so share a texture; different frames alone
            // must not split the batch.
            Sprite* s = Sprite::createWithSpriteFrameName(i == 1 ? "rotated.png" : "trimmed.png");
            s->setPosition(10.f + 20.f * static_cast<float>(i), 30);
            if (i == 1 && c.differentBlendInTheMiddle) s->setBlendFunc(BlendFunc::kAdditive);
            root->addChild(s);
        }
        drawFrame(root);
        EXPECT_EQ(gl_.renderer().getStats().drawCalls, c.drawCalls) << c.name;
        // Batching changes the number of calls, never the number of quads.
        EXPECT_EQ(gl_.renderer().getStats().quads, 3u) << c.name;
    }
}

// A sliced picture of 8 x 7 texels: caps 3 | 2 | 3 across and 2 | 2 | 3
// down. Corner texels all differ; an edge texel changes only across its
// edge and the middle is flat, so stretched it must look like the picture
// drawn big (`full`) by the same rule. The sheet's other texels are a loud
// magenta that no pixel may show.
struct SlicedPicture {
    // The stretching middle is what the caps leave: 8 - 3 - 3 = 2 columns and 7 - 2 - 3 = 2 rows.
    static constexpr int kWidth = 8, kHeight = 7;
    static constexpr int kLeft = 3, kRight = 3, kTop = 2, kBottom = 3;

    // The colour at column x, row y (y down) of the picture drawn w x h.
    static Color4B at(int x, int y, int w, int h) {
        // Maps a position in the stretched picture back to its texel along one axis; the caps keep
        // their size and only the middle stretches. For a width of 20, x 1 stays 1, x 18 becomes
        // 18 - (20 - 8) = 6, and x 10 falls in the middle and gives 3. At the picture's own size
        // the tail shifts by 0.
        auto source = [](int v, int size, int head, int tail, int length) {
            if (v < head) return v;
            if (v >= size - tail) return v - (size - length);
            return head;  // any middle texel: they are alike along the stretch
        };
        const int sx = source(x, w, kLeft, kRight, kWidth), sy = source(y, h, kTop, kBottom, kHeight);
        const bool middleX = sx >= kLeft && sx < kWidth - kRight,
                   middleY = sy >= kTop && sy < kHeight - kBottom;
        // Outside the middle, red tells the column and green the row in steps of 30, up to 230 and
        // 200, so a shift by one texel exceeds the comparison's tolerance. Along a stretched
        // direction the channel is fixed at 40, and blue separates edges (250) from corners (120).
        if (middleX && middleY) return {90, 90, 90, 255};
        return {static_cast<uint8_t>(middleX ? 40 : 20 + sx * 30),
                static_cast<uint8_t>(middleY ? 40 : 20 + sy * 30),
                static_cast<uint8_t>(middleX || middleY ? 250 : 120), 255};
    }
    // The picture drawn w x h at (2, 2) of a `side` x `side` texture.
    static Texture2D* texture(int w, int h, int side, const std::string& key) {
        // The picture starts at (2, 2), so `side` must be at least 2 more than w and h to hold all
        // of it. The callers use 16 for 8 x 7 and 64 for sizes up to 45 x 30.
        std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // The magenta lies right against the picture, so a piece that reads past its
                // rectangle shows at once.
                const bool inside = x >= 2 && x < 2 + w && y >= 2 && y < 2 + h;
                const Color4B c = inside ? at(x - 2, y - 2, w, h) : Color4B(255, 0, 255, 255);
                // Rows are stored from the top without gaps, 4 bytes a pixel.
                uint8_t* p = pixels.data() + (static_cast<size_t>(y) * side + x) * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        Image image;
        image.initWithRawData(pixels.data(), side, side, false);
        return TextureCache::getInstance()->addImage(image, key);
    }
};

// The same sprite set-up drawn twice: sliced from the small picture, and
// plain from the picture drawn at full size; every pixel must agree.
TEST_F(SpriteTest, ASlicedFrameLooksLikeItsPictureDrawnAtFullSize) {
    Texture2D* small = SlicedPicture::texture(SlicedPicture::kWidth, SlicedPicture::kHeight, 16, "sliced");
    struct Case {
        const char* name;
        Size size;  // what the pieces stretch to
        bool flipX, flipY;
        Color3B color;
        uint8_t opacity;
        // A trimmed frame sits at an offset in a bigger box.
        Vec2 offset = {};
        // Left at zero, the box means the frame is not trimmed.
        Size box = {};
    };
    const Case cases[] = {
        {"a little bigger", {20, 15}, false, false, Color3B::WHITE, 255},
        {"much bigger", {45, 30}, false, false, Color3B::WHITE, 255},
        {"its own size", {8, 7}, false, false, Color3B::WHITE, 255},
        {"flipped across", {20, 15}, true, false, Color3B::WHITE, 255},
        {"flipped both ways", {45, 30}, true, true, Color3B::WHITE, 255},
        {"tinted and faded", {20, 15}, false, false, Color3B(255, 128, 0), 128},
        {"trimmed", {20, 15}, false, false, Color3B::WHITE, 255, {3, -2}, {30, 25}},
        {"trimmed and flipped", {20, 15}, true, true, Color3B::WHITE, 255, {3, -2}, {30, 25}},
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(c.size.width), h = static_cast<int>(c.size.height);
        // An untrimmed frame's box is simply the size it is drawn at.
        const Size box = c.box.width > 0 ? c.box : c.size;
        SpriteFrame* frame = SpriteFrame::create(
            small, Rect(2, 2, SlicedPicture::kWidth, SlicedPicture::kHeight), false, c.offset, box);
        // The insets describe the middle part, not the margins: here a rectangle at (3, 2) of 2 x
        // 2 texels, measured within the frame and not within the sheet. The second argument is the
        // size the pieces stretch to.
        frame->setCapInsets(Rect(SlicedPicture::kLeft, SlicedPicture::kTop,
                                 SlicedPicture::kWidth - SlicedPicture::kLeft - SlicedPicture::kRight,
                                 SlicedPicture::kHeight - SlicedPicture::kTop - SlicedPicture::kBottom),
                            c.size);
        // The key contains the case's name, so each full-size picture has its own entry in the
        // texture cache.
        Texture2D* big = SlicedPicture::texture(w, h, 64, "full " + std::string(c.name));
        SpriteFrame* whole =
            SpriteFrame::create(big, Rect(2, 2, c.size.width, c.size.height), false, c.offset, box);
        // Both drawings go through the same set-up, so a difference in the pixels can come only
        // from the slicing.
        auto frameOf = [&](bool sliced) {
            Sprite* sprite = Sprite::createWithSpriteFrame(sliced ? frame : whole);
            sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            // The biggest box, 45 x 30, ends at (50, 36) and stays inside the 64 x 64 frame.
            // Nothing is clipped, which the area check below depends on.
            sprite->setPosition(5, 6);
            sprite->setFlippedX(c.flipX);
            sprite->setFlippedY(c.flipY);
            sprite->setColor(c.color);
            sprite->setOpacity(c.opacity);
            EXPECT_EQ(sprite->getContentSize(), box) << c.name;
            drawFrame(sprite);
            return gl_.frame();
        };
        const Image expected = frameOf(false);
        // The sliced sprite must be drawn last, because the counters read next are those of the
        // latest frame.
        const Image sliced = frameOf(true);
        const RenderStats stats = gl_.renderer().getStats();
        // At 8 x 7 there is nothing to stretch, so a single quad is enough.
        EXPECT_EQ(stats.quads, c.size == Size(8, 7) ? 1u : 9u) << c.name;
        // The nine pieces together cover what the one picture does, once.
        EXPECT_NEAR(stats.blendedPixels + stats.opaquePixels, c.size.width * c.size.height, 0.01) << c.name;
        // At opacity 128 the pieces have to blend; at 255 the opaque texels allow drawing without
        // it.
        EXPECT_EQ(stats.opaquePixels > 0, c.opacity == 255) << c.name;
        int wrong = 0;
        // Both loops stop after five wrong pixels, so a broken case does not flood the log.
        for (int y = 0; y < gl_.height() && wrong < 5; ++y)
            for (int x = 0; x < gl_.width() && wrong < 5; ++x) {
                const size_t i = (static_cast<size_t>(y) * gl_.width() + x) * 4;
                const uint8_t* a = expected.getData().data() + i;
                const uint8_t* b = sliced.getData().data() + i;
                // Up to 2 steps of difference pass as rounding. The first channel that is off
                // reports the whole pixel, and the break keeps it from being counted again.
                for (int k = 0; k < 4; ++k)
                    if (std::abs(a[k] - b[k]) > 2) {
                        ADD_FAILURE() << c.name << ": pixel (" << x << ", " << y << " from the top) is "
                                      << int(b[0]) << "," << int(b[1]) << "," << int(b[2]) << ", expected "
                                      << int(a[0]) << "," << int(a[1]) << "," << int(a[2]);
                        ++wrong;
                        break;
                    }
            }
    }
}

// A drawing board shows its layer through a second texture bound to the base sprite's program.
TEST_F(SpriteTest, AProgramStateOfItsOwnDrawsWithItsSecondTexture) {
    // a_color is not handed on, so this program ignores the sprite's tint and opacity.
    const char* vertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_texCoord = a_texCoord;
})";
    // Lays the layer over the base: with the opaque green layer, alpha 1 removes the white base
    // and the pixel is pure green.
    const char* fragment = R"(
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
varying mediump vec2 v_texCoord;
void main() {
    lowp vec4 layer = texture2D(u_texture1, v_texCoord);
    gl_FragColor = layer + texture2D(u_texture0, v_texCoord) * (1.0 - layer.a);
})";
    ShaderProgram* program = ShaderProgram::createWithSources(vertex, fragment, "board test");
    ASSERT_NE(program, nullptr);
    // A non-null program does not yet prove that these sources are in use, so the fallback is
    // ruled out as well.
    ASSERT_FALSE(program->isFallback());
    ProgramState* state = ProgramState::create(program);
    Texture2D* base =
        TextureCache::getInstance()->addImage(testing::solidImage(16, 16, Color4B::WHITE), "base");
    Texture2D* layer =
        TextureCache::getInstance()->addImage(testing::solidImage(16, 16, Color4B(0, 255, 0, 255)), "layer");
    // Only the second texture is set by hand.
    state->setUniformTexture("u_texture1", layer);

    Sprite* sprite = Sprite::createWithTexture(base);
    sprite->setPosition(32, 32);
    sprite->setProgramState(state);
    drawFrame(sprite);
    EXPECT_TRUE(testing::colorNear(pixel(32, 32), kGreen));
    // Null takes the sprite back to its ordinary drawing, where the layer plays no part and the
    // white base shows.
    sprite->setProgramState(nullptr);
    drawFrame(sprite);
    EXPECT_TRUE(testing::colorNear(pixel(32, 32), Color4B::WHITE));
}

}  // namespace
}  // namespace engine
