// Reading a test module's fixture files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace engine::testing {

/// The folder `fixtures/` next to the source file `file` (pass __FILE__), with a trailing slash.
inline std::string fixturesNextTo(const std::string& file) {
    return file.substr(0, file.find_last_of('/') + 1) + "fixtures/";
}

/// A file's whole content; "" when it is missing.
inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace engine::testing
