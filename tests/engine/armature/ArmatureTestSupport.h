// Helpers of the armature tests: log capture and fixture files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine::armature::support {

class LogCapture {
public:
    LogCapture() {
        old_ = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { setLogSink(old_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string all() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }

    std::vector<std::string> lines;

private:
    LogSink old_;
};

/// The folder of this module's fixtures, with a trailing slash.
inline std::string fixturesDir() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/') + 1) + "fixtures/";
}

/// A fixture's whole text; "" when it is missing.
inline std::string readFixture(const std::string& name) {
    std::ifstream in(fixturesDir() + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace engine::armature::support
