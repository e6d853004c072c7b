// A real, tiny filesystem (tmpfs) that a test can fill up and empty again.
// Mounting needs root (CI and the development machines run as root); where
// it is refused, available() is false and the test skips.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace engine::testing {

class SmallDisk {
public:
    explicit SmallDisk(size_t bytes = 1 << 20) {
        std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ = !root_.path().empty() && ::mount("tmpfs", root_.path().c_str(), "tmpfs",
                                                    MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (!mounted_) why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(root_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& path() const { return root_.path(); }
    std::string operator/(const std::string& rel) const { return root_ / rel; }

    /// Takes every free byte with a filler file: the next write that needs
    /// new space fails with ENOSPC.
    void fill() {
        int fd = ::open((root_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0) return;
        std::vector<char> block(4096, 'f');
        for (size_t size = block.size(); size > 0; size /= 2)
            while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        ::close(fd);
    }
    /// Gives the space back.
    void empty() { ::unlink((root_ / kFiller).c_str()); }

private:
    static constexpr const char* kFiller = ".filler";
    TempDir root_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace engine::testing
