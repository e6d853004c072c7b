// Helpers the render tests share: captured log lines and a fresh folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::testing {

/// Collects log lines while alive, then restores the previous sink.
class CapturedLog {
public:
    CapturedLog() {
        old_ = setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~CapturedLog() { setLogSink(std::move(old_)); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    /// True when one line contains `a` and `b`.
    bool has(const std::string& a, const std::string& b = "") const {
        for (const std::string& line : lines_)
            if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
        return false;
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    LogSink old_;
};

/// An empty folder of its own under the test temp dir, with a trailing slash.
/// The process id keeps test cases that CTest runs at once apart.
inline std::string freshDir(const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("render_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

}  // namespace engine::testing
