/*
 * Exercises FileUtils against real folders: lookup through search paths, whole-file reads, writes
 * that replace a file, and the removal of temporaries left by killed writers. The fixture swaps in
 * a new shared instance and a collecting log sink before a test and puts the old sink back
 * afterwards, so results and log lines are checked together. Results on disk are read back without
 * FileUtils. The last test forks processes to get temporary names with the pid of a dead and of a
 * living writer.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

using engine::testing::TempDir;

using engine::FileUtils;

namespace {

// Reads through the standard library, so a check does not lean on the code under test. A file that
// cannot be opened gives "" just as an empty one does.
std::string readBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// FileUtils and the log sink are shared by the whole process, so a test that needs either goes
// through this fixture to start and end with a known state.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Search paths and the root live in the instance; without a new one those of an earlier
        // test would take part in the lookups here.
        FileUtils::destroyInstance();
        fu = FileUtils::getInstance();
        oldSink = engine::setLogSink([this](const std::string& l) { logged.push_back(l); });
    }
    void TearDown() override {
        // The sink set in SetUp() holds `this`, so it has to go before the fixture's members are
        // destroyed.
        engine::setLogSink(oldSink);
        FileUtils::destroyInstance();
    }

    TempDir dir;
    // Has to be fetched again after a destroyInstance(), as the lookup test does for each row.
    FileUtils* fu = nullptr;
    std::vector<std::string> logged;
    engine::LogSink oldSink;
};

}  // namespace

// The files differ in content by folder, so the text read back tells which folder won. With "UI"
// then "^Config", Config goes to the front and shared.txt reads "config" instead of "ui".
// "Config/Item.json" exists under neither UI/ nor Config/, so the root, tried last, supplies it. A
// folder of the wanted name does not count as a file.
TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndTheRootLast) {
    TempDir outside;
    dir.write("assets/shared.txt", "root");
    dir.write("assets/UI/shared.txt", "ui");
    dir.write("assets/Config/shared.txt", "config");
    dir.write("assets/Config/Item.json", "item");
    dir.write("assets/UI/UI_Home.json", "home");
    dir.write("assets/Config/sub/deep.json", "deep");
    dir.write("assets/UI/folder/keep", "");
    outside.write("shared.txt", "outside");

    struct Case {
        std::vector<std::string> paths;  // added in order; a leading '^' means front
        std::string name;
        std::string expected;  // text of the file found, or "-" for none
    };
    const std::string abs = outside.path();
    const std::vector<Case> cases = {
        {{}, "shared.txt", "root"},
        {{"UI", "Config"}, "shared.txt", "ui"},
        {{"UI", "Config"}, "UI_Home.json", "home"},
        {{"UI", "Config"}, "Config/Item.json", "item"},
        {{"UI", "Config"}, "Item.json", "item"},
        {{"UI", "Config"}, "sub/deep.json", "deep"},
        {{"UI", "^Config"}, "shared.txt", "config"},
        {{"UI/", "Config/", "UI"}, "shared.txt", "ui"},
        {{"Config", abs}, "shared.txt", "config"},
        {{"^" + abs, "Config"}, "shared.txt", "outside"},
        {{"UI", "Config"}, "missing.txt", "-"},
        {{"UI", "Config"}, "folder", "-"},
        {{"UI", "Config"}, "", "-"},
        {{}, outside / "shared.txt", "outside"},
        {{}, outside / "nothing.txt", "-"},
    };
    for (const auto& c : cases) {
        // addSearchPath() adds to what is there, so a row needs an instance without the paths of
        // the row before.
        FileUtils::destroyInstance();
        fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(dir / "assets");
        for (const auto& p : c.paths) {
            // '^' belongs to this table and is cut off before the call: "^Config" becomes
            // addSearchPath("Config", true).
            if (!p.empty() && p[0] == '^')
                fu->addSearchPath(p.substr(1), true);
            else
                fu->addSearchPath(p);
        }
        std::string found = fu->fullPathForFilename(c.name);
        SCOPED_TRACE("name '" + c.name + "' found at '" + found + "'");
        // A name that is not found gives an empty path, and isFileExist() has to agree with it.
        if (c.expected == "-") {
            EXPECT_EQ(found, "");
            EXPECT_FALSE(fu->isFileExist(c.name));
        } else {
            // Ends the test here, since the checks below would otherwise try to read a file with
            // an empty name.
            ASSERT_FALSE(found.empty());
            EXPECT_EQ(readBack(found), c.expected);
            EXPECT_EQ(fu->getStringFromFile(c.name), c.expected);
            EXPECT_TRUE(fu->isFileExist(c.name));
        }
    }
}

TEST_F(FileUtilsTest, SearchPathsKeepTheirSpellingWithATrailingSlashAndNoDuplicates) {
    fu->addSearchPath("UI");
    fu->addSearchPath("Config");
    fu->addSearchPath("UI/");
    fu->addSearchPath("Front", true);
    // "UI/" equals the earlier "UI" once the slash is added, so it is dropped and the first one
    // keeps its place; "Front" goes ahead of both.
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"Front/", "UI/", "Config/"}));
    // Replaces the whole list, so "Front/" and the others are gone, and the second "a" is dropped
    // as a duplicate.
    fu->setSearchPaths({"a", "b/", "a"});
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"a/", "b/"}));
}

TEST_F(FileUtilsTest, WholeFilesReadByteForByteAndMissingOnesReadEmptyWithALogLine) {
    // The length is given because the text holds a zero byte; built from the bare literal the
    // string would end after "a".
    std::string binary("a\0b\xff\n", 5);
    dir.write("bin.dat", binary);
    dir.write("empty.txt", "");
    fu->setDefaultResourceRootPath(dir.path());

    EXPECT_EQ(fu->getStringFromFile("bin.dat"), binary);
    std::vector<uint8_t> data = fu->getDataFromFile("bin.dat");
    EXPECT_EQ(std::string(data.begin(), data.end()), binary);
    // An empty file and a missing one both read as ""; only the log line tells them apart, hence
    // the check that nothing was logged so far.
    EXPECT_EQ(fu->getStringFromFile("empty.txt"), "");
    EXPECT_TRUE(logged.empty());

    EXPECT_EQ(fu->getStringFromFile("Config/text.json"), "");
    EXPECT_TRUE(fu->getDataFromFile("nope.png").empty());
    // One line for each failed read, in the order of the calls.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("Config/text.json"), std::string::npos);
    EXPECT_NE(logged[1].find("nope.png"), std::string::npos);
}

TEST_F(FileUtilsTest, AFileOverTheCapIsRefusedUnreadWithItsNameAndSize) {
    // Sparse: a byte past the cap costs no disk, and no read would touch it.
    dir.write("huge.png", "");
    // One byte over the cap is the smallest size that has to be refused.
    std::filesystem::resize_file(dir.path() + "/huge.png", FileUtils::kMaxReadBytes + 1);
    dir.write("small.png", "ok");
    fu->setDefaultResourceRootPath(dir.path());

    EXPECT_TRUE(fu->getDataFromFile("huge.png").empty());
    EXPECT_EQ(fu->getStringFromFile("huge.png"), "");
    ASSERT_EQ(logged.size(), 2u);
    for (const std::string& line : logged) {
        EXPECT_NE(line.find("huge.png"), std::string::npos) << line;
        EXPECT_NE(line.find("larger than the 32 MiB a file may be"), std::string::npos) << line;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    // The static reader logs nothing the test looks for; it hands the reason back in `error`, and
    // takes a full path, so the name is resolved first.
    EXPECT_FALSE(FileUtils::readFileBytes(fu->fullPathForFilename("huge.png"), bytes, error));
    EXPECT_EQ(error, engine::fileTooLargeText());
    // `bytes` and `error` are reused from the refused read, so this also shows that a failure
    // leaves nothing behind that spoils the next read.
    EXPECT_TRUE(FileUtils::readFileBytes(fu->fullPathForFilename("small.png"), bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ok");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedWithATrailingSlash) {
    // Neither "data" nor "nested" exists yet; setting the path has to make both.
    fu->setWritablePath(dir / "data/nested");
    EXPECT_EQ(fu->getWritablePath(), dir / "data/nested/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/nested"));
}

TEST_F(FileUtilsTest, WritesReplaceWholeFilesAndLeaveNoTemporaryBehind) {
    fu->setWritablePath(dir / "data");
    std::string target = fu->getWritablePath() + "photos/shot.png";

    ASSERT_TRUE(fu->writeStringToFile("first version, longer", target));
    // Shorter than the first text on purpose: 3 bytes written over the old 21 in place would leave
    // the old tail behind "2nd".
    ASSERT_TRUE(fu->writeDataToFile({'2', 'n', 'd'}, target));
    EXPECT_EQ(readBack(target), "2nd");

    // A failing write (the target is a folder) reports false and cleans up.
    std::filesystem::create_directories(fu->getWritablePath() + "taken");
    // A file cannot take the place of a folder, so the write fails at its last step and its
    // temporary has to be removed.
    EXPECT_FALSE(fu->writeStringToFile("x", fu->getWritablePath() + "taken"));
    EXPECT_FALSE(logged.empty());

    std::vector<std::string> names;
    // Walks subfolders too, so a temporary left beside either target would show up as an extra
    // name.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "data"))
        names.push_back(e.path().filename().string());
    // The iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"photos", "shot.png", "taken"}));
}

// Inside the writable folder every component is resolved there: a folder or
// file link planted in it never lets a write land outside, while plain
// folders on the way are made.
TEST_F(FileUtilsTest, WritesInTheWritableFolderNeverFollowALinkOut) {
    TempDir outside;
    std::string victim = outside.write("victim.png", "keep");
    std::string data = dir / "data";
    fu->setWritablePath(data);
    std::filesystem::create_symlink(outside.path(), data + "/sub");
    std::filesystem::create_symlink(victim, data + "/photo.png");
    // Points at a file that does not exist: following it would create "nowhere" outside, which the
    // count of entries below would show.
    std::filesystem::create_symlink(outside / "nowhere", data + "/dangling.png");
    std::filesystem::create_directories(data + "/real");
    std::filesystem::create_symlink(outside.path(), data + "/real/deeper");
    const std::vector<uint8_t> bytes = {1, 2, 3};
    // Covers a link as first folder, as the file itself, with no target, below a plain folder, and
    // with a new folder to be made beyond it.
    for (const char* name :
         {"sub/photo.png", "photo.png", "dangling.png", "real/deeper/photo.png", "sub/new/photo.png"}) {
        SCOPED_TRACE(name);
        logged.clear();
        EXPECT_FALSE(fu->writeDataInWritableFolder(bytes, name));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(name), std::string::npos) << logged[0];
    }
    EXPECT_EQ(readBack(victim), "keep");
    // The single entry is victim.png; anything a write had made through a link would raise the
    // count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.path()),
                            std::filesystem::directory_iterator()),
              1);

    // "real" exists and "made" does not, so plain folders are walked or created as needed.
    EXPECT_TRUE(fu->writeDataInWritableFolder(bytes, "real/made/here.png"));
    EXPECT_EQ(readBack(data + "/real/made/here.png"), std::string("\x01\x02\x03"));
    EXPECT_TRUE(fu->writeDataInWritableFolder({9}, "real/made/here.png"));
    EXPECT_EQ(readBack(data + "/real/made/here.png"), std::string("\x09"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data + "/real/made"),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

// Works on the text alone, without any file. Dots matter only when they fill a component:
// "a..b.png" passes and "photos/.." does not. Also refused are an empty name, a slash at either
// end, a backslash and a zero byte; the two names with a zero byte are built with a length so that
// the byte stays in.
TEST(FileUtilsSafeName, OnlyPlainRelativeNamesPass) {
    struct Case {
        std::string name;
        bool safe;
    };
    const std::vector<Case> cases = {
        {"photo.png", true},
        {"photos/2024/photo.png", true},
        {"./photo.png", true},
        {"a..b.png", true},
        {"..png", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../photo.png", false},
        {"photos/../../etc/passwd", false},
        {"photos/..", false},
        {"/etc/passwd", false},
        {"//server/share", false},
        {"photos/", false},
        {"photos\\..\\x.png", false},
        {"win\\name.png", false},
        {std::string("photo.png\0.txt", 14), false},
        {std::string("\0", 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileUtils::isSafeRelativeName(c.name), c.safe) << "'" << c.name << "'";
}

namespace {

// A process killed while it writes "NAME.tmp-PID-0" in `folder`: really
// started, half written, really killed. Its pid is gone afterwards.
pid_t killedMidWrite(const std::string& folder, const std::string& leaf) {
    // The child uses this pipe to say that its file is half written.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        // The name is built in the child, because it has to carry the pid of the process that gets
        // killed.
        std::string temp = folder + "/" + leaf + ".tmp-" + std::to_string(::getpid()) + "-0";
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        char half[512] = {};
        // _exit() leaves at once, without running the exit handlers and static destructors the
        // child inherited from the test program.
        if (fd < 0 || ::write(fd, half, sizeof half) != static_cast<ssize_t>(sizeof half)) ::_exit(3);
        char go = 1;
        if (::write(ready[1], &go, 1) != 1) ::_exit(4);
        for (;;) ::pause();
    }
    char go = 0;
    // Blocks until the child has reported; a kill before that could come too early to leave a
    // file.
    bool started = ::read(ready[0], &go, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for by now; an unreaped one would still count as an existing
    // process and its file as one in use.
    return started ? child : -1;
}

}  // namespace

// What a kill mid-write leaves in the writable folder goes at the next start;
// a write of a program still running, and anything not named as ours, stays.
TEST_F(FileUtilsTest, TemporaryFilesOfKilledWritesGoAtTheNextStart) {
    fu->setWritablePath(dir.path());
    pid_t killed = killedMidWrite(dir.path(), "photo-20270101-120000.png");
    ASSERT_GT(killed, 0);
    std::string leftover = "photo-20270101-120000.png.tmp-" + std::to_string(killed) + "-0";
    ASSERT_TRUE(std::filesystem::exists(dir / leftover));

    // Stands for a writer that is still running; all it has to do is exist, so that its pid is
    // taken.
    pid_t alive = ::fork();
    if (alive == 0) {
        for (;;) ::pause();
    }
    std::string running = "UserDefault.json.tmp-" + std::to_string(alive) + "-1";
    dir.write(running, "a write going on");
    // Each name misses the pattern in one way: no pid, a counter that is no number, nothing before
    // ".tmp-", no suffix at all.
    const std::string kept[] = {"notes.tmp-abc", "photo.png.tmp-" + std::to_string(killed) + "-x", ".tmp-1-1",
                                "photo.png"};
    for (const std::string& name : kept) dir.write(name, "mine");
    // The name fits and the pid is dead, but it is a link and has to stay.
    std::filesystem::create_symlink(dir / "photo.png",
                                    dir / ("link.png.tmp-" + std::to_string(killed) + "-2"));
    dir.write("sub/inner.png.tmp-" + std::to_string(killed) + "-0", "deeper");

    // Has to run while the second child lives, or the "running" file would count as a leftover
    // too. The 1 is the leftover in the folder itself; the fitting name under sub/ is not counted.
    EXPECT_EQ(fu->removeLeftoverTemporaries(), 1);
    ::kill(alive, SIGKILL);
    ::waitpid(alive, nullptr, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / leftover));
    EXPECT_TRUE(std::filesystem::exists(dir / running));
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / ("link.png.tmp-" + std::to_string(killed) + "-2")));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find(leftover), std::string::npos) << logged.back();
}
