/*
 * Checks that settings kept by UserDefault in an SQLite file survive restarts, kills, locks held
 * by other processes, full or read-only storage, and files that are damaged or foreign. The
 * fixture points the store at a folder of its own; the file is opened at the next use, so a test
 * can plant or damage it first. Tests then set values, reopen and read back, often asking for the
 * opposite default so that a right answer can only be the stored one. Separate SQLite connections
 * show what is really on disk, while log and trace lines show what the store reported as lost or
 * stored.
 */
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
#include "support/LogCapture.h"
#include "support/NoRootOverride.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"

using engine::testing::SmallDisk;
using engine::testing::TempDir;

using engine::UserDefault;

namespace {

// Holds the folder and the log of one test. The sink is set before the store is pointed at the
// folder, so messages about opening it are caught as well.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldSink = engine::setLogSink([this](const std::string& l) { logged.push_back(l); });
        UserDefault::resetForPath(dir.path());
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        // Takes away a sink that a test left set, so that later tests do not call it.
        engine::Trace::setSink(nullptr);
        engine::setLogSink(oldSink);
    }
    // Asks for the instance at each call, since tests destroy and replace it; a pointer kept
    // across reopen() would be stale.
    UserDefault* store() { return UserDefault::getInstance(); }
    // Also the stem of the neighbours the tests look for: "-wal", "-shm" and ".corrupt".
    std::string dbPath() const { return dir / UserDefault::kFileName; }
    // Forgets the open connection as a restarted program would.
    void reopen() { UserDefault::resetForPath(dir.path()); }

    TempDir dir;
    std::vector<std::string> logged;
    engine::LogSink oldSink;
};

// Opens without the create flag, so a missing file gives "cannot open" and not the "ok" of a new
// empty database. Write access lets SQLite recover the log a killed writer left.
std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // An intact file answers with the single row "ok"; otherwise the first row describes a
        // problem. A file that is no database leaves the verdict as it was set.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Comes before the close, because sqlite3_close() refuses while a statement is open. It
        // accepts null when prepare failed.
        sqlite3_finalize(st);
    }
    // A failed open usually hands back a handle too, and that has to be closed as well.
    sqlite3_close(db);
    return verdict;
}

