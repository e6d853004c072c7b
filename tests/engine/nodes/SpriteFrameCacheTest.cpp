/*
 * Loads sprite sheets written at run time into the shared frame cache and checks what a load
 * leaves behind: frames by name, the loaded state by path, and the log. The tests take the text of
 * the fixture's sheet.plist, edit it by string replacement and write it beside a copy of sheet.png
 * in a temporary folder; the path they get back is what the cache knows the sheet by. The base
 * fixture empties the cache before and after each test, so no test meets another's frames. Tests
 * that count on frames being unused drain the autorelease pool first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "NodesGLTest.h"
#include "NodesTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/SheetPreloader.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

using testing::LogCapture;

// pool_ belongs to the derived class, so it is destroyed before the base's gl_, and what it
// releases then still has a GL context. It outlives TearDown, which has emptied the cache by then.
class SpriteFrameCacheTest : public testing::NodesGLTest {
protected:
    void SetUp() override {
        NodesGLTest::SetUp();
        // One folder per process: CTest runs the cases of this file at once,
        // and each one's TearDown removes its folder.
        dir_ = ::testing::TempDir() + "frame-cache-test-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir_);
        // Without overwrite_existing the copy would throw when a folder left under the same
        // process id still holds the picture.
        std::filesystem::copy_file(testing::fixturesDir() + "sheet.png", dir_ + "sheet.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        NodesGLTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the path is handed to the cache.
        std::ofstream(dir_ + name) << text;
        return dir_ + name;
    }
    // The fixture sheet with its frames renamed and its picture named `picture`.
    std::string sheetVariant(const std::string& name, const std::string& prefix, const std::string& picture) {
        std::string text = testing::readFixture("sheet.plist");
        for (const char* frame : {"trimmed.png", "rotated.png"}) {
            size_t at = text.find(std::string("<key>") + frame);
            // 5 is the length of "<key>", so the prefix lands right before the frame's name: with
            // "s_" the entry begins "<key>s_trimmed.png". An empty prefix changes nothing.
            text.replace(at + 5, 0, prefix);
        }
        size_t at = text.rfind("<string>sheet.png</string>");
        text.replace(at, std::string("<string>sheet.png</string>").size(),
                     "<string>" + picture + "</string>");
        return write(name, text);
    }

    // Asks for the instance on each call, because the base's SetUp and TearDown destroy it and a
    // stored pointer would dangle.
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
    std::string dir_;
    AutoreleasePool pool_;
};

TEST_F(SpriteFrameCacheTest, BadSheetsAreLoggedByNameAndLoadingGoesOn) {
    struct Case {
        const char* name;
        std::string path;
        std::vector<std::string> logged;
    };
    // The files are written while this table is built, ahead of the first load; nowhere.plist is
    // named but never written.
    const Case cases[] = {
        {"missing file", dir_ + "nowhere.plist", {"nowhere.plist", "not found"}},
        {"not a property list", write("garbage.plist", "PNG? no."), {"garbage.plist", "not a property list"}},
        {"no frames", write("empty.plist", "<plist><dict/></plist>"), {"empty.plist", "frames"}},
        {"missing picture", sheetVariant("lost.plist", "lost-", "lost.png"), {"lost.plist", "lost.png"}},
        {"picture outside its folder",
         sheetVariant("climb.plist", "climb-", "../sheet.png"),
         {"climb.plist", "../sheet.png"}},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a name logged earlier cannot satisfy a later
        // case.
        LogCapture logs;
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(c.path)) << c.name;
        EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(c.path)) << c.name;
        bool all = true;
        for (const std::string& part : c.logged) all = all && logs.has({part});
        // The empty check comes first because back() on an empty list is undefined.
        EXPECT_TRUE(all) << c.name << ": " << (logs.lines().empty() ? "(no log)" : logs.lines().back());
    }
    // lost.plist is readable and fails only over its picture, so its frames are the ones that
    // could slip in before the failure is noticed.
    EXPECT_EQ(cache()->getSpriteFrameByName("lost-trimmed.png"), nullptr);

    // A good sheet after all of them loads as if nothing had happened.
    std::string good = sheetVariant("good.plist", "", "sheet.png");
    EXPECT_TRUE(cache()->addSpriteFramesWithFile(good));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded(good));
    SpriteFrame* frame = cache()->getSpriteFrameByName("rotated.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isRotated());
    // This is the size of the whole sheet picture, not of the 6 x 10 frame.
    EXPECT_EQ(frame->getTexture()->getContentSize(), Size(32, 16));
}

TEST_F(SpriteFrameCacheTest, LoadingTwiceIsHarmlessAndNamesStayUnique) {
    std::string first = sheetVariant("a.plist", "", "sheet.png");
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(first));
    SpriteFrame* frame = cache()->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(cache()->addSpriteFramesWithFile(first));
    // The very same object, not an equal one: a repeated load must not replace frames that others
    // already point to.
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), frame);

    // Another sheet bringing the same names: logged, the first frames stay.
    LogCapture logs;
    std::string second = sheetVariant("b.plist", "", "sheet.png");
    // A sheet whose names are all taken still counts as loaded. Its text equals the first one's;
    // only the path tells the two apart.
    EXPECT_TRUE(cache()->addSpriteFramesWithFile(second));
    EXPECT_TRUE(logs.has({"b.plist", "trimmed.png", "a.plist"}));
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), frame);

    // Removing the second sheet takes none of the first one's frames.
    cache()->removeSpriteFramesFromFile(second);
    // Removal has to go by which sheet brought a frame, since both sheets list this name.
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), frame);
    cache()->removeSpriteFramesFromFile(first);
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(first));
    // A removed sheet must leave no mark that would turn this second load into a no-op.
    EXPECT_TRUE(cache()->addSpriteFramesWithFile(first));
    EXPECT_NE(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
}

// A plain lookup answers null quietly, so a caller can use it to ask whether a frame exists.
TEST_F(SpriteFrameCacheTest, LookupsOfMissingNamesSayNothing) {
    LogCapture logs;
    EXPECT_EQ(cache()->getSpriteFrameByName("absent.png"), nullptr);
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(SpriteFrameCacheTest, UnusedFramesGoAndHeldOnesStay) {
    std::string sheet = sheetVariant("c.plist", "", "sheet.png");
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(sheet));
    RefPtr<SpriteFrame> held = cache()->getSpriteFrameByName("rotated.png");
    pool_.drain();  // the end of the frame the sheet was loaded in
    // References still waiting in the pool would count as uses, which is why the drain has to come
    // before this.
    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("rotated.png"), held.get());
    // One held frame keeps the sheet listed as loaded although trimmed.png is gone.
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded(sheet));
    held = nullptr;
    // With the last holder gone, this pass takes the remaining frame and with it the sheet's
    // loaded state.
    cache()->removeUnusedSpriteFrames();
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(sheet));
}

TEST_F(SpriteFrameCacheTest, AtASceneChangeOnlyListedOrShownSheetsStay) {
    // Each sheet gets a picture file of its own. With a shared one, the released sheet's texture
    // would live on through the others and the byte count below could not drop.
    std::filesystem::copy_file(dir_ + "sheet.png", dir_ + "other.png");
    std::filesystem::copy_file(dir_ + "sheet.png", dir_ + "third.png");
    const std::string shown = sheetVariant("shown.plist", "s_", "sheet.png");
    const std::string unused = sheetVariant("unused.plist", "u_", "other.png");
    const std::string listed = sheetVariant("listed.plist", "l_", "third.png");
    for (const std::string& sheet : {shown, unused, listed})
        ASSERT_TRUE(cache()->addSpriteFramesWithFile(sheet));
    // The RefPtr keeps the sprite, and through it the frame, past the drain.
    RefPtr<Sprite> onScreen = Sprite::createWithSpriteFrameName("s_trimmed.png");
    ASSERT_NE(onScreen, nullptr);
    pool_.drain();
    // Both counters are static and need not start at zero, so the checks below compare against
    // these values.
    const size_t bytesBefore = Texture2D::liveByteCount();
    const int reloadsBefore = SpriteFrameCache::reloadCount();

    cache()->keepOnlySheets({listed});
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded(shown)) << "a sprite shows it";
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded(listed)) << "the new scene lists it";
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(unused));
    // 32 x 16 pixels of 4 bytes make 2048 bytes, exactly one sheet's picture.
    EXPECT_EQ(Texture2D::liveByteCount(), bytesBefore - 32 * 16 * 4) << "its texture went with it";

    // Asked for after all (a list that forgot it): loaded again, and said.
    LogCapture logs;
    // This lookup has a side effect: the name belongs to a released sheet, so that sheet is loaded
    // again. nothing.png below belongs to none and gives null.
    EXPECT_NE(cache()->getSpriteFrameByName("u_rotated.png"), nullptr);
    EXPECT_TRUE(logs.has({"unused.plist", "u_rotated.png", "released"})) << logs.all();
    EXPECT_EQ(SpriteFrameCache::reloadCount(), reloadsBefore + 1);
    EXPECT_EQ(cache()->getSpriteFrameByName("nothing.png"), nullptr);

    // Kept whole while every sheet is kept.
    SpriteFrameCache::setKeepingEverySheet(true);
    // The switch is static, so it goes back to false right after this call and cannot leak into
    // another test.
    cache()->keepOnlySheets({});
    SpriteFrameCache::setKeepingEverySheet(false);
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded(unused));
}

TEST_F(SpriteFrameCacheTest, AFrameOutsideTheRealPictureIsLeftOut) {
    // The sheet says nothing of its picture's size; one frame lies outside the 32 x 16 file.
    std::string text = testing::readFixture("sheet.plist");
    text.replace(text.find("{32,16}"), 7, "{0,0}");
    // The frame now starts at (40, 40), beyond both the 32 columns and the 16 rows.
    text.replace(text.find("{{10,0},{6,10}}"), 15, "{{40,40},{6,10}}");
    LogCapture logs;
    EXPECT_TRUE(cache()->addSpriteFramesWithFile(write("big.plist", text)));
    EXPECT_TRUE(logs.has({"big.plist", "rotated.png", "outside"}));
    EXPECT_EQ(cache()->getSpriteFrameByName("rotated.png"), nullptr);
    EXPECT_NE(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, APictureOfAnotherSizeThanItsSheetSaysBringsNoFrame) {
    // The file is 32 x 16: declared larger (a picture swapped for a small
    // one) or smaller (swapped for a huge one), the sheet is refused before
    // its picture is decoded, loaded directly or through the preloader.
    for (const char* declared : {"{64,64}", "{16,8}"}) {
        for (bool preloaded : {false, true}) {
            SCOPED_TRACE(std::string(declared) + (preloaded ? " preloaded" : ""));
            std::string text = testing::readFixture("sheet.plist");
            text.replace(text.find("{32,16}"), 7, declared);
            // The name takes the first digit of the declared size, giving sized6, sizedp6, sized1
            // and sizedp1, so each round uses a path the cache has not met.
            const std::string plist =
                write(std::string("sized") + (preloaded ? "p" : "") + declared[1] + ".plist", text);
            LogCapture logs;
            std::unique_ptr<SheetPreloader> preloader;
            // The preloader is not passed to the cache; it lives to the end of the round, so it
            // exists while the cache adds the sheet.
            if (preloaded) preloader = std::make_unique<SheetPreloader>(std::vector<std::string>{plist}, 1);
            EXPECT_FALSE(cache()->addSpriteFramesWithFile(plist));
            EXPECT_TRUE(logs.has({"sheet.png", "the picture is 32x16 pixels, its sheet says"})) << logs.all();
            EXPECT_TRUE(logs.has({plist, "no frames added"})) << logs.all();
            EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(plist));
        }
    }
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ASlicedFrameReachesSpritesMadeByItsName) {
    // rotated.png becomes a 30 x 40 picture sliced from its 6 x 10 texels;
    // trimmed.png asks to be sliced too, but says it stretches to less than
    // its 8 x 6 texels.
    std::string text = testing::readFixture("sheet.plist");
    // This edit and the next make the frame's box 30 x 40; the rectangle of 6 x 10 texels stored
    // in the sheet is left alone.
    text.replace(text.find("<string>{{0,0},{6,10}}</string>"), 31, "<string>{{0,0},{30,40}}</string>");
    text.replace(text.find("<string>{6,10}</string>"), 24,
                 "<string>{30,40}</string><key>capInsets</key><string>{{2,3},{2,4}}</string>");
    text.replace(text.find("<string>{{2,3},{8,6}}</string>"), 30,
                 "<string>{{2,3},{4,6}}</string><key>capInsets</key><string>{{1,1},{2,2}}</string>");
    LogCapture logs;
    // A slicing request that cannot be met costs the frame its slicing, not the sheet its load.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(write("sliced.plist", text)));
    EXPECT_TRUE(logs.has({"sliced.plist", "\"trimmed.png\"", "sourceColorRect", "unsliced"}));

    SpriteFrame* sliced = cache()->getSpriteFrameByName("rotated.png");
    ASSERT_NE(sliced, nullptr);
    EXPECT_TRUE(sliced->isSliced());
    // The insets name the middle part: 2 x 4 texels at (2, 3) of 6 x 10, which leaves caps of 2
    // and 2 across, 3 and 3 down.
    EXPECT_EQ(sliced->getCapInsets(), Rect(2, 3, 2, 4));
    EXPECT_EQ(sliced->getSlicedSize(), Size(30, 40));
    Sprite* sprite = Sprite::createWithSpriteFrameName("rotated.png");
    EXPECT_EQ(sprite->getContentSize(), Size(30, 40));
    // Three columns by three rows of pieces.
    EXPECT_EQ(sprite->getQuads().size(), 9u);

    SpriteFrame* plain = cache()->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isSliced());
    EXPECT_EQ(Sprite::createWithSpriteFrameName("trimmed.png")->getQuads().size(), 1u);
}

}  // namespace
}  // namespace engine
