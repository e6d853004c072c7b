// Reading a test module's fixture files, and small helpers of case tables.
#pragma once

#include <cctype>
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

/// Names a parameterised case for gtest by its `what`, every character that
/// is not a letter or digit turned into '_'.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    }
};

}  // namespace engine::testing