// Runs `sql` on a connection of its own; "" or the error.
std::string execOn(const std::string& path, const std::string& sql) {
    // Unlike the two other helpers, this one creates a missing file, which is how tests plant a
    // store before UserDefault sees it.
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) error = "cannot open";
    char* message = nullptr;
    if (error.empty() && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        error = message ? message : "error";
    // The message is allocated by SQLite and goes back through its own free, which accepts null.
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

// The first column of the first row `sql` answers, "" when none.
std::string queryOn(const std::string& path, const std::string& sql) {
    // Read-only, so that looking neither creates nor changes the file. A missing row, an SQL error
    // and an empty value all answer "", so a test expecting "" cannot tell them apart.
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // The column is null for an SQL NULL, and a std::string must not be built from a null
        // pointer.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// The trace's `setting` lines from now on, the time cut off.
void traceSettingsInto(std::vector<std::string>& traced) {
    // Captures the vector by reference, so it has to outlive the sink. "2.000 setting n -5" is
    // kept as "setting n -5".
    engine::Trace::setSink([&traced](const std::string& l) {
        if (l.find(" setting ") != std::string::npos) traced.push_back(l.substr(l.find("setting")));
    });
}

// Another process that opens the store, runs `sql` (which leaves a lock
// held) and keeps the lock until release(), or for `holdMs` on its own.
class LockHolder {
public:
    // Returns once the child has the lock or has failed, so held() is settled from then on. A
    // negative `holdMs` means that the child waits for release().
    LockHolder(const std::string& path, const std::string& sql, int holdMs = -1) {
        // `ready` carries the child's report to the parent, `go` the parent's release to the
        // child.
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            // Opened after the fork, because an SQLite connection must not be carried into a child
            // process.
            sqlite3* db = nullptr;
            if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                ::_exit(3);
            char c = 1;
            // Sent only after the SQL succeeded. A child that exits earlier closes its end, the
            // parent's read gets nothing, and held() stays false.
            if (::write(ready[1], &c, 1) != 1) ::_exit(4);
            if (holdMs >= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            else if (::read(go[0], &c, 1) != 1)
                ::_exit(5);
            // Keeps the row the SQL inserted, so tests can check that the store left another
            // program's data alone.
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            // Needed besides the COMMIT: in exclusive locking mode the file lock lasts until the
            // connection closes.
            sqlite3_close(db);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        release_ = go[1];
        waitsForRelease_ = holdMs < 0;
        char c = 0;
        held_ = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    // Ends the child even when a failed ASSERT leaves the test early.
    ~LockHolder() { release(); }
    bool held() const { return held_; }
    /// Lets the lock go and waits for the process to end; true when it ended well.
    bool release() {
        // False as well on a second call, so the destructor has nothing to do after an explicit
        // release().
        if (child_ <= 0) return false;
        char c = 1;
        // A child on a timer never reads the pipe, so nothing is sent to it and the wait below
        // lasts until its time is up.
        if (waitsForRelease_ && ::write(release_, &c, 1) != 1) return false;
        ::close(release_);
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = -1;
        // The exit codes 3, 4 and 5 mark the step at which the child failed; only 0 counts as
        // ended well.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t child_ = -1;
    int release_ = -1;
    bool held_ = false;
    bool waitsForRelease_ = true;
};

}  // namespace

TEST_F(UserDefaultTest, ValuesOfEveryTypeSurviveReopeningAndMissingKeysGiveTheDefault) {
    EXPECT_TRUE(store()->getBoolForKey("IS_SOUND_ON", true));
    EXPECT_FALSE(store()->getBoolForKey("boyIsOpen", false));
    EXPECT_EQ(store()->getIntegerForKey("count", 7), 7);
    EXPECT_EQ(store()->getStringForKey("name", "none"), "none");

    store()->setBoolForKey("IS_SOUND_ON", false);
    store()->setBoolForKey("girlIsOpen", true);
    // The smallest int, written as a difference because 2147483648 on its own does not fit an int.
    store()->setIntegerForKey("count", -2147483647 - 1);
    store()->setIntegerForKey("level", 42);
    store()->setIntegerForKey("level", 43);
    // 0.1 has no exact binary form, and the check after reopening is for equality, so the stored
    // text needs enough digits to give the same float back.
    store()->setFloatForKey("volume", 0.1f);
    // A four-byte UTF-8 character and both kinds of quote, which would break an SQL statement put
    // together from plain text.
    store()->setStringForKey("name", "Zoë \xF0\x9F\x98\x80 it's \"quoted\"");
    // An empty value is still a value: reading it later must give "" and not the default.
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
    // Comes before the store's next use, because that is when the file is made in this folder.
    engine::FileUtils::getInstance()->setWritablePath(dir / "data");
    UserDefault::resetForPath("");
    store()->setIntegerForKey("FirstGame", 1);
    store()->flush();
    // Spells the file name out, so a changed constant, which would lose sight of existing
    // settings, fails here.
    EXPECT_TRUE(std::filesystem::exists(dir / "data/UserDefault.sqlite"));
    // The shared instance still points into this test's folder, which is about to be deleted.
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
    // Fixes the time that starts each trace line, so whole lines can be compared.
    engine::Trace::setTime(2);
    store()->setBoolForKey("IS_SOUND_ON", false);
    store()->setBoolForKey("manIsOpen", true);
    store()->setIntegerForKey("n", -5);
    store()->setFloatForKey("f", 0.25f);
    store()->setFloatForKey("g", 1e-7f);
    store()->setStringForKey("s", "a b");
    // Comparing the whole list shows one line for each set, in call order, with the values written
    // as text.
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
    // Text is converted only if all of it is a number of the type asked for. "2.5" gives the
    // default -1 as int and 2.5 as float; "99999999999" is too large for an int but reads as 1e11;
    // "7 apples" is no number at all. As bool, "true", "false" and numbers count, with "12" being
    // true.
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
        // Each row overwrites the same key, so all three getters read the same stored text.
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
    // Closes the file before the test writes over it behind the store's back.
    UserDefault::destroyInstance();
    // A log left from the good store could be applied to the damaged file; without it the junk is
    // all SQLite finds.
    std::filesystem::remove(dbPath() + "-wal");
    std::filesystem::remove(dbPath() + "-shm");
    // 4096 equal bytes have no SQLite header, so the file cannot pass for a database.
    dir.write(UserDefault::kFileName, std::string(4096, '\x5a'));
    reopen();

    EXPECT_EQ(store()->getStringForKey("keep", "default"), "default");
    EXPECT_TRUE(std::filesystem::exists(dbPath() + ".corrupt"));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find(dbPath()), std::string::npos);

    store()->setStringForKey("fresh", "new");
    // Reads from disk again, which shows that the replacement is a real file and not a store in
    // memory.
    reopen();
    EXPECT_EQ(store()->getStringForKey("fresh", ""), "new");
    EXPECT_EQ(integrityOf(dbPath()), "ok");
}

TEST_F(UserDefaultTest, AnUnusableFolderKeepsSettingsInMemoryForTheRun) {
    std::string notAFolder = dir.write("plain-file", "x");
    // The path names a plain file, so no folder can be made there and no store opened in it.
    UserDefault::resetForPath(notAFolder);
    store()->setBoolForKey("IS_SOUND_ON", false);
    EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true));
    EXPECT_FALSE(logged.empty());
    // Nothing here was a damaged store, so nothing may be moved aside.
    EXPECT_FALSE(std::filesystem::exists(notAFolder + ".corrupt"));
}

// A child writes ever larger values and reports each one after its setter
// returned; it is killed at a random moment. The store must then hold the
// last reported value or the one being written when the kill came.
TEST_F(UserDefaultTest, AKillDuringWritesLeavesALastWrittenValueAndAnIntactFile) {
    // Seeded anew for each run, so the kill falls at different points from run to run.
    std::mt19937 rng(std::random_device{}());
    int lastReported = 0;
    for (int round = 0; round < 4; ++round) {
        // The parent's connection has to be closed before the fork; the child opens its own.
        UserDefault::destroyInstance();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            UserDefault::resetForPath(dir.path());
            UserDefault* ud = UserDefault::getInstance();
            // Carries on from the stored counter, so the values grow across rounds and an old one
            // cannot pass for a new one.
            for (int v = ud->getIntegerForKey("counter", 0) + 1; v < 100000000; ++v) {
                // Two separate writes, counter first. The text is the number followed by v % 300
                // letters, so 301 gives "301x", and its length can be checked against its own
                // number.
                ud->setIntegerForKey("counter", v);
                ud->setStringForKey("text",
                                    std::to_string(v) + std::string(static_cast<size_t>(v % 300), 'x'));
                // Reported only after both setters returned. So small a write to a pipe is not
                // split, so the parent never reads half a number.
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
        // The child has to die by the signal; an exit of its own means that a report failed or it
        // ran out of numbers.
        ASSERT_TRUE(WIFSIGNALED(status));
        // Reports sent before the kill are still in the pipe. They are read to the end, which
        // comes because both write ends are closed.
        lastReported = v;
        while (::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) lastReported = v;
        ::close(fds[0]);

        EXPECT_EQ(integrityOf(dbPath()), "ok");
        reopen();
        int stored = store()->getIntegerForKey("counter", -1);
        EXPECT_GE(stored, lastReported);
        // With 41 reported last, the counter is 41, or 42 when the kill came after that write but
        // before its report.
        EXPECT_LE(stored, lastReported + 1);
        std::string text = store()->getStringForKey("text", "");
        int textValue = std::atoi(text.c_str());
        // The text may be one behind: killed between the two setters, the store holds counter 42
        // and text 41.
        EXPECT_TRUE(textValue == stored || textValue == stored - 1) << text.substr(0, 12) << " vs " << stored;
        // A half-written text would not have the length its number calls for.
        EXPECT_EQ(text.size(), std::to_string(textValue).size() + static_cast<size_t>(textValue % 300));
    }
    // Each of the four rounds reports at least one value, so 4 would be reached with a single
    // write per round; more shows that kills also fell into a run of writes.
    EXPECT_GT(lastReported, 4);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".corrupt"));
}

