// The command line of the mendora program.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// Everything the command line can ask for. Empty strings mean "not given".
struct Options {
    int windowWidth = 640;
    int windowHeight = 960;
    bool headless = false;
    std::string scriptFile;
    std::string traceFile;  ///< "-" is standard output
    std::string assetDir;
    std::string dataDir;
    std::string javaHost;
    std::optional<unsigned> seed;
    std::optional<long long> frames;  ///< quit after this many frames
    std::optional<unsigned> monkey;   ///< play random input with this seed
    bool guided = false;              ///< the monkey mostly makes progress
    bool validate = false;
    bool help = false;
    bool version = false;
    bool skipDraws = false;
    /// --window was given: the window keeps that size instead of fitting the screen.
    bool windowGiven = false;

    /// Parses argv[1..]. On a bad command line returns false with `error`
    /// saying which argument is wrong and why.
    static bool parse(const std::vector<std::string>& args, Options& out, std::string& error);
    /// The --help text.
    static const char* usage();
    /// The --version line.
    static const char* versionLine();
};

}  // namespace app
