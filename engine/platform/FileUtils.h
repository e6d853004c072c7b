// Finding and reading asset files, and writing into the writable folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/FileLimits.h"

namespace engine {

/// The one place that turns asset names into paths. Relative names are looked
/// up in each search path in order (first hit wins); a search path that is
/// itself relative is taken inside the resource root. Main thread only.
class FileUtils {
public:
    static FileUtils* getInstance();
    /// Drops the instance (tests); the next getInstance() starts fresh.
    static void destroyInstance();

    /// The asset folder; relative search paths live inside it. Stored with a
    /// trailing slash. The root itself is always searched last.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return resourceRoot_; }

    /// Appends a search path (or puts it first when `front`); duplicates are ignored.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    /// The search paths as given (each with a trailing slash).
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The full path of an existing file: an absolute name is returned as is
    /// when it exists, a relative one is resolved through the search paths.
    /// "" when no such file exists.
    std::string fullPathForFilename(const std::string& filename) const;
    /// True when `filename` resolves to an existing regular file.
    bool isFileExist(const std::string& filename) const;

    /// The largest file the reads below take: no content file comes near
    /// it, and a larger one is refused (logged) before anything is read.
    static constexpr size_t kMaxReadBytes = kMaxFileBytes;

    /// Whole file as text; "" for a missing, unreadable or too large file (logged).
    std::string getStringFromFile(const std::string& filename) const;
    /// Whole file as bytes; empty for a missing, unreadable or too large file (logged).
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    /// Reads a whole file by full path, any thread, nothing logged: false
    /// with `error` saying why ("larger than the 32 MiB a file may be", the
    /// system's words) when it cannot be read whole within kMaxReadBytes.
    static bool readFileBytes(const std::string& fullPath, std::vector<uint8_t>& out, std::string& error);

    /// The folder the program may write (settings, saved pictures), with a
    /// trailing slash, created on first use. Unless set, it is
    /// $XDG_DATA_HOME/mendora/ (or ~/.local/share/mendora/, or ./data/).
    std::string getWritablePath();
    /// Points the writable folder elsewhere; the folder is created if missing.
    void setWritablePath(const std::string& path);

    /// Writes a whole file atomically: a temporary file next to it is written,
    /// synced and renamed over `fullPath`, so readers see the old or the new
    /// content, never a torn one. False (logged) on any failure.
    bool writeStringToFile(std::string_view content, const std::string& fullPath);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);

    /// Writes `relativeName` inside the writable folder as writeDataToFile
    /// does, resolving every component inside it: folders on the way are
    /// opened (or made) one by one relative to the one before, and a link
    /// anywhere in the name is refused (logged), so nothing is ever written
    /// outside the folder, whatever links it holds. The name must pass
    /// isSafeRelativeName.
    bool writeDataInWritableFolder(const std::vector<uint8_t>& data, const std::string& relativeName);

    /// Removes the temporary files that writes into the writable folder left
    /// when their program was killed mid-write ("NAME.tmp-PID-N" of a PID
    /// that is no longer running), each one logged; the count removed. The
    /// program calls it once as it starts.
    int removeLeftoverTemporaries();

    /// True for a plain relative file name safe to join under a root: not
    /// empty, not absolute, no ".." component, no backslash, no NUL, not
    /// naming a folder ("." or a trailing slash). Use it on every name that
    /// comes from outside the program (the Java host, a script).
    static bool isSafeRelativeName(const std::string& name);

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

private:
    FileUtils() = default;
    ~FileUtils() = default;
    std::string resolve(const std::string& filename) const;

    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace engine