// A store that can be read but not written is read: the stored "sound off"
// holds and the store is not mistaken for an empty one; what the run changes
// lasts for the run only, is logged, and is not traced as stored.
TEST_F(UserDefaultTest, AReadOnlyFileOrFolderIsReadAndChangesLastForTheRun) {
    // A read-only folder is a case of its own: the file may be writable, but SQLite cannot create
    // its log beside it.
    const struct {
        const char* name;
        bool folder;  // read-only folder (else a read-only file)
    } cases[] = {{"read-only file", false}, {"read-only folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        UserDefault::resetForPath(here.path());
        store()->setBoolForKey("IS_SOUND_ON", false);
        store()->setBoolForKey("FirstGame", true);
        UserDefault::destroyInstance();
        std::string file = here / UserDefault::kFileName;
        // A clean close folds the log into the file, so the main file alone holds both values
        // before it is made read-only.
        ASSERT_FALSE(std::filesystem::exists(file + "-wal"));
        namespace fs = std::filesystem;
        // The execute bit is what allows files inside the folder to be reached once writing is
        // off.
        fs::permissions(c.folder ? here.path() : file,
                        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read);
        std::vector<std::string> traced;
        engine::Trace::setSink([&](const std::string& l) {
            if (l.find(" setting ") != std::string::npos) traced.push_back(l);
        });
        {
            // Permission bits do not bind root, and the case means something only if the writes
            // below are refused.
            engine::testing::NoRootOverride asAnyone;
            engine::testing::LogCapture log;
            UserDefault::resetForPath(here.path());
            EXPECT_TRUE(store()->isReadable());
            EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true));
            EXPECT_TRUE(store()->getBoolForKey("FirstGame", false));
            store()->setBoolForKey("IS_SOUND_ON", true);
            EXPECT_TRUE(store()->getBoolForKey("IS_SOUND_ON", false)) << "the run keeps what it set";
            EXPECT_TRUE(log.has({"cannot store 'IS_SOUND_ON'", file})) << log.all();
            // Drops what the run kept in memory, so the next read shows the file as it is.
            UserDefault::resetForPath(here.path());
            EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true)) << "nothing was written";
            // Closed while the permissions still hold, so the last attempt to store cannot succeed
            // either.
            UserDefault::destroyInstance();
        }
        EXPECT_TRUE(traced.empty()) << traced.front();
        // The sink refers to `traced`, which ends with this round of the loop.
        engine::Trace::setSink(nullptr);
        // Gives write access back so that the temporary folder can be emptied.
        fs::permissions(c.folder ? here.path() : file, fs::perms::owner_all);
    }
}

