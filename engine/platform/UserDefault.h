// Stored settings: a small key-value store that survives restarts.
#pragma once

#include <deque>
#include <map>
#include <string>

struct sqlite3;

namespace engine {

/// Settings kept in "UserDefault.sqlite" in the writable folder, one row per
/// key. Every stored write is its own committed transaction, so a kill at any
/// moment leaves either the old or the new value.
///
/// The store opens on first use and reads every row into memory; getters
/// answer from there, so the value of the run is always the last one set.
/// The file carries the program's mark (application_id, user_version); a
/// corrupt file or one that is not ours is logged and moved aside (".corrupt",
/// then ".corrupt-2" …, never over an earlier copy) and replaced by an empty
/// store. A store that can be read but not written (read-only file or folder)
/// is read; its writes are logged and live in memory for the run. The settings
/// file is never opened through a link.
///
/// Nothing waits on another program's lock: a write that cannot take it is
/// kept and retried, in order, by retryPending() (the program calls it once a
/// frame) and, with a bounded wait, when the store closes. A write the disk
/// refuses (full, or failing) is kept the same way, and until it lands later
/// writes queue behind it without being tried: at most one attempt a frame.
/// The trace shows `setting KEY VALUE` only once the value is stored.
///
/// Getters return the default when the key is missing or its stored text does
/// not parse as the asked type. Main thread only.
class UserDefault {
public:
    static UserDefault* getInstance();
    /// Closes the store and forgets the instance; the next use reopens it.
    static void destroyInstance();
    /// Closes the store; the next use opens kFileName inside `dir` ("" = the
    /// writable folder again). For tests and the runner's --data option.
    static void resetForPath(const std::string& dir);
    /// Stores the writes kept back by a lock or the disk, if there is an instance (once a frame).
    static void retryPending();

    static constexpr const char* kFileName = "UserDefault.sqlite";
    /// The mark in the file's header that says the store is ours ("MNDR").
    static constexpr int kApplicationId = 0x4d4e4452;
    /// The store's version; a store of an older one is opened as it is and
    /// marked with this one (the keys added since read as their defaults).
    static constexpr int kSchemaVersion = 2;

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setStringForKey(const char* key, const std::string& value);

    /// Every stored write is already committed and synced; flush() also tries
    /// the kept-back writes and folds the write-ahead log into the main file
    /// (without waiting for a lock). After a write the disk refused it does
    /// nothing: the next retryPending() tries.
    void flush();
    /// Whether the stored values could be read (a new empty store counts).
    /// False when the file is there but unreadable (locked against readers,
    /// a link, an unusable folder): the settings then are defaults for now,
    /// which must not be taken for a first launch.
    bool isReadable();
    /// Writes set but not stored yet (kept back by a lock or a full disk).
    size_t pendingCount() const { return pending_.size(); }
    /// Full path of the database file (opening nothing).
    std::string getFilePath() const;
    /// Stores what is kept back (waiting a bounded time for a lock), then
    /// closes the database; the next call opens it again.
    void close();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    enum class Mode {
        Closed,      // not opened yet
        Writable,    // db_ open for reading and writing
        ReadOnly,    // db_ open for reading; writes live in memory
        Unreadable,  // no db_; values are the run's own; a lock may pass (retryOpen_)
    };
    struct Write {
        std::string key;
        std::string value;
        std::string traced;  // the value as the trace shows it
    };

    explicit UserDefault(std::string dir);
    ~UserDefault();

    void open();
    enum class Access { ReadWrite, ReadOnly, Immutable };
    int openExisting(const std::string& path, Access access);  // an SQLite result code
    int create(const std::string& path);
    int load();
    /// Whether the open database is a store of ours; `marked` when it carries the mark.
    bool ours(int& rc, bool& marked);
    void moveAside(const std::string& path, const char* why);
    void closeDb();
    void set(const char* key, std::string value, std::string traced);
    bool readText(const char* key, std::string& out);
    /// Stores pending writes in order until one cannot be stored now.
    void storePending();
    /// One write; SQLITE_DONE when stored.
    int store(const Write& w);

    std::string dir_;  // "" = the FileUtils writable folder
    Mode mode_ = Mode::Closed;
    bool retryOpen_ = false;  // Unreadable only because another program held a lock
    bool heldBackLogged_ = false;
    bool waitForFrame_ = false;  // the disk refused the first pending write: retryPending() tries next
    std::string lastFailure_;    // why the first pending write is not stored yet
    sqlite3* db_ = nullptr;
    std::map<std::string, std::string> values_;
    std::deque<Write> pending_;
};

}  // namespace engine
