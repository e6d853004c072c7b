// Sheets decoded on worker threads reach the sprite-frame cache as if they
// had been loaded directly, in the order asked for, without the calling
// thread decoding a picture; a broken picture is reported by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NodesGLTest.h"
#include "NodesTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/SheetPreloader.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using testing::LogCapture;

class SheetPreloaderTest : public testing::NodesGLTest {
protected:
    // Writes the property lists and pictures into a temporary folder for each test. The frames in
    // the copies get names of their own, because the cache looks frames up by name alone and
    // copies with equal names would be indistinguishable.
    void SetUp() override {
        NodesGLTest::SetUp();
        // Three copies of the fixture sheet, a sheet whose picture is not a
        // PNG and one whose picture is missing.
        const std::string sheet = testing::readFixture("sheet.plist");
        const std::string picture = testing::readFixture("sheet.png");
        for (int i = 0; i < 3; ++i) {
            std::string name = "s" + std::to_string(i);
            std::string plist = sheet;
            replaceAll(plist, "sheet.png", name + ".png");
            replaceAll(plist, "trimmed.png", name + "-trimmed.png");
            replaceAll(plist, "rotated.png", name + "-rotated.png");
            plists_.push_back(dir_.write(name + ".plist", plist));
            dir_.write(name + ".png", picture);
        }
        // The missing sheet keeps its frame names, as its picture is never written and no test
        // asks for its frames.
        std::string broken = sheet, missing = sheet;
        replaceAll(broken, "sheet.png", "broken.png");
        replaceAll(broken, "trimmed.png", "b-trimmed.png");
        replaceAll(broken, "rotated.png", "b-rotated.png");
        brokenPlist_ = dir_.write("broken.plist", broken);
        dir_.write("broken.png", "not a picture");
        replaceAll(missing, "sheet.png", "gone.png");
        missingPlist_ = dir_.write("missing.plist", missing);
    }
    void TearDown() override {
        // The switch is static and outlives the test, so it is put back here even after a failed
        // assertion; otherwise later tests would decode on the calling thread.
        SheetPreloader::setSynchronous(false);
        NodesGLTest::TearDown();
    }
    static void replaceAll(std::string& text, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text. "trimmed.png" becomes "s0-trimmed.png",
        // which contains the searched name again, and starting over at the same place would never
        // end.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }

    testing::TempDir dir_;
    std::vector<std::string> plists_;
    std::string brokenPlist_, missingPlist_;
    // Declared last and so destroyed first: the pool lets go of its objects while the folder and
    // the GL context still exist.
    AutoreleasePool pool_;
};

TEST_F(SheetPreloaderTest, SheetsArriveInTheOrderAskedWithoutTheCallerDecoding) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // A running total for this thread. Work on other threads does not enter it, so the exact
    // comparison below holds if nothing was decoded here.
    const double decodedHereBefore = Image::decodeSecondsThisThread();
    {
        // The preloader registers itself with the cache for as long as it lives; the inner block
        // ends its life so that the deregistration can be checked.
        SheetPreloader preloader(plists_, 2);
        EXPECT_EQ(cache->getPreloader(), &preloader);
        // Out of list order: each one waits for its own picture only.
        for (int i : {2, 0, 1}) {
            ASSERT_TRUE(preloader.add(plists_[static_cast<size_t>(i)]));
            EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(plists_[static_cast<size_t>(i)]));
            // A sheet that was added is handed over: the cache has it and the preloader no longer
            // does.
            EXPECT_FALSE(preloader.has(plists_[static_cast<size_t>(i)]));
        }
    }
    EXPECT_EQ(Image::decodeSecondsThisThread(), decodedHereBefore) << "the calling thread decoded a picture";
    EXPECT_EQ(cache->getPreloader(), nullptr);

    // The frames are the ones a direct load makes, on a texture the cache
    // knows under the picture's path.
    SpriteFrame* preloaded = cache->getSpriteFrameByName("s0-rotated.png");
    ASSERT_NE(preloaded, nullptr);
    EXPECT_TRUE(preloaded->isRotated());
    EXPECT_EQ(preloaded->getRect(), Rect(10, 0, 6, 10));
    EXPECT_EQ(preloaded->getTexture(), TextureCache::getInstance()->getTextureForKey(dir_ / "s0.png"));
    // This direct load decodes on the calling thread, so it has to come after the comparison of
    // decoding times.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(testing::fixturesDir() + "sheet.plist"));
    SpriteFrame* direct = cache->getSpriteFrameByName("rotated.png");
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->isOpaque(), preloaded->isOpaque());
    EXPECT_EQ(direct->getOffset(), preloaded->getOffset());
    EXPECT_EQ(direct->getOriginalSize(), preloaded->getOriginalSize());
}

TEST_F(SheetPreloaderTest, TheFrameCacheTakesListedSheetsFromThePreloader) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    const double decodedHereBefore = Image::decodeSecondsThisThread();
    SheetPreloader preloader(plists_);
    // Asked for the ordinary way, e.g. by an armature that needs it.
    EXPECT_TRUE(cache->addSpriteFramesWithFile(plists_[1]));
    EXPECT_NE(cache->getSpriteFrameByName("s1-trimmed.png"), nullptr);
    EXPECT_FALSE(preloader.has(plists_[1]));
    EXPECT_TRUE(preloader.add(plists_[1])) << "a second add finds the frames there";
    EXPECT_EQ(Image::decodeSecondsThisThread(), decodedHereBefore);
}

TEST_F(SheetPreloaderTest, ABrokenOrMissingPictureIsReportedByNameAndTheRestLoads) {
    LogCapture log;
    // The bad sheets stand before the good one, so a failure that stopped the remaining work would
    // show in the last add().
    SheetPreloader preloader({brokenPlist_, missingPlist_, plists_[0]});
    EXPECT_FALSE(preloader.add(brokenPlist_));
    EXPECT_TRUE(log.has({"broken.png"})) << log.all();
    EXPECT_FALSE(preloader.add(missingPlist_));
    EXPECT_TRUE(log.has({"gone.png"})) << log.all();
    EXPECT_TRUE(preloader.add(plists_[0]));
    // A sheet whose picture failed must not leave frames behind.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("b-trimmed.png"), nullptr);
}

TEST_F(SheetPreloaderTest, SynchronousLoadingDecodesOnTheCallingThread) {
    // Set before the preloader is built, so that the mode already applies when it takes up its
    // list.
    SheetPreloader::setSynchronous(true);
    const double decodedHereBefore = Image::decodeSecondsThisThread();
    SheetPreloader preloader(plists_);
    EXPECT_TRUE(preloader.add(plists_[0]));
    // The opposite of the threaded tests: the total must grow, which also shows that the counter
    // they rely on does count.
    EXPECT_GT(Image::decodeSecondsThisThread(), decodedHereBefore);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("s0-trimmed.png"), nullptr);
}

TEST_F(SheetPreloaderTest, GoingAwayWithSheetsNotAddedLeavesTheCacheAsItWas) {
    {
        // One of three sheets is added; the preloader is destroyed with the other two still
        // waiting.
        SheetPreloader preloader(plists_, 1);
        EXPECT_TRUE(preloader.add(plists_[0]));
    }
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    EXPECT_EQ(cache->getPreloader(), nullptr);
    // Having been listed does not count as loaded.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(plists_[2]));
    // Loaded later the ordinary way, they are still there.
    EXPECT_TRUE(cache->addSpriteFramesWithFile(plists_[2]));
    EXPECT_NE(cache->getSpriteFrameByName("s2-rotated.png"), nullptr);
}

}  // namespace
}  // namespace engine