// Another program holding the write lock never makes a setter wait: the
// write is kept, in order, and stored (and only then traced) on a later
// frame once the lock is gone, or when the store closes.
TEST_F(UserDefaultTest, WritesKeptBackByAnotherProgramsLockAreStoredInOrderLater) {
    // Creates the table the other process inserts into.
    store()->setBoolForKey("IS_SOUND_ON", false);
    UserDefault::destroyInstance();
    std::vector<std::string> traced;
    traceSettingsInto(traced);
    {
        // IMMEDIATE takes the write lock at once instead of at the first write.
        LockHolder other(dbPath(), "BEGIN IMMEDIATE; INSERT OR REPLACE INTO data VALUES('other', 'x')");
        ASSERT_TRUE(other.held());
        reopen();
        EXPECT_TRUE(store()->isReadable());
        EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true)) << "a writer's lock does not stop reading";
        store()->setBoolForKey("IS_SOUND_ON", true);
        store()->setBoolForKey("manIsOpen", true);
        // Sets the first key again after another one. Three writes have to stay queued: merging
        // the two would change the order seen in the trace.
        store()->setBoolForKey("IS_SOUND_ON", false);
        store()->flush();
        UserDefault::retryPending();
        EXPECT_EQ(store()->pendingCount(), 3u);
        EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true)) << "the run sees its own last value";
        EXPECT_TRUE(traced.empty());
        // Waits for the process to end, so the lock is certainly gone before the retry.
        ASSERT_TRUE(other.release());
    }
    UserDefault::retryPending();
    EXPECT_EQ(store()->pendingCount(), 0u);
    EXPECT_EQ(traced, (std::vector<std::string>{"setting IS_SOUND_ON true", "setting manIsOpen true",
                                                "setting IS_SOUND_ON false"}));
    EXPECT_EQ(queryOn(dbPath(), "SELECT value FROM data WHERE key = 'IS_SOUND_ON'"), "false");
    // The row of the other program shows that the store added its writes to the file and did not
    // replace it.
    EXPECT_EQ(queryOn(dbPath(), "SELECT value FROM data WHERE key = 'other'"), "x");

    // Still locked when the program ends: closing waits a bounded time for it.
    {
        // Lets go by itself after 300 ms, so destroyInstance() below starts while the lock is held
        // and still has to get the write in.
        LockHolder other(dbPath(), "BEGIN IMMEDIATE; INSERT OR REPLACE INTO data VALUES('other', 'y')", 300);
        ASSERT_TRUE(other.held());
        store()->setBoolForKey("boyIsOpen", true);
        EXPECT_EQ(store()->pendingCount(), 1u);
        UserDefault::destroyInstance();
    }
    EXPECT_EQ(queryOn(dbPath(), "SELECT value FROM data WHERE key = 'boyIsOpen'"), "true");
    engine::Trace::setSink(nullptr);
}

