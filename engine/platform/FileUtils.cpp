// Name resolution through the search paths, whole-file reads, atomic writes.
#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Reads whole files found through an ordered list of search paths, and writes files so that a
// reader meets either the old content or the complete new one. Reads by name go through resolve()
// and then readWhole(), while readFileBytes() takes its path as given. Both kinds of write end in
// replaceInFolder(), which fills a temporary file and renames it over the target; they differ in
// how they reach the folder. Errors travel in errno between the helpers, so it has to be saved or
// set after any close(). Temporaries left by a process that died are cleared by
// removeLeftoverTemporaries().
FileUtils* gInstance = nullptr;

// An empty path stays empty, since adding the slash would turn it into the filesystem root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

bool isRegularFile(const std::string& path) {
    // stat() follows links, so a link to a regular file counts as one; folders and devices do not.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A variable holding a relative path is skipped as if unset, so the result depends on the working
// directory only in the last fallback.
std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return withSlash(xdg) + "mendora/";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return withSlash(home) + ".local/share/mendora/";
    return "./data/";
}

bool makeFolder(const std::string& path) {
    std::error_code ec;
    // The error code is tested rather than the return value, because create_directories() also
    // returns false when the folder already exists.
    std::filesystem::create_directories(path, ec);
    if (ec) {
        log("FileUtils: cannot create folder '%s': %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Reads a whole file; false (and errno kept for the message, EFBIG for one
// over FileUtils::kMaxReadBytes) on failure.
template <class Buffer>
bool readWhole(const std::string& path, Buffer& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close(), which may itself change errno.
        errno = EISDIR;
        return false;
    }
    // Checked before the buffer is sized, so an oversized file costs no allocation.
    if (static_cast<uint64_t>(st.st_size) > FileUtils::kMaxReadBytes) {
        ::close(fd);
        errno = EFBIG;
        return false;
    }
    // One spare byte, so the read that finds the end needs no larger buffer.
    out.resize(static_cast<size_t>(st.st_size) + 1);
    // For a 10-byte file the buffer holds 11: the first read normally returns 10, the second asks
    // for the spare byte and gets 0, which ends the loop, and the buffer is then trimmed to 10.
    size_t done = 0;
    for (;;) {
        // A file of exactly kMaxReadBytes still passes; one byte more, read into the spare place
        // or a grown buffer, is refused.
        if (done > FileUtils::kMaxReadBytes) {  // the file grew past the cap since fstat
            ::close(fd);
            out.clear();
            errno = EFBIG;
            return false;
        }
        if (done == out.size()) out.resize(out.size() + 4096);  // the file grew since fstat
        ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + done, out.size() - done);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int saved = errno;
            ::close(fd);
            out.clear();
            errno = saved;
            return false;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    ::close(fd);
    return true;
}

// write() may accept only part of the data, so the pointer and the remaining size advance by what
// was taken until nothing is left.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A file descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Swapping hands the old descriptor to `other`, whose destructor closes it. Assigning from a
    // temporary therefore closes the old one at the end of that statement.
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    /// Gives the descriptor up; close() is the caller's now.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Opens the folder `name` inside `parent`, making it when missing; never
// through a link. -1 with errno on failure.
int openFolderAt(int parent, const std::string& name) {
    int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    // EEXIST is accepted because another process may have made the folder between the two calls;
    // the second open still refuses it if it is a link or not a folder.
    if (::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) return -1;
    return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Writes `leaf` inside the open folder `folder` so that it is either the old
// file or the whole new one: a temporary file beside it, synced, renamed
// over, the folder synced so the rename lasts. Nothing is followed through
// a link. On failure the temporary file is gone and `why` says what failed.
bool replaceInFolder(int folder, const std::string& leaf, const char* data, size_t size, std::string& why) {
    std::string temp;
    Fd out;
    // O_EXCL makes a taken name fail with EEXIST, and only that error moves on to the next number.
    // Process 4242 writing save.dat tries save.dat.tmp-4242-0, then save.dat.tmp-4242-1, up to 99.
    for (int attempt = 0; attempt < 100 && out.get() < 0; ++attempt) {
        temp = leaf + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        out = Fd(::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (out.get() < 0 && errno != EEXIST) {
            why = std::strerror(errno);
            return false;
        }
    }
    if (out.get() < 0) {
        why = "no free temporary name";
        return false;
    }
    // The data is synced before the rename; otherwise a crash could leave the final name pointing
    // at incomplete content.
    bool ok = writeAll(out.get(), data, size) && ::fsync(out.get()) == 0;
    int saved = errno;
    // close() can report a late write error, so it counts as a failure, but an earlier error keeps
    // its own errno. release() comes first so that the destructor does not close the same number
    // again.
    if (::close(out.release()) != 0 && ok) {
        saved = errno;
        ok = false;
    }
    // Both names lie in the same folder, so the rename stays on one filesystem and replaces an
    // existing file in a single step.
    if (ok && ::renameat(folder, temp.c_str(), folder, leaf.c_str()) != 0) {
        saved = errno;
        ok = false;
    }
    if (!ok) {
        ::unlinkat(folder, temp.c_str(), 0);
        why = std::strerror(saved);
        return false;
    }
    ::fsync(folder);
    return true;
}

// Missing parent folders are created, and links on the way to the folder are followed, unlike in
// writeDataInWritableFolder(). A bare file name is written to the current folder.
bool writeAtomically(const char* data, size_t size, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/') {
        log("FileUtils: cannot write '%s': not a file name", fullPath.c_str());
        return false;
    }
    std::filesystem::path target(fullPath);
    std::string folderName = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    if (!makeFolder(folderName)) return false;
    std::string why;
    Fd folder(::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) why = std::strerror(errno);
    if (folder.get() < 0 || !replaceInFolder(folder.get(), target.filename().string(), data, size, why)) {
        log("FileUtils: cannot write '%s': %s", fullPath.c_str(), why.c_str());
        return false;
    }
    return true;
}

// What a failed readWhole says, from errno.
std::string readFailure() {
    if (errno == EFBIG) return fileTooLargeText();
    return std::strerror(errno);
}

}  // namespace

// Looks only at the top level of the writable folder, not inside its subfolders, and returns how
// many files were removed.
int FileUtils::removeLeftoverTemporaries() {
    std::string root = getWritablePath();
    Fd folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return 0;
    // closedir() closes the descriptor it was given, so the listing gets a duplicate and `folder`
    // stays open for the fstatat() and unlinkat() calls.
    DIR* listing = ::fdopendir(::dup(folder.get()));
    if (!listing) return 0;
    std::vector<std::string> leftovers;
    while (dirent* entry = ::readdir(listing)) {
        // "NAME.tmp-PID-N", as replaceInFolder names its temporary files.
        std::string name = entry->d_name;
        size_t mark = name.rfind(".tmp-");
        if (mark == std::string::npos || mark == 0) continue;
        unsigned long pid = 0, attempt = 0;
        int used = 0;
        // %n stores the characters consumed and is not counted in the result of 2. For
        // save.dat.tmp-4242-0, mark is 8 and used is 11, together the full length of 19; any
        // trailing text breaks the equality and the file is kept.
        if (std::sscanf(name.c_str() + mark, ".tmp-%lu-%lu%n", &pid, &attempt, &used) != 2 ||
            mark + static_cast<size_t>(used) != name.size() || pid == 0 || pid > 4194304)
            continue;
        // A write of a program still running (another instance) is left alone.
        auto owner = static_cast<pid_t>(pid);
        // Signal 0 delivers nothing and only tests whether the process exists. A failure other
        // than ESRCH, such as EPERM for another user's process, means it may be alive, so its file
        // stays.
        if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Names are gathered first and deleted after the listing is closed, so the folder does not
        // change while it is being read.
        leftovers.push_back(name);
    }
    ::closedir(listing);
    int removed = 0;
    for (const std::string& name : leftovers) {
        if (::unlinkat(folder.get(), name.c_str(), 0) != 0) continue;
        ++removed;
        log("FileUtils: removed '%s%s', left by a write that was cut short", root.c_str(), name.c_str());
    }
    return removed;
}

bool FileUtils::writeDataInWritableFolder(const std::vector<uint8_t>& data, const std::string& relativeName) {
    std::string root = getWritablePath();
    auto refuse = [&](const char* why) {
        log("FileUtils: cannot write '%s' in '%s': %s", relativeName.c_str(), root.c_str(), why);
        return false;
    };
    // Refused before anything is opened or created, so a bad name leaves no folders behind.
    if (!isSafeRelativeName(relativeName)) return refuse("not a plain name inside the folder");
    // The writable folder itself is the program's to choose and may be a
    // link; what lies inside it is not followed.
    Fd folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return refuse(std::strerror(errno));
    size_t start = 0;
    // Each part is opened relative to the folder before it. For a/b/c.txt the loop opens or makes
    // a, then b inside it, and leaves start at c.txt.
    for (size_t slash = relativeName.find('/'); slash != std::string::npos;
         start = slash + 1, slash = relativeName.find('/', start)) {
        std::string part = relativeName.substr(start, slash - start);
        if (part.empty() || part == ".") continue;
        Fd next(openFolderAt(folder.get(), part));
        if (next.get() < 0)
            return refuse(errno == ENOTDIR || errno == ELOOP ? "a folder on the way is a link or a file"
                                                             : std::strerror(errno));
        // The swap leaves the parent folder in `next`, which closes it at the end of this pass.
        folder = std::move(next);
    }
    std::string leaf = relativeName.substr(start);
    struct stat st {};
    // A name that does not exist yet makes fstatat() fail and passes on to the write; only an
    // existing link, folder or other special file is refused.
    if (::fstatat(folder.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
        return refuse(S_ISLNK(st.st_mode) ? "the name is a link" : "the name is not a file");

    std::string why;
    if (!replaceInFolder(folder.get(), leaf, reinterpret_cast<const char*>(data.data()), data.size(), why))
        return refuse(why.c_str());
    return true;
}

FileUtils* FileUtils::getInstance() {
    if (!gInstance) gInstance = new FileUtils();
    return gInstance;
}

// Pointers obtained earlier from getInstance() are invalid after this. The next getInstance()
// builds a new object, without the paths set on the old one.
void FileUtils::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) { resourceRoot_ = withSlash(path); }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    // Compared after the slash is added, so "assets" and "assets/" are the same entry. A path
    // already listed keeps its place, even when `front` is set.
    if (p.empty() || std::find(searchPaths_.begin(), searchPaths_.end(), p) != searchPaths_.end()) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), std::move(p));
    else
        searchPaths_.push_back(std::move(p));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    // Going through addSearchPath() drops empty entries and keeps the first of any duplicates, in
    // the given order.
    for (const auto& p : paths) addSearchPath(p);
}

