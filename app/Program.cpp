#include "app/Program.h"

#include <SDL2/SDL.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "Classes/LumJni.h"
#include "app/ContentValidation.h"
#include "app/GameSession.h"
#include "app/Installation.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/WindowInput.h"
#include "engine/base/Assert.h"
#include "engine/base/Printable.h"
#include "engine/base/Random.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Longest step of the clock in a window: after a stall (a debugger, a
// dragged window) the game goes on instead of jumping ahead.
constexpr double kMaxWindowStep = 0.1;
constexpr const char* kDemoFolder = "mendora-demo";

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool haveDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") return false;
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
}

// Every asset folder holds the configuration records and the layouts; a
// folder without them would start a game with a blank home screen.
bool isAssetFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "Config", ec) && fs::is_directory(dir / "UI", ec);
}

// The asset folder asked for, or the one of this build, or ./assets.
bool findAssets(const std::string& given, std::string& out, std::string& error) {
    std::error_code ec;
    if (!given.empty()) {
        if (!fs::is_directory(given, ec)) {
            error = "the asset folder " + given + " does not exist";
            return false;
        }
        if (!isAssetFolder(given)) {
            error = given +
                    " is not an asset folder: it needs Config/ and UI/ (give the built assets, such as " +
                    "build/release/assets)";
            return false;
        }
        out = fs::absolute(given, ec).string();
        return true;
    }
    fs::path built = Installation::programDir().parent_path() / "assets";
    fs::path installed = Installation::shareDir() / "assets";
    for (const fs::path& candidate : {built, installed, fs::current_path(ec) / "assets"})
        if (isAssetFolder(candidate)) {
            out = candidate.string();
            return true;
        }
    error = "no asset folder: none at " + built.string() + ", " + installed.string() +
            " nor ./assets; give one with --assets DIR";
    return false;
}

// The data folder when none is given; false (with `error`) when there is
// none to have: no XDG_DATA_HOME, no HOME, and the current folder is gone.
bool defaultDataDir(std::string& out, std::string& error) {
    // A relative XDG_DATA_HOME is ignored, as the XDG rules say: it would
    // put the settings wherever the program happened to start.
    if (envSet("XDG_DATA_HOME") && fs::path(std::getenv("XDG_DATA_HOME")).is_absolute()) {
        out = (fs::path(std::getenv("XDG_DATA_HOME")) / "mendora").string();
        return true;
    }
    if (envSet("HOME")) {
        out = (fs::path(std::getenv("HOME")) / ".local/share/mendora").string();
        return true;
    }
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    if (ec) {
        error = "cannot use the data folder ./data: the current folder cannot be found (" + ec.message() +
                "); give one with --data DIR";
        return false;
    }
    out = (here / "data").string();
    return true;
}

// The shipped demo script: next to the program, in the build's app folder
// beside the asset folder, or (installed) beside the asset folder.
std::string findDemoScript(const std::string& assetDir) {
    std::error_code ec;
    for (const fs::path& candidate : {Installation::programDir() / "demo.mendora",
                                      fs::path(assetDir).parent_path() / "app" / "demo.mendora",
                                      fs::path(assetDir).parent_path() / "demo.mendora"})
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    return "";
}

// Where trace lines go for the run; closes the file at the end.
class TraceOutput {
public:
    bool open(const std::string& target, std::string& error) {
        if (target.empty()) return true;
        if (target == "-") {
            file_ = stdout;
        } else {
            file_ = std::fopen(target.c_str(), "w");
            owned_ = file_ != nullptr;
            if (!file_) {
                error = "cannot write the trace file " + target;
                return false;
            }
        }
        engine::Trace::setFile(file_);
        return true;
    }
    /// The trace file, or null when lines go nowhere.
    FILE* file() const { return file_; }
    ~TraceOutput() {
        if (!file_) return;
        engine::Trace::setFile(nullptr);
        if (owned_) std::fclose(file_);
    }

private:
    FILE* file_ = nullptr;
    bool owned_ = false;
};