// A full disk refuses a write: it stays queued, untraced, and is tried again
// once a frame until it lands; a set meanwhile queues behind it without a
// write of its own. The unlock is on disk once the trace says so.
TEST_F(UserDefaultTest, AWriteTheFullDiskRefusesIsKeptAndStoredOnceThereIsRoom) {
    SmallDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.why();
    std::vector<std::string> traced;
    traceSettingsInto(traced);
    UserDefault::resetForPath(disk.path());
    store()->setBoolForKey("IS_SOUND_ON", true);
    store()->flush();  // the log folded into the file: the next write needs new room
    disk.fill();
    store()->setBoolForKey("girlIsOpen", true);
    // Several refused retries must leave one queued write, neither dropping nor doubling it.
    for (int frame = 0; frame < 3; ++frame) UserDefault::retryPending();
    EXPECT_EQ(store()->pendingCount(), 1u);
    EXPECT_TRUE(store()->getBoolForKey("girlIsOpen", false)) << "the run sees what it set";
    EXPECT_EQ(traced, std::vector<std::string>{"setting IS_SOUND_ON true"});

    disk.empty();
    // There is room now, yet this write must not overtake the one that is waiting; it joins the
    // queue.
    store()->setBoolForKey("waiterIsOpen", true);
    store()->flush();  // as the game does after every set
    EXPECT_EQ(store()->pendingCount(), 2u) << "a set waits for the frame's retry";
    UserDefault::retryPending();
    EXPECT_EQ(store()->pendingCount(), 0u);
    // girlIsOpen comes before waiterIsOpen, the order in which they were set.
    EXPECT_EQ(traced, (std::vector<std::string>{"setting IS_SOUND_ON true", "setting girlIsOpen true",
                                                "setting waiterIsOpen true"}));
    std::string file = disk / UserDefault::kFileName;
    EXPECT_EQ(queryOn(file, "SELECT value FROM data WHERE key = 'girlIsOpen'"), "true");
    EXPECT_EQ(queryOn(file, "SELECT value FROM data WHERE key = 'waiterIsOpen'"), "true");
}

// At the end of the run a refused write gets one more try; one the disk
// still refuses is logged as lost and was never traced as stored.
TEST_F(UserDefaultTest, ClosingTriesARefusedWriteOnceMore) {
    SmallDisk disk;
    if (!disk.available()) GTEST_SKIP() << disk.why();
    std::vector<std::string> traced;
    traceSettingsInto(traced);
    std::string file = disk / UserDefault::kFileName;
    struct Case {
        const char* key;
        bool roomAtExit;
    };
    // Both rows use the same disk and file, so each has a key of its own.
    for (const Case& c : {Case{"manIsOpen", true}, Case{"boyIsOpen", false}}) {
        SCOPED_TRACE(c.key);
        traced.clear();
        logged.clear();
        UserDefault::resetForPath(disk.path());
        store()->setBoolForKey("IS_SOUND_ON", true);
        store()->flush();
        disk.fill();
        // Drops the trace of IS_SOUND_ON, so the count below is about the refused write alone.
        traced.clear();
        store()->setBoolForKey(c.key, true);
        EXPECT_EQ(store()->pendingCount(), 1u);
        // The only difference between the rows is whether there is room before the store closes.
        if (c.roomAtExit) disk.empty();
        UserDefault::destroyInstance();
        // Makes room in both cases, after the close, so it cannot help the refused write any more.
        disk.empty();
        std::string stored = queryOn(file, std::string("SELECT value FROM data WHERE key = '") + c.key + "'");
        EXPECT_EQ(stored, c.roomAtExit ? "true" : "");
        EXPECT_EQ(traced.size(), c.roomAtExit ? 1u : 0u);
        bool lost = false;
        for (const std::string& l : logged) lost = lost || l.find("it is lost") != std::string::npos;
        EXPECT_EQ(lost, !c.roomAtExit);
    }
}