// The first match wins. With root /app/res/ and search path hd/, the name a.png is tried as
// /app/res/hd/a.png, then as /app/res/a.png. Absolute names skip the search, and an empty result
// means not found.
std::string FileUtils::resolve(const std::string& filename) const {
    if (filename.empty()) return {};
    if (filename.front() == '/') return isRegularFile(filename) ? filename : std::string();
    for (const auto& sp : searchPaths_) {
        std::string candidate = sp.front() == '/' ? sp : resourceRoot_ + sp;
        candidate += filename;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = resourceRoot_ + filename;
    return isRegularFile(candidate) ? candidate : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const { return resolve(filename); }

bool FileUtils::isFileExist(const std::string& filename) const { return !resolve(filename).empty(); }

// A missing file, a failed read and an empty file all give an empty string; only the first two are
// logged.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string path = resolve(filename);
    std::string text;
    if (path.empty()) {
        log("FileUtils: '%s' not found in the search paths", filename.c_str());
    } else if (!readWhole(path, text)) {
        log("FileUtils: cannot read '%s': %s", path.c_str(), readFailure().c_str());
    }
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = resolve(filename);
    std::vector<uint8_t> data;
    if (path.empty()) {
        log("FileUtils: '%s' not found in the search paths", filename.c_str());
    } else if (!readWhole(path, data)) {
        log("FileUtils: cannot read '%s': %s", path.c_str(), readFailure().c_str());
    }
    return data;
}

// Does no search and no logging; the reason goes to `error` instead.
bool FileUtils::readFileBytes(const std::string& fullPath, std::vector<uint8_t>& out, std::string& error) {
    if (readWhole(fullPath, out)) return true;
    error = readFailure();
    // readWhole() can fail before touching the buffer, which would leave the caller's earlier
    // content in it.
    out.clear();
    return false;
}

// The default is chosen, and its folder created, on the first call that finds no path set.
std::string FileUtils::getWritablePath() {
    if (writablePath_.empty()) setWritablePath(defaultWritablePath());
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty argument selects the default. The path is kept even when the folder cannot be
    // created; that failure is only logged.
    writablePath_ = withSlash(path.empty() ? defaultWritablePath() : path);
    makeFolder(writablePath_);
}

bool FileUtils::writeStringToFile(std::string_view content, const std::string& fullPath) {
    return writeAtomically(content.data(), content.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return writeAtomically(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

// Only a whole part equal to ".." is refused: a/../b fails, a/..b passes. Empty and "." parts in
// the middle also pass, and writeDataInWritableFolder() skips them.
bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name == "." || name.front() == '/' || name.back() == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        // After the last part this becomes size() + 1, which ends the loop.
        start = end + 1;
    }
    return true;
}

}  // namespace engine
