// Stored settings: a small key-value store that survives restarts.
#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Settings kept in "UserDefault.sqlite" in the writable folder, one row per
/// key. Every setter is its own committed transaction, so a kill at any
/// moment leaves either the old or the new value. The store opens on first
/// use; a corrupt database is logged, moved aside (".corrupt" suffix) and
/// replaced by an empty one; when no file can be opened the settings live in
/// memory for the run (logged). Getters return the
/// default when the key is missing or its stored text does not parse as the
/// asked type. Main thread only.
class UserDefault {
public:
    static UserDefault* getInstance();
    /// Closes the store and forgets the instance; the next use reopens it.
    static void destroyInstance();
    /// Closes the store; the next use opens kFileName inside `dir` ("" = the
    /// writable folder again). For tests and the runner's --data option.
    static void resetForPath(const std::string& dir);

    static constexpr const char* kFileName = "UserDefault.sqlite";

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setStringForKey(const char* key, const std::string& value);

    /// Every write is already committed and synced; flush() also folds the
    /// write-ahead log into the main file.
    void flush();
    /// Full path of the database file (opening nothing).
    std::string getFilePath() const;
    /// Closes the database; the next call opens it again.
    void close();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    explicit UserDefault(std::string dir);
    ~UserDefault();

    bool open();
    int openAt(const std::string& path);  // an SQLite result code
    void moveAside(const std::string& path);
    bool readText(const char* key, std::string& out);
    void writeText(const char* key, const std::string& value);

    std::string dir_;  // "" = the FileUtils writable folder
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
