// --validate: the content check over an asset folder, reported line by line.
#pragma once

#include <cstdio>
#include <string>

namespace app {

class ContentValidation {
public:
    /// Checks `assetDir`, writes each problem to `out` as "FILE: KEY: message"
    /// and the count to standard error; true when there is none.
    static bool run(const std::string& assetDir, FILE* out);
};

}  // namespace app