// While it lives, every trace line also reaches a script that waits for
// lines (`wait-for`), and still goes to the trace file when there is one.
class TraceTap {
public:
    TraceTap(FILE* file, ScriptRunner& runner) : file_(file) {
        engine::Trace::setSink([file, &runner](const std::string& line) {
            if (file) engine::Trace::writeLine(file, line);
            runner.onTrace(line);
        });
    }
    ~TraceTap() { engine::Trace::setFile(file_); }
    TraceTap(const TraceTap&) = delete;
    TraceTap& operator=(const TraceTap&) = delete;

private:
    FILE* file_;  // not owned: TraceOutput's
};

// SIGINT and SIGTERM end a run in order, between two frames (or two script
// commands run within one frame: the runner asks before each). They are
// blocked before any thread starts, so every thread inherits the block and
// the signal waits, pending, for the main loop to take it (SDL is told to
// keep its own handlers out). After the first, the default action is back,
// so a second signal ends a program that no longer answers.
class QuitSignals {
public:
    QuitSignals() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set_, nullptr);
    }
    /// Whether a signal waits, leaving it for taken().
    bool pending() const {
        sigset_t pending;
        return sigpending(&pending) == 0 && (sigismember(&pending, SIGINT) || sigismember(&pending, SIGTERM));
    }
    bool taken() {
        sigset_t pending;
        if (sigpending(&pending) != 0 || (!sigismember(&pending, SIGINT) && !sigismember(&pending, SIGTERM)))
            return false;
        timespec now{};
        sigtimedwait(&set_, nullptr, &now);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        pthread_sigmask(SIG_UNBLOCK, &set_, nullptr);
        return true;
    }

private:
    sigset_t set_;
};

// The host jar installed beside the program, or "" (saying why when the
// program plays its installed content, where a host belongs).
std::string installedHost(const std::string& assetDir) {
    std::error_code ec;
    fs::path jar = Installation::hostJar();
    if (fs::is_regular_file(jar, ec)) return jar.string();
    if (fs::equivalent(assetDir, Installation::shareDir() / "assets", ec))
        std::fprintf(stderr,
                     "mendora: no desktop host at %s; playing without it (no photos, mail or sharing)\n",
                     jar.c_str());
    return "";
}

// Messages carry names from the command line: control bytes are escaped.
int badInput(const std::string& message) {
    std::fprintf(stderr, "mendora: %s\n", engine::printable(message).c_str());
    return Program::kBadInput;
}

int failed(const std::string& message) {
    std::fprintf(stderr, "mendora: %s\n", engine::printable(message).c_str());
    return Program::kFailed;
}

}  // namespace

