#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/TempDir.h"

using engine::testing::TempDir;

using engine::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldSink = engine::setLogSink([this](const std::string& l) { logged.push_back(l); });
        UserDefault::resetForPath(dir.path());
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        engine::Trace::setSink(nullptr);
        engine::setLogSink(oldSink);
    }
    UserDefault* store() { return UserDefault::getInstance(); }
    std::string dbPath() const { return dir / UserDefault::kFileName; }
    // Forgets the open connection as a restarted program would.
    void reopen() { UserDefault::resetForPath(dir.path()); }

    TempDir dir;
    std::vector<std::string> logged;
    engine::LogSink oldSink;
};

std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return verdict;
}

}  // namespace

TEST_F(UserDefaultTest, ValuesOfEveryTypeSurviveReopeningAndMissingKeysGiveTheDefault) {
    EXPECT_TRUE(store()->getBoolForKey("IS_SOUND_ON", true));
    EXPECT_FALSE(store()->getBoolForKey("boyIsOpen", false));
    EXPECT_EQ(store()->getIntegerForKey("count", 7), 7);
    EXPECT_EQ(store()->getStringForKey("name", "none"), "none");

    store()->setBoolForKey("IS_SOUND_ON", false);
    store()->setBoolForKey("girlIsOpen", true);
    store()->setIntegerForKey("count", -2147483647 - 1);
    store()->setIntegerForKey("level", 42);
    store()->setIntegerForKey("level", 43);
    store()->setFloatForKey("volume", 0.1f);
    store()->setStringForKey("name", "Zoë \xF0\x9F\x98\x80 it's \"quoted\"");
    store()->setStringForKey("empty", "");
    reopen();

    EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true));
    EXPECT_TRUE(store()->getBoolForKey("girlIsOpen", false));
    EXPECT_EQ(store()->getIntegerForKey("count", 0), -2147483647 - 1);
    EXPECT_EQ(store()->getIntegerForKey("level", 0), 43);
    EXPECT_EQ(store()->getFloatForKey("volume", 0), 0.1f);
    EXPECT_EQ(store()->getStringForKey("name", ""), "Zoë \xF0\x9F\x98\x80 it's \"quoted\"");
    EXPECT_EQ(store()->getStringForKey("empty", "default"), "");
    EXPECT_TRUE(std::filesystem::exists(dbPath()));
    EXPECT_TRUE(logged.empty());
}

TEST_F(UserDefaultTest, TheStoreOpensInTheWritableFolderByDefaultOrInAFolderItCreates) {
    engine::FileUtils::getInstance()->setWritablePath(dir / "data");
    UserDefault::resetForPath("");
    store()->setIntegerForKey("FirstGame", 1);
    store()->flush();
    EXPECT_TRUE(std::filesystem::exists(dir / "data/UserDefault.sqlite"));
    engine::FileUtils::destroyInstance();

    UserDefault::resetForPath(dir / "not/yet/there");
    store()->setIntegerForKey("FirstGame", 2);
    UserDefault::resetForPath(dir / "not/yet/there");  // closes; the next use reopens
    EXPECT_EQ(store()->getIntegerForKey("FirstGame", 0), 2);
    EXPECT_TRUE(logged.empty());
}

TEST_F(UserDefaultTest, EveryWriteIsTraced) {
    std::vector<std::string> lines;
    engine::Trace::setSink([&](const std::string& l) { lines.push_back(l); });
    engine::Trace::setTime(2);
    store()->setBoolForKey("IS_SOUND_ON", false);
    store()->setBoolForKey("manIsOpen", true);
    store()->setIntegerForKey("n", -5);
    store()->setFloatForKey("f", 0.25f);
    store()->setFloatForKey("g", 1e-7f);
    store()->setStringForKey("s", "a b");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "2.000 setting IS_SOUND_ON false",
                         "2.000 setting manIsOpen true",
                         "2.000 setting n -5",
                         "2.000 setting f 0.25",
                         "2.000 setting g 1e-07",
                         "2.000 setting s a b",
                     }));
}

