/*
 * Checks the cached JSON reader and the configuration classes built on it. The reader keeps one
 * result per path string, including null for a file it could not read or parse, until that path is
 * purged. The configuration centre maps roles to paths and goes through the same cache, so its
 * tests look into the reader to see what is held.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Classes/Entity/RoleList.h"
#include "Classes/GameTestEnv.h"
#include "support/LogCapture.h"

using JsonReaderTest = GameDataTest;

TEST_F(JsonReaderTest, SecondOpenReturnsTheCachedDocumentWithoutReadingAgain) {
    auto* reader = JsonReader::getInstance();
    auto copy = dataDir_ / "Copy.json";
    std::ofstream(copy) << "[1, 2]";
    const auto* first = reader->open(copy.string());
    ASSERT_NE(first, nullptr);
    // With the file gone a second read could only fail, so the same pointer has to come from the
    // cache.
    std::filesystem::remove(copy);
    EXPECT_EQ(reader->open(copy.string()), first);
}

TEST_F(JsonReaderTest, MissingEmptyWhitespaceAndBrokenFilesGiveNullAndAreCached) {
    auto* reader = JsonReader::getInstance();
    for (const char* path : {"Config/Nope.json", "Config/Whitespace.json", "Config/Broken.json"}) {
        EXPECT_EQ(reader->open(path), nullptr) << path;
        // Null alone does not tell a remembered failure from a path that was never opened;
        // isCached does.
        EXPECT_TRUE(reader->isCached(path)) << path;
    }
}

TEST_F(JsonReaderTest, ABrokenFileIsLoggedWithItsLineAndColumn) {
    engine::testing::LogCapture log;
    EXPECT_EQ(JsonReader::getInstance()->open("Config/Broken.json"), nullptr);
    // A fatal check, because the lines below index the first entry. Exactly one line means that
    // the failure is reported once.
    ASSERT_EQ(log.lines().size(), 1u) << log.all();
    EXPECT_NE(log.lines()[0].find("Config/Broken.json:1:11: not valid JSON (configuration): "),
              std::string::npos)
        << log.lines()[0];
}

TEST_F(JsonReaderTest, PurgeDropsOnlyWhatWasOpenedAndTheNextOpenReadsAgain) {
    auto* reader = JsonReader::getInstance();
    EXPECT_FALSE(reader->purge("Config/Item.json"));
    ASSERT_NE(reader->open("Config/Item.json"), nullptr);
    EXPECT_TRUE(reader->purge("Config/Item.json"));
    EXPECT_FALSE(reader->isCached("Config/Item.json"));
    // The pointer is not compared with the earlier one, since a new document may land at the same
    // address.
    EXPECT_NE(reader->open("Config/Item.json"), nullptr);
}

TEST_F(JsonReaderTest, TheCacheKeyIsThePathAsGiven) {
    auto* reader = JsonReader::getInstance();
    // Both spellings lead to one file but are separate entries, so purging one leaves the other
    // cached.
    const auto* bySearch = reader->open("Config/Item.json");
    const auto* byFullPath = reader->open(std::string(MENDORA_TEST_FIXTURES) + "/Config/Item.json");
    ASSERT_NE(bySearch, nullptr);
    ASSERT_NE(byFullPath, nullptr);
    EXPECT_NE(bySearch, byFullPath);
}

// Roles 7 and -1 have no file of their own and fall back to the one role 0 uses.
TEST_F(JsonReaderTest, ConfigDataCenterMapsRolesToMonsterFilesAndPurgesTheLastOne) {
    struct Case {
        int role;
        const char* path;
    } cases[] = {{0, "Config/Monster.json"},
                 {1, "Config/Monster1.json"},
                 {5, "Config/Monster5.json"},
                 {7, "Config/Monster.json"},
                 {-1, "Config/Monster.json"}};
    for (const auto& c : cases) EXPECT_EQ(ConfigDataCenter::monsterPath(c.role), c.path) << c.role;

    auto* config = ConfigDataCenter::getInstance();
    // Equal pointers show that both roles share one cache entry, because the key is the path and
    // not the role.
    EXPECT_EQ(config->monster(7), config->monster(0));
    config->monster(3);
    // Role 3 was asked for last, so only its file is dropped while the shared one stays.
    config->purgeMonster();
    EXPECT_FALSE(JsonReader::getInstance()->isCached("Config/Monster3.json"));
    EXPECT_TRUE(JsonReader::getInstance()->isCached("Config/Monster.json"));
}

TEST_F(JsonReaderTest, TextIsFoundThroughTheConfigSearchPath) {
    std::filesystem::path text = std::filesystem::path(MENDORA_TEST_FIXTURES) / "Config" / "text.json";
    // Makes sure the file is there, so a null below can only come from the search or the parsing.
    ASSERT_TRUE(std::filesystem::exists(text));
    EXPECT_NE(ConfigDataCenter::getInstance()->text(), nullptr);
}

// Hostile configuration: a 300 KB file of nested arrays must not overflow the
// stack while parsing; it is refused with a line naming it and the list built
// from it is empty. A deep but reasonable file still reads.
TEST_F(JsonReaderTest, DeeplyNestedFilesAreRefusedWithALogLineAndGiveEmptyLists) {
    engine::testing::LogCapture log;
    auto* reader = JsonReader::getInstance();
    // Writes balanced brackets, so depth 3 gives [[[]]] and 150000 gives a valid file of 300000
    // bytes; depth is the only reason to refuse it.
    auto write = [this](const char* name, size_t depth) {
        std::filesystem::path file = dataDir_ / name;
        std::ofstream(file) << std::string(depth, '[') << std::string(depth, ']');
        return file.string();
    };
    std::string deep = write("Role.json", 150000);
    EXPECT_EQ(reader->open(deep), nullptr);
    EXPECT_TRUE(log.has({deep, "deeper than"})) << log.all();
    // The second open gives the remembered null, and the list has to accept it as no records.
    RoleList roles(reader->open(deep));
    EXPECT_EQ(roles.records().size(), 0u);

    std::string deepInString = (dataDir_ / "Item.json").string();
    // The brackets are inside a string, so the real depth is 1 and a plain count of brackets would
    // refuse it wrongly.
    std::ofstream(deepInString) << "[\"" << std::string(150000, '[') << "\"]";
    EXPECT_NE(reader->open(deepInString), nullptr);
    EXPECT_NE(reader->open(write("Ani.json", 300)), nullptr);
}