int Program::run(const std::vector<std::string>& args) {
    QuitSignals quitSignals;
    Options options;
    std::string error;
    if (!Options::parse(args, options, error)) return badInput(error);
    if (options.help) {
        std::fputs(Options::usage(), stdout);
        return kOk;
    }
    if (options.version) {
        std::fputs(Options::versionLine(), stdout);
        return kOk;
    }

    std::string assetDir;
    if (!findAssets(options.assetDir, assetDir, error)) return badInput(error);
    if (options.validate) return ContentValidation::run(assetDir, stdout) ? kOk : kFailed;

    bool headless = options.headless || !haveDisplay();
    bool demo = options.scriptFile.empty() && headless && !options.frames && !options.monkey;
    std::string scriptFile = options.scriptFile;
    if (demo) {
        scriptFile = findDemoScript(assetDir);
        if (scriptFile.empty()) return failed("the demo script demo.mendora is not next to the program");
    }
    std::optional<Script> script;
    if (!scriptFile.empty()) {
        script.emplace();
        if (!Script::load(scriptFile, *script, error)) return badInput(error);
    }
    if (!options.headless && headless && !options.frames)
        std::fprintf(stderr, "mendora: no display; running headless\n");

    TraceOutput trace;
    if (!trace.open(options.traceFile, error)) return badInput(error);
    engine::Random::seed(options.seed     ? *options.seed
                         : options.monkey ? *options.monkey
                                          : static_cast<uint32_t>(std::time(nullptr)));

    SessionConfig config;
    config.width = options.windowWidth;
    config.height = options.windowHeight;
    config.headless = headless;
    config.assetDir = assetDir;
    config.dataDir = options.dataDir;
    if (config.dataDir.empty() && !defaultDataDir(config.dataDir, error)) return failed(error);
    config.javaHost = options.javaHost;
    config.hostRequired = !options.javaHost.empty();
    if (config.javaHost.empty()) config.javaHost = installedHost(assetDir);
    config.rememberWindow = !headless && !options.windowGiven;
    // The demo plays a whole patient; only its screenshots need drawing.
    config.skipDraws = options.skipDraws || demo;
    std::unique_ptr<GameSession> session = GameSession::start(config, error);
    if (!session) return failed(error);

    std::unique_ptr<ScriptRunner> runner;
    if (script) {
        ScriptRunner::Services services;
        services.screenshot = [&session](const std::string& file) { return session->screenshot(file); };
        services.dump = [&session] { session->dumpScene(); };
        services.videoFinished = [] { LumJni::onFinishWatchView(); };
        services.stopRequested = [&quitSignals] { return quitSignals.pending(); };
        runner = std::make_unique<ScriptRunner>(std::move(*script), std::move(services));
    }
    // Declared after the runner, so the trace stops reaching it before it goes.
    std::optional<TraceTap> traceTap;
    if (runner && runner->readsTrace()) traceTap.emplace(trace.file(), *runner);
    std::optional<Monkey> monkey;
    if (options.monkey) {
        monkey.emplace(*options.monkey, options.guided);
        std::fprintf(stderr, "mendora: monkey seed %u (the same options replay this run)\n", monkey->seed());
    }
    std::optional<WindowInput> window;
    if (!headless) window.emplace(&session->context(), session->application(), session->openedWindow());

    using Clock = std::chrono::steady_clock;
    auto* director = engine::Director::getInstance();
    double now = 0;  // seconds of frames run, going on while the game's animation is stopped
    bool quitAsked = false;
    long long frames = 0;
    Clock::time_point last = Clock::now();
    for (;;) {
        Clock::time_point frameStart = Clock::now();
        if ((window && !window->poll(now)) || quitSignals.taken()) {
            quitAsked = true;
            break;
        }
        if (window && window->isMinimized() && !runner) {
            // In the background the game's clock and drawing stand still, as
            // on a phone; wait for the window to come back instead of spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            continue;
        }
        ScriptRunner::State state = runner ? runner->beforeFrame(now) : ScriptRunner::State::Running;
        if (monkey) monkey->beforeFrame(now);
        if (state == ScriptRunner::State::Failed) return failed(runner->error());

        // A person playing in a window gets the real time; a script always
        // steps by the frame interval, so that a replay does the same on a
        // slow machine as on a fast one (its window is still paced below).
        double interval = director->getAnimationInterval();
        double dt = interval;
        if (window && !runner) {
            dt = frames == 0 ? interval : std::chrono::duration<double>(frameStart - last).count();
            dt = std::min(std::max(dt, 0.0), kMaxWindowStep);
        }
        last = frameStart;
        session->frame(static_cast<float>(dt));
        session->present();
        now += dt;
        ++frames;

        if (state == ScriptRunner::State::Finished) break;
        if (options.frames && frames >= *options.frames) break;
        if (director->hasEnded()) break;
        if (window) {
            // Vsync normally paces the loop; where the driver ignores it, sleep.
            double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
            if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
        }
    }
    if (window && config.rememberWindow) window->state().save(config.dataDir);
    long rssEnd = Monkey::residentKiB();
    session.reset();
    if (monkey) {
        std::fprintf(stderr, "mendora: %s\n", monkey->summary(frames, rssEnd).c_str());
        if (engine::assertCount() > 0)
            return failed(std::to_string(engine::assertCount()) +
                          " assertion(s) during the monkey run (seed " + std::to_string(monkey->seed()) +
                          ")");
    }
    if (int e = engine::Trace::writeError())
        return failed("cannot write the trace file " + options.traceFile + ": " + std::strerror(e));
    if (quitAsked && runner && runner->state() == ScriptRunner::State::Running)
        return failed("stopped before the script ended (at " + runner->position() + ")");
    if (demo) {
        std::error_code ec;
        std::printf("demo screenshots are in %s/\n", (fs::current_path(ec) / kDemoFolder).string().c_str());
    }
    return kOk;
}

}  // namespace app
