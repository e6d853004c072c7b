// Captures the engine's log lines for a test.
#pragma once

#include <initializer_list>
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
    /// Every line, each ended by a newline (for failure messages).
    std::string all() const {
        std::string s;
        for (const auto& l : lines_) s += l + "\n";
        return s;
    }
    /// True when one line contains every one of `parts`.
    bool has(std::initializer_list<std::string> parts) const {
        for (const std::string& line : lines_) {
            bool every = true;
            for (const std::string& p : parts) every = every && line.find(p) != std::string::npos;
            if (every) return true;
        }
        return false;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink old_;
};

}  // namespace engine::testing