// A lock that stops even readers: the store says it cannot be read (so the
// game does not take the defaults for a first launch) and reads the stored
// values once the lock goes.
TEST_F(UserDefaultTest, AStoreLockedAgainstReadersIsUnreadableUntilTheLockGoes) {
    store()->setBoolForKey("IS_SOUND_ON", false);
    UserDefault::destroyInstance();
    {
        // With a write-ahead log BEGIN EXCLUSIVE alone still lets readers in; the exclusive
        // locking mode is what shuts them out.
        LockHolder other(dbPath(),
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "INSERT OR REPLACE INTO data VALUES('other', 'x')");
        ASSERT_TRUE(other.held());
        reopen();
        EXPECT_FALSE(store()->isReadable());
        // The stored value is false, so true is the default showing through.
        EXPECT_TRUE(store()->getBoolForKey("IS_SOUND_ON", true));
        // Made while the file cannot even be read; it has to outlast the lock and go on top of the
        // stored values.
        store()->setBoolForKey("girlIsOpen", true);
        UserDefault::retryPending();
        EXPECT_FALSE(store()->isReadable());
        ASSERT_TRUE(other.release());
    }
    UserDefault::retryPending();
    EXPECT_TRUE(store()->isReadable());
    EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true));
    EXPECT_TRUE(store()->getBoolForKey("girlIsOpen", false));
    // The second look at girlIsOpen comes from disk, showing that the queued write was stored and
    // not just remembered.
    reopen();
    EXPECT_TRUE(store()->getBoolForKey("girlIsOpen", false));
}

// Only a store carrying the program's mark (or an unmarked one of exactly
// the program's shape, from before the mark) is used; anything else is moved
// aside untouched and an empty store takes its place, so toggles survive.
TEST_F(UserDefaultTest, AStoreThatIsNotOursIsMovedAsideUntouched) {
    // Each entry differs from a store of ours in one respect. Without the primary key one setting
    // could have two rows, and an old toggle could be read back.
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        {"our table without the key constraint",
         "CREATE TABLE data(key TEXT, value TEXT); INSERT INTO data VALUES('IS_SOUND_ON', 'true')"},
        {"another program's database",
         "PRAGMA application_id=7; CREATE TABLE photos(id INTEGER PRIMARY KEY)"},
        {"our table and another",
         "CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL); CREATE TABLE t(x)"},
        {"a newer schema of ours under another mark",
         "PRAGMA user_version=9; CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        std::string file = here / UserDefault::kFileName;
        ASSERT_EQ(execOn(file, c.sql), "");
        // Joins all table definitions into one string, to be compared with the file that was moved
        // aside.
        std::string schemaBefore = queryOn(file, "SELECT group_concat(sql, ';') FROM sqlite_master");
        engine::testing::LogCapture log;
        UserDefault::resetForPath(here.path());
        store()->setBoolForKey("IS_SOUND_ON", false);
        UserDefault::resetForPath(here.path());
        EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true));
        // The opposite of the value before, so a new store that only ever kept its first value
        // would fail.
        store()->setBoolForKey("IS_SOUND_ON", true);
        UserDefault::resetForPath(here.path());
        EXPECT_TRUE(store()->getBoolForKey("IS_SOUND_ON", false));
        UserDefault::destroyInstance();

        EXPECT_TRUE(log.has({file, "not a settings store of this program", ".corrupt"})) << log.all();
        EXPECT_EQ(queryOn(file + ".corrupt", "SELECT group_concat(sql, ';') FROM sqlite_master"),
                  schemaBefore);
        // A switch to write-ahead logging is recorded in the file, so "delete", the SQLite
        // default, shows that the foreign file was not converted.
        EXPECT_EQ(queryOn(file + ".corrupt", "PRAGMA journal_mode"), "delete");
        EXPECT_EQ(queryOn(file, "PRAGMA application_id"), std::to_string(UserDefault::kApplicationId));
    }
}

