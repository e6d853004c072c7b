// The mendora program: reads the command line, picks window or headless,
// runs the game with its script, trace and screenshots, and says how it went.
#pragma once

#include <string>
#include <vector>

namespace app {

class Program {
public:
    /// Exit codes.
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;    ///< something went wrong while running
    static constexpr int kBadInput = 2;  ///< the command line, a script or a folder is wrong

    /// Runs the whole program for `args` (without the program name).
    static int run(const std::vector<std::string>& args);
};

}  // namespace app
