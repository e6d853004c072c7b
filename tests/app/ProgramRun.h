// Runs the built mendora program in a fresh folder and collects what it
// printed, its exit code and its trace.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

/// The content pack the runs play on has been built.
inline bool builtContent() {
    return std::filesystem::exists(std::string(MENDORA_BUILT_ASSETS) + "/UI/UI_Home.json");
}

/// Skips the test when the content pack has not been built.
#define REQUIRE_CONTENT() \
    if (!builtContent()) GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS

/// A script from a fresh data folder to the treatment screen of patient 0, card closed.
inline constexpr const char* kToTreatment =
    "frames 2\n"
    "wait 2\n"
    "tap @Button_start\n"
    "wait 1.5\n"
    "tap @Image_current\n"
    "wait 5.6\n"
    "tap @Button_close\n"
    "wait 1\n";

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    /// Trace lines with the time cut off ("status 2").
    std::vector<std::string> trace;
    /// Trace lines as written ("0.300 status 2").
    std::vector<std::string> timedTrace;

    bool traced(const std::string& line) const {
        for (const auto& l : trace)
            if (l == line) return true;
        return false;
    }
    /// `lines` appear in the trace in this order (others may come between).
    bool tracedInOrder(const std::vector<std::string>& lines) const {
        size_t next = 0;
        for (const auto& l : trace)
            if (next < lines.size() && l == lines[next]) ++next;
        return next == lines.size();
    }
    std::vector<std::string> tracedWithPrefix(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& l : trace)
            if (l.rfind(prefix, 0) == 0) found.push_back(l);
        return found;
    }
};

/// Trace text with each photo's name as "photo-*.png": the name carries the
/// wall clock's second, which a replay need not share.
inline std::string withoutPhotoClock(const std::string& text) {
    static const std::regex photoName(R"(photo-\d{8}-\d{6}(-\d+)?\.png)");
    return std::regex_replace(text, photoName, "photo-*.png");
}
inline std::vector<std::string> withoutPhotoClock(std::vector<std::string> trace) {
    for (std::string& line : trace) line = withoutPhotoClock(line);
    return trace;
}

/// The time of the n-th trace line (0-based) that starts with `prefix`, or -1.
inline double timeOf(const ProgramResult& r, const std::string& prefix, int n = 0) {
    for (const auto& line : r.timedTrace) {
        size_t space = line.find(' ');
        if (space != std::string::npos && line.compare(space + 1, prefix.size(), prefix) == 0 && n-- == 0)
            return std::stod(line.substr(0, space));
    }
    return -1;
}

class ProgramRun {
public:
    ProgramRun() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mendora-app-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ProgramRun() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    /// Runs the program at `path` instead of the built one (an installed copy).
    void useProgram(const std::string& path) { program_ = path; }

    /// The folder the program runs in.
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& rel) const { return dir_ + "/" + rel; }

    std::string write(const std::string& rel, const std::string& content) const {
        std::filesystem::path p = path(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }

    /// A prefix for run(): a virtual X display. The display server and its
    /// helpers are not built with the sanitizers, so the preload the test
    /// process itself runs with stays out of them (their leak checks would fail).
    static constexpr const char* kVirtualDisplay =
        "env -u SDL_VIDEODRIVER -u LD_PRELOAD xvfb-run -a -s '-screen 0 1024x1024x24'";

    /// Runs the program with `args` in dir(). `prefix` goes before it on the
    /// shell line (an `env` or `xvfb-run`); by default there is no display.
    ProgramResult run(const std::vector<std::string>& args,
                      const std::string& prefix = "env -u DISPLAY -u WAYLAND_DISPLAY") const {
        std::string command = "cd " + quote(dir_) + " && " + prefix + " " + quote(program_);
        for (const auto& a : args) command += " " + quote(a);
        command += " >" + quote(path("stdout.txt")) + " 2>" + quote(path("stderr.txt")) + " </dev/null";
        ProgramResult result;
        int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = read(path("stdout.txt"));
        result.err = read(path("stderr.txt"));
        std::istringstream trace(read(path("trace.txt")));
        for (std::string line; std::getline(trace, line);) {
            result.timedTrace.push_back(line);
            size_t space = line.find(' ');
            result.trace.push_back(space == std::string::npos ? line : line.substr(space + 1));
        }
        return result;
    }

    /// Writes `script` and runs it headless on the built content with a
    /// fresh data folder and the trace in trace.txt, plus `extra` options.
    /// Frames are not drawn, only the script's screenshots (--skip-draws):
    /// these runs check what the game does and the pictures they take, and
    /// drawing every frame of a minute of play would be nearly all their time.
    ProgramResult runScript(const std::string& script, const std::vector<std::string>& extra = {}) const {
        write("test.mendora", script);
        std::vector<std::string> args = {"--headless", "--skip-draws", "--script", "test.mendora",
                                         "--trace",    "trace.txt",    "--assets", MENDORA_BUILT_ASSETS,
                                         "--data",     path("data")};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }

    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    static std::string quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

    std::string dir_;
    std::string program_ = MENDORA_PROGRAM;
};
