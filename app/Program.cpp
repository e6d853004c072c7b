#include "app/Program.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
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
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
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

#ifdef __EMSCRIPTEN__
constexpr bool kFrameLoopIsTheBrowsers = true;
#else
constexpr bool kFrameLoopIsTheBrowsers = false;
#endif

// A desktop window opens as the player left it; a page's canvas is sized by
// the page.
constexpr bool rememberWindowOnThisPlatform() { return !kFrameLoopIsTheBrowsers; }

// The host jar installed beside the program, or "" (saying why when the
// program plays its installed content, where a host belongs).
std::string installedHost(const std::string& assetDir) {
    std::error_code ec;
    fs::path jar = Installation::hostJar();
    if (fs::is_regular_file(jar, ec)) return jar.string();
    if (fs::equivalent(assetDir, Installation::shareDir() / "assets", ec))
        std::fprintf(stderr,
                     "mendora: no desktop host at %s; playing without it (photos stay in the data folder; no "
                     "mail or sharing)\n",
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

// Everything one run holds from its first frame to its last, declared in the
// order it is made and so undone in reverse: the trace outlives the session,
// the session the script runner, the runner the tap that feeds it lines.
class Run {
public:
    using Clock = std::chrono::steady_clock;

    explicit Run(Options options) : options_(std::move(options)) {}

    /// Everything up to the first frame; an exit code when the run ends
    /// before it (help, version, validation, bad input).
    std::optional<int> start();
    /// One turn of the frame loop; false once the run is over.
    bool frame();
    /// After a frame: the time the window's frame has left, in seconds (a
    /// windowed run where vsync does not pace the loop sleeps that long).
    double idleTime() const;
    /// What is left once the last frame ran; the program's exit code.
    int finish();

private:
    /// What the command line asks for: the asset folder, window or
    /// headless, the script (the demo's when nothing else is asked for).
    std::optional<int> resolve();
    /// The trace, the random seed and the game session.
    std::optional<int> makeSession();
    /// What plays the game besides a person: the script, the monkey; and
    /// the window's input.
    void attachDrivers();

    QuitSignals quitSignals_;
    Options options_;
    bool demo_ = false;
    std::string demoData_;  // the demo's own data folder when none was given
    bool headless_ = true;
    std::optional<Script> script_;
    TraceOutput trace_;
    SessionConfig config_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<ScriptRunner> runner_;
    std::optional<TraceTap> traceTap_;
    std::optional<Monkey> monkey_;
    std::optional<WindowInput> window_;
    double now_ = 0;  // seconds of frames run, going on while the game's animation is stopped
    bool quitAsked_ = false;
    long long frames_ = 0;
    Clock::time_point last_ = Clock::now();
    Clock::time_point frameStart_ = last_;
    std::optional<int> failure_;  // the exit code of a run that failed between two frames
};

std::optional<int> Run::start() {
    if (std::optional<int> early = resolve()) return early;
    if (std::optional<int> early = makeSession()) return early;
    attachDrivers();
    last_ = Clock::now();
    return std::nullopt;
}

std::optional<int> Run::resolve() {
    if (options_.help) {
        std::fputs(Options::usage(), stdout);
        return Program::kOk;
    }
    if (options_.version) {
        std::fputs(Options::versionLine(), stdout);
        return Program::kOk;
    }
    std::string error;
    std::string& assetDir = config_.assetDir;
    if (!findAssets(options_.assetDir, assetDir, error)) return badInput(error);
    if (options_.validate) return ContentValidation::run(assetDir, stdout) ? Program::kOk : Program::kFailed;

    headless_ = options_.headless || !haveDisplay();
    demo_ = options_.scriptFile.empty() && headless_ && !options_.frames && !options_.monkey;
    std::string scriptFile = options_.scriptFile;
    if (demo_) {
        scriptFile = findDemoScript(assetDir);
        if (scriptFile.empty()) return failed("the demo script demo.mendora is not next to the program");
    }
    if (!scriptFile.empty()) {
        script_.emplace();
        if (!Script::load(scriptFile, *script_, error)) return badInput(error);
    }
    if (!options_.headless && headless_ && !options_.frames)
        std::fprintf(stderr, "mendora: no display; running headless\n");
    return std::nullopt;
}

std::optional<int> Run::makeSession() {
    std::string error;
    if (!trace_.open(options_.traceFile, error)) return badInput(error);
    engine::Random::seed(options_.seed     ? *options_.seed
                         : options_.monkey ? *options_.monkey
                                           : static_cast<uint32_t>(std::time(nullptr)));

    config_.width = options_.windowWidth;
    config_.height = options_.windowHeight;
    config_.headless = headless_;
    config_.dataDir = options_.dataDir;
    // The demo plays patient 0 from a fresh start: on the player's own data
    // folder it would find their progress, and change it.
    if (demo_ && config_.dataDir.empty()) {
        std::error_code ec;
        std::string folder = (fs::temp_directory_path(ec) / "mendora-demo-XXXXXX").string();
        if (!mkdtemp(folder.data())) return failed("cannot make a data folder for the demo: " + folder);
        config_.dataDir = demoData_ = folder;
    }
    if (config_.dataDir.empty() && !defaultDataDir(config_.dataDir, error)) return failed(error);
    config_.javaHost = options_.javaHost;
    config_.hostRequired = !options_.javaHost.empty();
    if (config_.javaHost.empty()) config_.javaHost = installedHost(config_.assetDir);
    config_.rememberWindow = !headless_ && !options_.windowGiven && rememberWindowOnThisPlatform();
    // The demo plays a whole patient; only its screenshots need drawing.
    config_.skipDraws = options_.skipDraws || demo_;
    session_ = GameSession::start(config_, error);
    if (!session_) return failed(error);
    return std::nullopt;
}

void Run::attachDrivers() {
    if (script_) {
        ScriptRunner::Services services;
        services.screenshot = [this](const std::string& file) { return session_->screenshot(file); };
        services.dump = [this] { session_->dumpScene(); };
        services.videoFinished = [] { LumJni::onFinishWatchView(); };
        services.stopRequested = [this] { return quitSignals_.pending(); };
        runner_ = std::make_unique<ScriptRunner>(std::move(*script_), std::move(services));
        script_.reset();
    }
    if (runner_ && runner_->readsTrace()) traceTap_.emplace(trace_.file(), *runner_);
    if (options_.monkey) {
        monkey_.emplace(*options_.monkey, options_.guided);
        std::fprintf(stderr, "mendora: monkey seed %u (the same options replay this run)\n", monkey_->seed());
    }
    if (!headless_) window_.emplace(&session_->context(), session_->application(), session_->openedWindow());
}

bool Run::frame() {
    auto* director = engine::Director::getInstance();
    frameStart_ = Clock::now();
    if ((window_ && !window_->poll(now_)) || quitSignals_.taken()) {
        quitAsked_ = true;
        return false;
    }
    if (window_ && window_->isMinimized() && !runner_) {
        // In the background the game's clock and drawing stand still, as on
        // a phone; wait for the window to come back instead of spinning (a
        // browser stops calling frames of a hidden page by itself).
        if (!kFrameLoopIsTheBrowsers) SDL_WaitEventTimeout(nullptr, 100);
        last_ = Clock::now();
        return true;
    }
    ScriptRunner::State state = runner_ ? runner_->beforeFrame(now_) : ScriptRunner::State::Running;
    if (monkey_) monkey_->beforeFrame(now_);
    if (state == ScriptRunner::State::Failed) {
        failure_ = failed(runner_->error());
        return false;
    }

    // A person playing in a window gets the real time; a script always
    // steps by the frame interval, so that a replay does the same on a slow
    // machine as on a fast one (its window is still paced).
    double interval = director->getAnimationInterval();
    double dt = interval;
    if (window_ && !runner_) {
        dt = frames_ == 0 ? interval : std::chrono::duration<double>(frameStart_ - last_).count();
        dt = std::min(std::max(dt, 0.0), kMaxWindowStep);
    }
    last_ = frameStart_;
    session_->frame(static_cast<float>(dt));
    session_->present();
    now_ += dt;
    ++frames_;

    if (state == ScriptRunner::State::Finished) return false;
    if (options_.frames && frames_ >= *options_.frames) return false;
    return !director->hasEnded();
}

double Run::idleTime() const {
    if (!window_) return 0;
    double spent = std::chrono::duration<double>(Clock::now() - frameStart_).count();
    return std::max(engine::Director::getInstance()->getAnimationInterval() - spent, 0.0);
}

int Run::finish() {
    if (failure_) return *failure_;
    if (window_ && config_.rememberWindow) window_->state().save(config_.dataDir);
    long rssEnd = Monkey::residentKiB();
    session_.reset();
    if (monkey_) {
        std::fprintf(stderr, "mendora: %s\n", monkey_->summary(frames_, rssEnd).c_str());
        if (engine::assertCount() > 0)
            return failed(std::to_string(engine::assertCount()) +
                          " assertion(s) during the monkey run (seed " + std::to_string(monkey_->seed()) +
                          ")");
    }
    if (int e = engine::Trace::writeError())
        return failed("cannot write the trace file " + options_.traceFile + ": " + std::strerror(e));
    if (quitAsked_ && runner_ && runner_->state() == ScriptRunner::State::Running)
        return failed("stopped before the script ended (at " + runner_->position() + ")");
    if (demo_) {
        std::error_code ec;
        std::printf("demo screenshots are in %s/\n", (fs::current_path(ec) / kDemoFolder).string().c_str());
        if (!demoData_.empty()) fs::remove_all(demoData_, ec);
    }
    return Program::kOk;
}

#ifdef __EMSCRIPTEN__
extern "C" void mendora_web_exited(int code);  // web/host.js: the page hears the exit code

// The browser owns the frame loop: it calls one frame per display refresh
// and the run is finished from the last one.
void browserFrame(void* arg) {
    auto* run = static_cast<Run*>(arg);
    if (run->frame()) return;
    emscripten_cancel_main_loop();
    int code = run->finish();
    delete run;
    std::fflush(nullptr);
    mendora_web_exited(code);
}

int runInBrowser(std::unique_ptr<Run> run) {
    emscripten_set_main_loop_arg(browserFrame, run.release(), 0, false);
    return Program::kOk;
}
#else
int runInBrowser(std::unique_ptr<Run>) { return Program::kOk; }
#endif

}  // namespace

int Program::run(const std::vector<std::string>& args) {
    Options options;
    std::string error;
    if (!Options::parse(args, options, error)) return badInput(error);
    auto run = std::make_unique<Run>(std::move(options));
    if (std::optional<int> early = run->start()) return *early;
    if (kFrameLoopIsTheBrowsers) return runInBrowser(std::move(run));
    while (run->frame()) {
        // Vsync normally paces the loop; where the driver ignores it, sleep.
        if (double idle = run->idleTime(); idle > 0) SDL_Delay(static_cast<Uint32>(idle * 1000));
    }
    return run->finish();
}

}  // namespace app
