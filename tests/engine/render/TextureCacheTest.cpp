// One texture per file; missing and broken files give null and say which.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "support/GLTestContext.h"

namespace engine {
namespace {

// Checks the texture cache against real files in a fresh folder: names sharing one texture, bad or
// oversized files, and the sweep of unused textures. SetUp insists on a working GL context, writes
// one valid 4 x 2 picture and two that cannot be decoded, then puts the folder on the search path
// so that bare names resolve. The cache is a singleton reached through getInstance; TearDown
// destroys the FileUtils instance the path was added to.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        dir = testing::freshDir("texture_cache");
        ASSERT_TRUE(testing::solidImage(4, 2, Color4B::WHITE).saveToPNG(dir + "white.png", true));
        // Starts with the bytes 89 P N G and then goes wrong; text.png lacks even those. Each
        // stream is a temporary, closed when its statement ends, so the file is complete before a
        // test reads it.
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
        // An empty name would match any line, so the word "empty" is looked for instead.
        EXPECT_TRUE(log.has({"TextureCache", *name ? name : "empty"}))
            << (log.lines().empty() ? "" : log.lines()[0]);
    }
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

// `png` with its header claiming `side` x `side` pixels (checksum mended).
std::string claimingSide(std::string png, uint32_t side) {
    // Width starts at byte 16 and height at byte 20, highest byte first: a side of 256 becomes 0,
    // 0, 1, 0.
    for (size_t at : {size_t{16}, size_t{20}})
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(side >> (24 - 8 * i));
    uint32_t crc = 0xffffffffu;
    // The checksum covers the chunk type and its 13 data bytes, 12 to 28, and is stored from byte
    // 29.
    for (size_t i = 12; i < 29; ++i) {
        crc ^= static_cast<uint8_t>(png[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

TEST_F(TextureCacheTest, PicturesPastTheBudgetAreRefusedWithTheirFileBeforeDecoding) {
    AutoreleasePool pool;
    TextureCache* cache = TextureCache::getInstance();
    RefPtr<Texture2D> held = cache->addImage("white.png");
    ASSERT_NE(held, nullptr);
    // The largest picture alone fills the budget: beside any other it is too much.
    EXPECT_NE(cache->budgetProblem(Image::kMaxSide, Image::kMaxSide, PixelFormat::RGBA8888, "big.png"), "");
    // Two bytes a pixel instead of four take half the budget, leaving room for the held 4 x 2
    // texture.
    EXPECT_EQ(cache->budgetProblem(Image::kMaxSide, Image::kMaxSide, PixelFormat::RGB565, "big.png"), "");
    // Replacing the texture under a key counts only what it replaces it with.
    EXPECT_EQ(cache->budgetProblem(4, 2, PixelFormat::RGBA8888, held->getPath()), "");

    std::ifstream in(dir + "white.png", std::ios::binary);
    std::string white((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the header grows: the pixel data is still that of 4 x 2, so decoding could not succeed.
    std::ofstream(dir + "big.png", std::ios::binary) << claimingSide(white, Image::kMaxSide);
    testing::LogCapture log;
    EXPECT_EQ(cache->addImage("big.png"), nullptr);
    // The budget speaks, not the decoder: the pixels were never decoded.
    EXPECT_TRUE(log.has({"TextureCache", "big.png", "256 MiB budget"})) << log.all();
    EXPECT_FALSE(log.has({"broken PNG"})) << log.all();
    EXPECT_EQ(cache->getTextureForKey("big.png"), nullptr);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsOnlyTexturesSomeoneHolds) {
    AutoreleasePool pool;
    TextureCache* cache = TextureCache::getInstance();
    RefPtr<Texture2D> kept = cache->addImage("white.png");
    ASSERT_TRUE(testing::solidImage(1, 1, Color4B::BLACK).saveToPNG(dir + "black.png", true));
    ASSERT_NE(cache->addImage("black.png"), nullptr);
    // Drained before the sweep, so that a reference still waiting in the pool does not pass for a
    // holder.
    pool.drain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("white.png"), kept.get());
    EXPECT_EQ(cache->getTextureForKey("black.png"), nullptr);
}

}  // namespace
}  // namespace engine
