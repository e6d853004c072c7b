// Stored settings on SQLite: one table of text values keyed by name.
//
// Durability choice: WAL journal with synchronous=FULL. Each setter is one
// autocommit statement, so it is its own transaction; in WAL mode a commit is
// one append plus one fsync of the log, and FULL makes that fsync happen
// before the setter returns. A process killed at any moment leaves the last
// committed value (the log is replayed or its torn tail ignored on the next
// open); a power cut cannot lose a committed write either. Settings change
// rarely, so the fsync per write costs nothing a player could notice.
#include "engine/platform/UserDefault.h"

#include <sqlite3.h>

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

namespace engine {

namespace {

UserDefault* gInstance = nullptr;
constexpr const char* kMemoryDb = ":memory:";

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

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
        gInstance->close();
        gInstance->dir_ = dir;
    } else {
        gInstance = new UserDefault(dir);
    }
}

UserDefault::UserDefault(std::string dir) : dir_(std::move(dir)) {}

UserDefault::~UserDefault() { close(); }

std::string UserDefault::getFilePath() const {
    std::string folder = dir_.empty() ? FileUtils::getInstance()->getWritablePath() : dir_;
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder + kFileName;
}

void UserDefault::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

int UserDefault::openAt(const std::string& path) {
    const char* step = "open";
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        step = "configure";
        sqlite3_busy_timeout(db_, 2000);
        rc =
            sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        // A damaged file can open fine and fail only later; check it now so
        // it is replaced before anything is read from it.
        step = "check";
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
            rc = (verdict && std::strcmp(reinterpret_cast<const char*>(verdict), "ok") == 0) ? SQLITE_OK
                                                                                             : SQLITE_CORRUPT;
        }
        sqlite3_finalize(check);
    }
    if (rc == SQLITE_OK) {
        step = "create the table";
        rc = sqlite3_exec(
            db_, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
            nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        step = "prepare";
        rc = sqlite3_prepare_v2(db_, "SELECT value FROM data WHERE key = ?1", -1, &select_, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO data(key, value) VALUES(?1, ?2)", -1,
                                    &upsert_, nullptr);
    }
    if (rc == SQLITE_OK) return rc;
    log("UserDefault: cannot %s '%s': %s", step, path.c_str(), sqlite3_errstr(rc));
    close();
    return rc;
}

void UserDefault::moveAside(const std::string& path) {
    std::error_code ec;
    std::filesystem::rename(path, path + ".corrupt", ec);
    if (ec && std::filesystem::exists(path)) {
        log("UserDefault: cannot move '%s' aside: %s", path.c_str(), ec.message().c_str());
        std::filesystem::remove(path, ec);
    }
    std::filesystem::rename(path + "-wal", path + ".corrupt-wal", ec);
    std::filesystem::remove(path + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
}

bool UserDefault::open() {
    if (db_) return true;
    std::string path = getFilePath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    int rc = openAt(path);
    if (rc == SQLITE_OK) return true;
    // Only a damaged file is replaced; a locked or unreachable one is left
    // alone so a passing problem never costs the player their settings.
    if (isCorruption(rc)) {
        log("UserDefault: moving '%s' aside to '%s.corrupt' and starting with empty settings", path.c_str(),
            path.c_str());
        moveAside(path);
        if (openAt(path) == SQLITE_OK) return true;
    }
    log("UserDefault: settings are kept in memory only until the program ends");
    return openAt(kMemoryDb) == SQLITE_OK;
}

bool UserDefault::readText(const char* key, std::string& out) {
    if (!ENGINE_CHECK(key != nullptr, "null key") || !open()) return false;
    sqlite3_bind_text(select_, 1, key, -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    bool found = rc == SQLITE_ROW;
    if (found) {
        const unsigned char* text = sqlite3_column_text(select_, 0);
        out.assign(text ? reinterpret_cast<const char*>(text) : "",
                   static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
    } else if (rc != SQLITE_DONE) {
        log("UserDefault: cannot read '%s' from '%s': %s", key, getFilePath().c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    if (isCorruption(rc)) {
        close();
        moveAside(getFilePath());
    }
    return found;
}

void UserDefault::writeText(const char* key, const std::string& value) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!open()) return;
        sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc == SQLITE_DONE) return;
        log("UserDefault: cannot store '%s' in '%s': %s", key, getFilePath().c_str(), sqlite3_errstr(rc));
        if (!isCorruption(rc)) return;
        // The file went bad under us: start an empty one and write again.
        close();
        moveAside(getFilePath());
    }
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string text;
    if (!readText(key, text)) return defaultValue;
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    log("UserDefault: '%s' holds '%s', not a bool; using the default", key, text.c_str());
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string text;
    if (!readText(key, text)) return defaultValue;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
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
    if (!ENGINE_CHECK(key != nullptr, "null key")) return;
    const char* text = value ? "true" : "false";
    writeText(key, text);
    Trace::event("setting", "%s %s", key, text);
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    if (!ENGINE_CHECK(key != nullptr, "null key")) return;
    writeText(key, std::to_string(value));
    Trace::event("setting", "%s %d", key, value);
}

void UserDefault::setFloatForKey(const char* key, float value) {
    if (!ENGINE_CHECK(key != nullptr, "null key")) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));  // round-trips every float
    writeText(key, text);
    Trace::event("setting", "%s %g", key, static_cast<double>(value));
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (!ENGINE_CHECK(key != nullptr, "null key")) return;
    writeText(key, value);
    Trace::event("setting", "%s %s", key, value.c_str());
}

void UserDefault::flush() {
    if (!db_) return;
    int rc = sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        log("UserDefault: cannot checkpoint '%s': %s", getFilePath().c_str(), sqlite3_errmsg(db_));
}

}  // namespace engine