TEST_F(UserDefaultTest, AnUnmarkedStoreOfOursKeepsItsValuesAndGetsTheMark) {
    // Planted before the store's first use: the exact table shape, but without an application id.
    ASSERT_EQ(execOn(dbPath(),
                     "PRAGMA journal_mode=WAL; CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, value "
                     "TEXT NOT NULL); INSERT INTO data VALUES('IS_SOUND_ON', 'false')"),
              "");
    EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true));
    UserDefault::destroyInstance();
    EXPECT_EQ(queryOn(dbPath(), "PRAGMA application_id"), std::to_string(UserDefault::kApplicationId));
    EXPECT_EQ(queryOn(dbPath(), "PRAGMA user_version"), std::to_string(UserDefault::kSchemaVersion));
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".corrupt"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(UserDefaultTest, AStoreOfAnOlderVersionKeepsItsValuesAndIsMarkedWithTheNewOne) {
    // Carries the mark already but has user_version 1, so only the version has to be raised.
    ASSERT_EQ(
        execOn(dbPath(), "PRAGMA journal_mode=WAL; PRAGMA application_id=" +
                             std::to_string(UserDefault::kApplicationId) +
                             "; PRAGMA user_version=1; CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, "
                             "value TEXT NOT NULL); INSERT INTO data VALUES('IS_SOUND_ON', 'false')"),
        "");
    EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true));
    EXPECT_TRUE(store()->getBoolForKey("MUSIC_ON", true)) << "a key added since reads as its default";
    UserDefault::destroyInstance();
    EXPECT_EQ(queryOn(dbPath(), "PRAGMA user_version"), std::to_string(UserDefault::kSchemaVersion));
    EXPECT_EQ(queryOn(dbPath(), "SELECT value FROM data WHERE key = 'IS_SOUND_ON'"), "false");
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".corrupt"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(UserDefaultTest, ASecondCorruptStoreDoesNotOverwriteTheFirstCopy) {
    // Different bytes, so each copy can be told from the other.
    const std::string first(4096, '\x5a'), second(4096, '\x33');
    for (const std::string& junk : {first, second}) {
        UserDefault::destroyInstance();
        // The round before left a good store in place; with its log beside the junk, the damage
        // would not be the only thing found.
        std::filesystem::remove(dbPath() + "-wal");
        std::filesystem::remove(dbPath() + "-shm");
        dir.write(UserDefault::kFileName, junk);
        reopen();
        // The first use after reopen(), so this is where the junk is found and moved aside.
        store()->setStringForKey("fresh", "new");
    }
    EXPECT_EQ(dir.read(std::string(UserDefault::kFileName) + ".corrupt"), first);
    // The first copy keeps the plain suffix and the next one gets a number.
    EXPECT_EQ(dir.read(std::string(UserDefault::kFileName) + ".corrupt-2"), second);
    reopen();
    EXPECT_EQ(store()->getStringForKey("fresh", ""), "new");
}

// The settings file is never opened through a link: whatever it points at
// stays as it was, and the settings live in memory for the run.
TEST_F(UserDefaultTest, ALinkInPlaceOfTheSettingsFileIsNotFollowed) {
    TempDir outside;
    std::string target = outside / "victim.sqlite";
    // The table has the shape that would be accepted in a plain file, so the link is the only
    // reason to refuse it.
    ASSERT_EQ(execOn(target, "CREATE TABLE data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"), "");
    // The raw bytes are kept because opening the file as a store would at least add the mark.
    std::string before = outside.read("victim.sqlite");
    std::filesystem::create_symlink(target, dbPath());
    reopen();
    EXPECT_FALSE(store()->isReadable());
    store()->setBoolForKey("IS_SOUND_ON", false);
    EXPECT_FALSE(store()->getBoolForKey("IS_SOUND_ON", true));
    UserDefault::destroyInstance();
    EXPECT_EQ(outside.read("victim.sqlite"), before);
    // The link itself stays too: it is neither moved aside nor replaced by a new store.
    EXPECT_TRUE(std::filesystem::is_symlink(dbPath()));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find("link"), std::string::npos) << logged.front();
}
