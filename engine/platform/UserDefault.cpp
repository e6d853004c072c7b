// Stored settings on SQLite: one table of text values keyed by name.
//
// Durability choice: WAL journal with synchronous=FULL. Each stored write is
// one autocommit statement, so it is its own transaction; in WAL mode a
// commit is one append plus one fsync of the log, and FULL makes that fsync
// happen before the write returns. A process killed at any moment leaves the
// last committed value (the log is replayed or its torn tail ignored on the
// next open); a power cut cannot lose a committed write either.
//
// Waiting: the frame loop must never stall on another program's lock, so
// every statement waits at most kFrameWaitMs for one; a write that still
// cannot take it stays queued and is tried again on a later frame. Only
// closing (the end of the run) waits longer, kCloseWaitMs.
#include "engine/platform/UserDefault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WebHost.h"

namespace engine {

namespace {

// Keeps settings in a map that answers reads, and sends writes through a queue into SQLite. The
// first get or set calls open(), which picks the mode: create() or openExisting() fills values_
// through load(), and a failure leaves the store unreadable, for good or until a lock passes.
// set() updates the map, then queues the write, and storePending() empties the queue from the
// front. A write stopped by a lock stays queued until retryPending(), a later set(), flush() or
// close() tries again. mode_ and retryOpen_ together decide whether a write is queued or lives in
// memory only.
UserDefault* gInstance = nullptr;
// Handed to sqlite3_busy_timeout, in milliseconds. A reopen after a lock uses 0 instead; see
// openExisting.
constexpr int kFrameWaitMs = 10;
constexpr int kCloseWaitMs = 2000;
// openExisting's answer for a well-formed database that is another program's.
constexpr int kForeign = -1;

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff gives 11, SQLITE_CORRUPT. kForeign (-1) becomes 255, which matches none of the codes
// tested in these three helpers.
bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isLock(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// No room on the disk, or the disk failed a write: the write may land once
// space comes back, so it is kept and tried again.
bool isDiskTrouble(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// These codes make open() fall back to reading only, and make storePending() switch a writable
// store to ReadOnly.
bool cannotWrite(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

// kForeign is not an SQLite code, so sqlite3_errstr would have no fitting text for it.
const char* describe(int rc) {
    return rc == kForeign ? "is not a settings store of this program" : sqlite3_errstr(rc);
}

// The single integer a statement answers, or `fallback`; `rc` gets the result code.
int queryInt(sqlite3* db, const char* sql, int fallback, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    int value = fallback;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_int(st, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            // A statement without a row is not an error: the caller gets `fallback` with
            // SQLITE_OK.
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return value;
}

// Makes a store ours: WAL journal, the table, the mark; one transaction.
std::string initSql() {
    // The journal mode and synchronous level cannot be changed inside a transaction, so both come
    // before BEGIN. The table and the two header marks commit together, so a kill midway cannot
    // leave a marked store without its table.
    return "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; BEGIN IMMEDIATE; "
           "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL); "
           "PRAGMA application_id=" +
           std::to_string(UserDefault::kApplicationId) +
           "; PRAGMA user_version=" + std::to_string(UserDefault::kSchemaVersion) + "; COMMIT";
}

// Moves `from` to `to` unless `to` exists; errno is left from the attempt.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef __EMSCRIPTEN__
    // No renameat2 in the browser's C library; its files have one user at a
    // time, so the check and the move cannot be raced.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
#else
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
#endif
}

}  // namespace

// Creating the instance opens no file; that waits for the first read or write.
UserDefault* UserDefault::getInstance() {
    if (!gInstance) gInstance = new UserDefault(std::string());
    return gInstance;
}

void UserDefault::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void UserDefault::resetForPath(const std::string& dir) {
    if (gInstance) {
        // Must come before dir_ changes: close() may still store queued writes, and it finds the
        // file through dir_. The object itself is kept, so pointers from getInstance() stay valid.
        gInstance->close();
        gInstance->dir_ = dir;
    } else {
        gInstance = new UserDefault(dir);
    }
}

void UserDefault::retryPending() {
    UserDefault* self = gInstance;
    if (!self) return;
    // A successful reopen of an existing file already stores the queue; the next line covers a
    // store that was just created and one that was writable all along.
    if (self->mode_ == Mode::Unreadable && self->retryOpen_) self->open();
    if (self->mode_ == Mode::Writable && !self->pending_.empty()) self->storePending();
}

UserDefault::UserDefault(std::string dir) : dir_(std::move(dir)) {}

UserDefault::~UserDefault() { close(); }

std::string UserDefault::getFilePath() const {
    std::string folder = dir_.empty() ? FileUtils::getInstance()->getWritablePath() : dir_;
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder + kFileName;
}

// Also needed after a failed open, since sqlite3_open_v2 usually hands back a handle even then.
// Callers finalize their statements first, because sqlite3_close refuses while any are left.
void UserDefault::closeDb() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void UserDefault::close() {
    if (!pending_.empty()) {
        if (mode_ == Mode::Unreadable && retryOpen_) open();
        if (db_ && mode_ == Mode::Writable) {
            sqlite3_busy_timeout(db_, kCloseWaitMs);
            storePending();
        }
        for (const Write& w : pending_)
            log("UserDefault: '%s' could not be stored in '%s' before closing (%s); it is lost",
                w.key.c_str(), getFilePath().c_str(), lastFailure_.c_str());
    }
    closeDb();
    pending_.clear();
    values_.clear();
    mode_ = Mode::Closed;
    retryOpen_ = false;
    heldBackLogged_ = false;
    waitForFrame_ = false;
}

// Returns false in two ways that the caller must tell apart: with rc at SQLITE_OK the database is
// another program's, with any other rc it could not be examined. An empty file counts as ours but
// unmarked, as both header numbers are 0 and it has no tables.
bool UserDefault::ours(int& rc, bool& marked) {
    int appId = queryInt(db_, "PRAGMA application_id", 0, rc);
    if (rc != SQLITE_OK) return false;
    int version = queryInt(db_, "PRAGMA user_version", 0, rc);
    if (rc != SQLITE_OK) return false;
    marked = appId == kApplicationId;
    if (marked) return true;
    // Another program's id, or a schema version without our id, settles it: id 0 with version 3 is
    // foreign.
    if (appId != 0 || version != 0) return false;
    // Unmarked: an empty file, or a store written before the mark existed,
    // which has our one table (its key the primary key) and nothing else.
    int others = queryInt(db_,
                          "SELECT count(*) FROM sqlite_master WHERE name NOT IN ('data', "
                          "'sqlite_autoindex_data_1')",
                          1, rc);
    if (rc != SQLITE_OK || others != 0) return false;
    int tables = queryInt(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'data'", 0, rc);
    if (rc != SQLITE_OK) return false;
    if (tables == 0) return true;
    int shape =
        queryInt(db_,
                 "SELECT (SELECT count(*) FROM pragma_table_info('data')) = 2 AND "
                 "(SELECT count(*) FROM pragma_table_info('data') WHERE name = 'key' AND pk = 1) = 1 AND "
                 "(SELECT count(*) FROM pragma_table_info('data') WHERE name = 'value') = 1",
                 0, rc);
    return rc == SQLITE_OK && shape == 1;
}

int UserDefault::openExisting(const std::string& path, Access access) {
    bool readOnly = access != Access::ReadWrite;
    bool marked = false;
    int rc = SQLITE_OK;
    if (access == Access::Immutable) {
        std::string uri = "file:";
        for (char c : path) {
            if (c == '%' || c == '?' || c == '#') {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02x", static_cast<unsigned char>(c));
                uri += escaped;
            } else {
                uri += c;
            }
        }
        rc = sqlite3_open_v2((uri + "?immutable=1").c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI, nullptr);
    } else {
        int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOFOLLOW;
        rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, retryOpen_ ? 0 : kFrameWaitMs);
        sqlite3_extended_result_codes(db_, 1);
        if (!ours(rc, marked) && rc == SQLITE_OK) rc = kForeign;
    }
    if (rc == SQLITE_OK) {
        // A damaged file can open fine and fail only later; check it now so
        // it is replaced before anything is read from it.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
            if (rc == SQLITE_ROW)
                rc = (verdict && std::strcmp(reinterpret_cast<const char*>(verdict), "ok") == 0)
                         ? SQLITE_OK
                         : SQLITE_CORRUPT;
        }
        sqlite3_finalize(check);
    }
    if (rc == SQLITE_OK && !readOnly) sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !readOnly && !marked && !sqlite3_db_readonly(db_, "main")) {
        // Mark an unmarked store of ours and make sure of its table. Another
        // program's lock only postpones this to a later run.
        int step = sqlite3_exec(db_, initSql().c_str(), nullptr, nullptr, nullptr);
        if (step != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (cannotWrite(step)) rc = SQLITE_READONLY;
    }
    if (rc == SQLITE_OK && !readOnly && marked && !sqlite3_db_readonly(db_, "main")) {
        // A store of an older version keeps its rows as they are (a key it
        // lacks reads as its default); only its version is brought up.
        int versionRc = SQLITE_OK;
        int stored = queryInt(db_, "PRAGMA user_version", 0, versionRc);
        if (versionRc == SQLITE_OK && stored < kSchemaVersion)
            sqlite3_exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), nullptr,
                         nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = load();
    if (rc != SQLITE_OK) closeDb();
    return rc;
}

// Expects that nothing is left at `path`; open() and storePending() check this before calling. On
// failure the handle is closed and db_ is null.
int UserDefault::create(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kFrameWaitMs);
        sqlite3_extended_result_codes(db_, 1);
        rc = sqlite3_exec(db_, initSql().c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = load();
    if (rc != SQLITE_OK) closeDb();
    return rc;
}

// Reads into a local map and replaces values_ only at the end, so a read that fails halfway leaves
// the current values as they were.
int UserDefault::load() {
    std::map<std::string, std::string> loaded;
    int rc = SQLITE_OK;
    int tables = queryInt(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'data'", 0, rc);
    // Without the table there is nothing to read, and values_ keeps what this run has set.
    if (rc != SQLITE_OK || tables == 0) return rc;
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM data", -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) break;
        const unsigned char* key = sqlite3_column_text(st, 0);
        const unsigned char* text = sqlite3_column_text(st, 1);
        // A row with a NULL key is skipped. The byte count is taken after the text was fetched, so
        // it is the UTF-8 length, and a value with NUL bytes inside is kept whole.
        if (key)
            loaded[reinterpret_cast<const char*>(key)].assign(
                text ? reinterpret_cast<const char*>(text) : "",
                static_cast<size_t>(sqlite3_column_bytes(st, 1)));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return rc;
    // What this run set before the store could be read wins over what it holds.
    for (const Write& w : pending_) loaded[w.key] = w.value;
    values_ = std::move(loaded);
    return SQLITE_OK;
}

// The database must be closed before this is called. If the rename fails the file stays in place,
// so callers look at the path again before they create a new store.
void UserDefault::moveAside(const std::string& path, const char* why) {
    std::string target;
    bool moved = false;
    for (int n = 1; n < 1000 && !moved; ++n) {
        // The first copy is named ".corrupt", the next ".corrupt-2", and so on up to "-999". Only
        // EEXIST leads to the next number; any other error would recur with every name.
        target = path + ".corrupt" + (n == 1 ? std::string() : "-" + std::to_string(n));
        moved = renameNoReplace(path, target);
        if (!moved && errno != EEXIST) break;
    }
    if (!moved) {
        log("UserDefault: '%s' %s and cannot be moved aside (%s); settings are kept in memory until the "
            "program "
            "ends",
            path.c_str(), why, std::strerror(errno));
        return;
    }
    log("UserDefault: '%s' %s; moved aside to '%s', starting with empty settings", path.c_str(), why,
        target.c_str());
    // SQLite finds a log by the database's name plus "-wal". Left behind, the old log would sit
    // beside the new store, so it follows its database or is removed. The "-shm" file is only an
    // index that can be rebuilt.
    if (!renameNoReplace(path + "-wal", target + "-wal")) ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
}

void UserDefault::open() {
    // Does nothing once the mode is settled, so every getter and setter can call it. Only a store
    // that was unreadable because of a lock is tried again.
    if (mode_ != Mode::Closed && !(mode_ == Mode::Unreadable && retryOpen_)) return;
    std::string path = getFilePath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);

    // Remembered so that repeated attempts on a locked store log the problem once and not on every
    // frame.
    Mode was = mode_;
    auto unreadable = [&](const char* why, bool lockPasses) {
        if (was != Mode::Unreadable)
            log("UserDefault: cannot read '%s' (%s); settings are kept in memory%s", path.c_str(), why,
                lockPasses ? " until it can be read" : " until the program ends");
        mode_ = Mode::Unreadable;
        retryOpen_ = lockPasses;
    };

    struct stat st {};
    // lstat describes the link itself where stat would follow it, so a link is refused below, even
    // a dangling one. Only ENOENT means a first start; other errors say nothing about whether
    // settings exist.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return unreadable(std::strerror(errno), false);
        int rc = create(path);
        if (rc == SQLITE_OK) {
            mode_ = Mode::Writable;
            retryOpen_ = false;
            return;
        }
        log("UserDefault: cannot make '%s': %s", path.c_str(), sqlite3_errstr(rc));
        return unreadable("it cannot be made", false);
    }
    if (S_ISLNK(st.st_mode)) return unreadable("it is a link, which is not followed", false);
    if (!S_ISREG(st.st_mode)) return unreadable("it is not a file", false);

    int rc = openExisting(path, Access::ReadWrite);
    if (rc == kForeign || isCorruption(rc)) {
        moveAside(path, rc == kForeign ? describe(rc) : "is damaged");
        // If moving aside failed the old file is still there, and creating would open that same
        // file. Calling it unopenable keeps it untouched and the settings in memory.
        rc = ::access(path.c_str(), F_OK) == 0 ? SQLITE_CANTOPEN : create(path);
        if (rc != SQLITE_OK) return unreadable(describe(rc), false);
        mode_ = Mode::Writable;
        retryOpen_ = false;
        return;
    }
    if (cannotWrite(rc)) {
        rc = openExisting(path, Access::ReadOnly);
        // A read-only folder refuses the shared-memory file a WAL store needs
        // even to read; the file alone still holds every checkpointed value.
        if (cannotWrite(rc)) rc = openExisting(path, Access::Immutable);
        if (rc == SQLITE_OK) {
            log("UserDefault: '%s' can only be read; changed settings last until the program ends",
                path.c_str());
            mode_ = Mode::ReadOnly;
            retryOpen_ = false;
            return;
        }
    }
    if (rc == SQLITE_OK) {
        // The ReadWrite open can succeed on a connection that is read-only, so the mode comes from
        // the connection and not from what was asked for.
        mode_ = sqlite3_db_readonly(db_, "main") ? Mode::ReadOnly : Mode::Writable;
        if (mode_ == Mode::ReadOnly)
            log("UserDefault: '%s' can only be read; changed settings last until the program ends",
                path.c_str());
        retryOpen_ = false;
        // Stores what was set while the file was locked. load() has already laid the same values
        // over those read from the file.
        if (mode_ == Mode::Writable) storePending();
        return;
    }
    // Only this case sets retryOpen_; the other failures last until close() resets the mode.
    if (isLock(rc)) return unreadable("another program holds it locked", true);
    unreadable(describe(rc), false);
}

bool UserDefault::isReadable() {
    open();
    return mode_ == Mode::Writable || mode_ == Mode::ReadOnly;
}

bool UserDefault::readText(const char* key, std::string& out) {
    if (!ENGINE_CHECK(key != nullptr, "null key")) return false;
    open();
    // Also used while the store is unreadable, when values_ holds what this run has set, so a
    // value can be read back right after it was set.
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    out = it->second;
    return true;
}

// Runs as its own transaction, so SQLITE_DONE means the row is committed. Passing explicit lengths
// keeps NUL bytes inside a value.
int UserDefault::store(const Write& w) {
    sqlite3_stmt* st = nullptr;
    int rc =
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, w.key.data(), static_cast<int>(w.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, w.value.data(), static_cast<int>(w.value.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    return rc;
}

void UserDefault::storePending() {
    waitForFrame_ = false;
    while (!pending_.empty() && mode_ == Mode::Writable) {
        const Write& w = pending_.front();
        int rc = store(w);
        if (rc == SQLITE_DONE) {
            Trace::event("setting", "%s %s", w.key.c_str(), w.traced.c_str());
            WebHost::dataChanged();
            pending_.pop_front();
            heldBackLogged_ = false;
            continue;
        }
        std::string path = getFilePath();
        if (isLock(rc)) {
            if (!heldBackLogged_)
                log("UserDefault: '%s' is locked by another program; '%s' is stored once it is free",
                    path.c_str(), w.key.c_str());
            heldBackLogged_ = true;
            lastFailure_ = "another program holds it locked";
            return;
        }
        if (isDiskTrouble(rc)) {
            // Tried again once a frame (and when the store closes), not at
            // every set: a full disk must not cost a failed write per call.
            if (!heldBackLogged_)
                log("UserDefault: cannot store '%s' in '%s' now (%s); it is tried again until it is stored",
                    w.key.c_str(), path.c_str(), sqlite3_errstr(rc));
            heldBackLogged_ = true;
            waitForFrame_ = true;
            lastFailure_ = sqlite3_errstr(rc);
            return;
        }
        if (isCorruption(rc)) {
            // The file went bad under us: start an empty one and write again.
            closeDb();
            moveAside(path, "went bad while writing");
            if (::access(path.c_str(), F_OK) != 0 && create(path) == SQLITE_OK) continue;
            mode_ = Mode::Unreadable;
        } else if (cannotWrite(rc)) {
            mode_ = Mode::ReadOnly;
        }
        log("UserDefault: cannot store '%s' in '%s' (%s); the value lasts until the program ends",
            w.key.c_str(), path.c_str(), sqlite3_errstr(rc));
        pending_.pop_front();
    }
    // The store became unusable: what is left lives in memory only.
    for (const Write& w : pending_)
        log("UserDefault: cannot store '%s' in '%s'; the value lasts until the program ends", w.key.c_str(),
            getFilePath().c_str());
    pending_.clear();
}

void UserDefault::set(const char* key, std::string value, std::string traced) {
    open();
    values_[key] = value;
    if (mode_ == Mode::Writable || (mode_ == Mode::Unreadable && retryOpen_)) {
        pending_.push_back(Write{key, std::move(value), std::move(traced)});
        if (mode_ == Mode::Writable && !waitForFrame_) storePending();
        return;
    }
    log("UserDefault: cannot store '%s' in '%s' (%s); the value lasts until the program ends", key,
        getFilePath().c_str(), mode_ == Mode::ReadOnly ? "it can only be read" : "it cannot be read");
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string text;
    if (!readText(key, text)) return defaultValue;
    // Only these exact spellings count; "True" or "yes" is logged and gives the default.
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    log("UserDefault: '%s' holds '%s', not a bool; using the default", key, text.c_str());
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string text;
    if (!readText(key, text)) return defaultValue;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
    // reject a good number.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Parsing in 64 bits lets "2147483648" be read and then refused as one above INT_MAX. "12abc"
    // fails because `end` stops at the 'a'. An empty text needs its own test, since `end` is then
    // already at the terminator.
    if (text.empty() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        log("UserDefault: '%s' holds '%s', not an integer; using the default", key, text.c_str());
        return defaultValue;
    }
    return static_cast<int>(v);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    std::string text;
    if (!readText(key, text)) return defaultValue;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // "1e39" is too large for a float and becomes infinity, so it is refused like a stored "inf"
    // or "nan".
    if (text.empty() || *end != '\0' || !std::isfinite(v)) {
        log("UserDefault: '%s' holds '%s', not a number; using the default", key, text.c_str());
        return defaultValue;
    }
    return v;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string text;
    return readText(key, text) ? text : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    // Checked here because set() would build a std::string from the key, which a null pointer does
    // not allow.
    if (!ENGINE_CHECK(key != nullptr, "null key")) return;
    const char* text = value ? "true" : "false";
    set(key, text, text);
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    if (!ENGINE_CHECK(key != nullptr, "null key")) return;
    set(key, std::to_string(value), std::to_string(value));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    if (!ENGINE_CHECK(key != nullptr, "null key")) return;
    char text[32];
    // 0.1f is stored as "0.100000001", while the trace shows the shorter "0.1".
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));  // round-trips every float
    char traced[32];
    std::snprintf(traced, sizeof traced, "%g", static_cast<double>(value));
    set(key, text, traced);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (!ENGINE_CHECK(key != nullptr, "null key")) return;
    set(key, value, value);
}

void UserDefault::flush() {
    // After a write the disk refused, the frame's retry is the one attempt.
    if (mode_ != Mode::Writable || !db_ || waitForFrame_) return;
    storePending();
    if (!db_) return;
    int rc = sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !isLock(rc))
        log("UserDefault: cannot checkpoint '%s': %s", getFilePath().c_str(), sqlite3_errmsg(db_));
}

}  // namespace engine