TEST_F(UserDefaultTest, AValueOfAnotherTypeReadsAsTheDefaultWithALogLine) {
    struct Case {
        std::string stored;
        bool asBool;
        int asInt;
        float asFloat;
    };
    // Defaults used below: bool true, int -1, float -1.
    const std::vector<Case> cases = {
        {"true", true, -1, -1.0f},     {"false", false, -1, -1.0f}, {"1", true, 1, 1.0f},
        {"0", false, 0, 0.0f},         {"12", true, 12, 12.0f},     {"2.5", true, -1, 2.5f},
        {"abc", true, -1, -1.0f},      {"", true, -1, -1.0f},       {"99999999999", true, -1, 1e11f},
        {"7 apples", true, -1, -1.0f}, {"nan", true, -1, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored '" + c.stored + "'");
        store()->setStringForKey("k", c.stored);
        EXPECT_EQ(store()->getBoolForKey("k", true), c.asBool);
        EXPECT_EQ(store()->getIntegerForKey("k", -1), c.asInt);
        EXPECT_EQ(store()->getFloatForKey("k", -1.0f), c.asFloat);
    }
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("'k'"), std::string::npos);
}

TEST_F(UserDefaultTest, ACorruptFileIsMovedAsideAndReplacedByAnEmptyStore) {
    store()->setStringForKey("keep", "old");
    UserDefault::destroyInstance();
    std::filesystem::remove(dbPath() + "-wal");
    std::filesystem::remove(dbPath() + "-shm");
    dir.write(UserDefault::kFileName, std::string(4096, '\x5a'));
    reopen();

    EXPECT_EQ(store()->getStringForKey("keep", "default"), "default");
    EXPECT_TRUE(std::filesystem::exists(dbPath() + ".corrupt"));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find(dbPath()), std::string::npos);

    store()->setStringForKey("fresh", "new");
    reopen();
    EXPECT_EQ(store()->getStringForKey("fresh", ""), "new");
    EXPECT_EQ(integrityOf(dbPath()), "ok");
}

TEST_F(UserDefaultTest, AnUnusableFolderKeepsSettingsInMemoryForTheRun) {
    std::string notAFolder = dir.write("plain-file", "x");
    UserDefault::resetForPath(notAFolder);
    store()->setBoolForKey("IS_SOUND_ON", false);
    EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true));
    EXPECT_FALSE(logged.empty());
    EXPECT_FALSE(std::filesystem::exists(notAFolder + ".corrupt"));
}

// A child writes ever larger values and reports each one after its setter
// returned; it is killed at a random moment. The store must then hold the
// last reported value or the one being written when the kill came.
TEST_F(UserDefaultTest, AKillDuringWritesLeavesALastWrittenValueAndAnIntactFile) {
    std::mt19937 rng(std::random_device{}());
    int lastReported = 0;
    for (int round = 0; round < 4; ++round) {
        UserDefault::destroyInstance();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            UserDefault::resetForPath(dir.path());
            UserDefault* ud = UserDefault::getInstance();
            for (int v = ud->getIntegerForKey("counter", 0) + 1; v < 100000000; ++v) {
                ud->setIntegerForKey("counter", v);
                ud->setStringForKey("text",
                                    std::to_string(v) + std::string(static_cast<size_t>(v % 300), 'x'));
                if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(2);
            }
            ::_exit(1);
        }
        ::close(fds[1]);
        int v = 0;
        ASSERT_EQ(::read(fds[0], &v, sizeof v), static_cast<ssize_t>(sizeof v));  // writing has begun
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 120)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        lastReported = v;
        while (::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) lastReported = v;
        ::close(fds[0]);

        EXPECT_EQ(integrityOf(dbPath()), "ok");
        reopen();
        int stored = store()->getIntegerForKey("counter", -1);
        EXPECT_GE(stored, lastReported);
        EXPECT_LE(stored, lastReported + 1);
        std::string text = store()->getStringForKey("text", "");
        int textValue = std::atoi(text.c_str());
        EXPECT_TRUE(textValue == stored || textValue == stored - 1) << text.substr(0, 12) << " vs " << stored;
        EXPECT_EQ(text.size(), std::to_string(textValue).size() + static_cast<size_t>(textValue % 300));
    }
    EXPECT_GT(lastReported, 4);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".corrupt"));
}
