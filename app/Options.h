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
    /// The --help text, made from the table of options.
    static const char* usage();
    /// Each option as the help's left column names it ("--window WxH",
    /// "-h, --help"), in the help's order; the README's option table lists
    /// the same.
    static std::vector<std::string> synopses();
    /// The --version line.
    static const char* versionLine();
};

}  // namespace app
