// One texture per file; missing and broken files give null and say which.
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

// Loads small pictures through the shared texture cache and checks which lookups give the same
// texture, which give null with a log line, and which textures outlive a purge. Each test begins
// with a fresh folder holding one real PNG and two files that are PNGs in name only, and adds it
// to the search path so that bare names resolve. The exact counts need a cache that starts empty.
// Teardown drops the file utilities, and the search path with them.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        dir = testing::freshDir("texture_cache");
        ASSERT_TRUE(testing::solidImage(4, 2, Color4B::WHITE).saveToPNG(dir + "white.png", true));
        std::ofstream(dir + "broken.png") << "\x89PNG but not really";
        std::ofstream(dir + "text.png") << "hello";
        FileUtils::getInstance()->addSearchPath(dir, true);
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    testing::GLTestContext gl;
    std::string dir;
};

TEST_F(TextureCacheTest, NamesOfOneFileShareOneTexture) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* byName = cache->addImage("white.png");
    // The full path leads to the same file as the bare name, so the cache has to resolve names
    // before it compares them.
    Texture2D* byPath = cache->addImage(dir + "white.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, byPath);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(byName->getContentSize(), Size(4, 2));
    EXPECT_EQ(cache->getTextureForKey("white.png"), byName);
}

TEST_F(TextureCacheTest, BadFilesGiveNullAndALineNamingThem) {
    const char* names[] = {"missing.png", "broken.png", "text.png", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        testing::LogCapture log;
        EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr);
        // An empty name cannot be shown in a message, so the word "empty" is looked for instead.
        EXPECT_TRUE(log.has({"TextureCache", *name ? name : "empty"}))
            << (log.lines().empty() ? "" : log.lines()[0]);
    }
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsOnlyTexturesSomeoneHolds) {
    AutoreleasePool pool;
    TextureCache* cache = TextureCache::getInstance();
    // The RefPtr holds a reference for the whole test, which is what keeps this texture through
    // the purge.
    RefPtr<Texture2D> kept = cache->addImage("white.png");
    ASSERT_TRUE(testing::solidImage(1, 1, Color4B::BLACK).saveToPNG(dir + "black.png", true));
    ASSERT_NE(cache->addImage("black.png"), nullptr);
    // Drained before the purge, so a reference still waiting in the pool cannot pass for a holder.
    pool.drain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("white.png"), kept.get());
    EXPECT_EQ(cache->getTextureForKey("black.png"), nullptr);
}

}  // namespace
}  // namespace engine
