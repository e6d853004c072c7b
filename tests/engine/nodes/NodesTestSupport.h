// Helpers the node tests share: captured log lines and the fixture folder.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::testing {

/// Collects log lines while alive, then restores the previous sink.
class LogCapture {
public:
    LogCapture() {
        old_ = setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { setLogSink(std::move(old_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// True when one line contains every one of `parts`.
    bool has(std::initializer_list<std::string> parts) const {
        for (const std::string& line : lines_) {
            bool all = true;
            for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink old_;
};

/// The folder with this module's test pictures and property lists, with a trailing slash.
inline std::string fixturesDir() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/') + 1) + "fixtures/";
}

inline std::string readFixture(const std::string& name) {
    std::ifstream in(fixturesDir() + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace engine::testing
