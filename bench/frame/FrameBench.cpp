// Per scene of the real game, on the built content: the time of one frame
// (input, update, draw, and presenting it, which headless waits for GL to
// finish, so the rasterizer's work counts) over
// 1,000 frames after 100 warm-up frames, headless at 640 x 960. CPU time is
// given for the whole process (llvmpipe draws on worker threads) and for the
// game's own thread; wall time beside them. Then what a frame of the scene
// draws: draw calls, quads, and the pixels its quads cover in screens,
// blended and with blending off, and the pixels left out because opaque
// pictures drawn later cover them ("hidden").
//
//   frame_bench [ASSET_DIR] [--no-opaque] [--no-clear-skip] [--no-exact-texels] [--no-occlusion]
//               [--compare]
//
// --no-opaque draws opaque pictures with blending on and untinted ones
// through the tinting program like the rest, --no-clear-skip clears every
// frame, --no-exact-texels samples smoothly where texels fall on pixels,
// --no-occlusion draws what opaque pictures later cover too;
// --compare measures each scene with all of them on and with all off
// ("plain"), the two taking frames in turn, and gives the ratio of CPU time.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Entity/EntityMgr.h"
#include "Classes/Entity/Player.h"
#include "Classes/Mendora.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kWarmUp = 100;
constexpr int kMeasured = 1000;
constexpr int kBlock = 50;  // frames a way of drawing keeps before the next takes over
constexpr int kSettle = 5;  // of which the first are not counted
constexpr float kFrame = 1.0f / 60;

double clockSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Resident memory, in KB.
long residentKB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

const char* runningScene() {
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    return s ? s->className() : "none";
}

// Runs frames until `className` is on stage; false after 10 s of game time.
bool runUntil(app::GameSession& session, const std::string& className) {
    for (int i = 0; i < 600; ++i) {
        if (className == runningScene()) return true;
        session.frame(kFrame);
    }
    return className == runningScene();
}

struct Switches {
    bool opaque = true;
    bool clearSkip = true;
    bool exactTexels = true;
    bool occlusion = true;
};

void apply(app::GameSession& session, Switches switches) {
    session.renderer().setOpaqueDrawing(switches.opaque);
    session.renderer().setClearSkipping(switches.clearSkip);
    session.renderer().setExactTexelSampling(switches.exactTexels);
    session.renderer().setOcclusionCulling(switches.occlusion);
}

// Median CPU time of all threads per frame, ms, for each of `labels`. With
// `modes` (one per label) the frames take them in turn, so each way of
// drawing meets the same state of the machine; without, the renderer is
// left as it is. `beforeFrame`, when given, runs first in every frame (timed
// with it) and ends the measurement by returning false.
std::vector<double> measureModes(app::GameSession& session, const std::vector<std::string>& labels,
                                 const std::vector<Switches>& modes,
                                 const std::function<bool()>& beforeFrame = {}) {
    struct Samples {
        std::vector<double> cpu, main, wall;
    };
    const size_t ways = labels.size();
    std::vector<Samples> samples(ways);
    for (Samples& s : samples) {
        s.cpu.reserve(kMeasured);
        s.main.reserve(kMeasured);
        s.wall.reserve(kMeasured);
    }
    long residentBefore = 0;
    // Ways take turns by blocks of frames; the first frames of a block, where
    // the rasterizer may still be settling into the new way, are not counted.
    const int counted = kBlock - kSettle;
    const int frames = kWarmUp + (kMeasured + counted - 1) / counted * kBlock * static_cast<int>(ways);
    for (int i = 0; i < frames; ++i) {
        if (i == kWarmUp) residentBefore = residentKB();
        const int block = i < kWarmUp ? 0 : (i - kWarmUp) / kBlock;
        const size_t way = static_cast<size_t>(block) % ways;
        const bool settling = i < kWarmUp || (i - kWarmUp) % kBlock < kSettle;
        if (!modes.empty()) apply(session, modes[way]);
        double c0 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID), m0 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
        double w0 = wallSeconds();
        if (beforeFrame && !beforeFrame()) return std::vector<double>(ways, 0.0);
        session.frame(kFrame);
        session.present();
        double c1 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID), m1 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
        double w1 = wallSeconds();
        if (settling || samples[way].cpu.size() == static_cast<size_t>(kMeasured)) continue;
        samples[way].cpu.push_back((c1 - c0) * 1e3);
        samples[way].main.push_back((m1 - m0) * 1e3);
        samples[way].wall.push_back((w1 - w0) * 1e3);
    }
    std::vector<double> medians;
    for (size_t way = 0; way < ways; ++way) {
        const Samples& s = samples[way];
        std::printf("%-16s %6d %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9ld\n", labels[way].c_str(), kMeasured,
                    percentile(s.cpu, 0.5), percentile(s.cpu, 0.99), percentile(s.main, 0.5),
                    percentile(s.main, 0.99), percentile(s.wall, 0.5), percentile(s.wall, 0.99),
                    residentKB() - residentBefore);
        medians.push_back(percentile(s.cpu, 0.5));
    }
    std::fflush(stdout);
    return medians;
}

double measure(app::GameSession& session, const char* label, const std::function<bool()>& beforeFrame = {}) {
    return measureModes(session, {label}, {}, beforeFrame)[0];
}

// What one more frame of the running scene draws.
void describeFrame(app::GameSession& session, const char* label) {
    session.renderer().setPixelCounting(true);
    session.frame(kFrame);
    session.present();
    session.renderer().setPixelCounting(false);
    const engine::RenderStats& stats = session.renderer().getStats();
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    const double screen = static_cast<double>(frame.width) * frame.height;
    std::printf("%-16s draw_calls=%u quads=%u covered=%.2f blended=%.2f opaque=%.2f clear=%s hidden=%.2f\n",
                label, stats.drawCalls, stats.quads, (stats.blendedPixels + stats.opaquePixels) / screen,
                stats.blendedPixels / screen, stats.opaquePixels / screen,
                stats.clearSkipped ? "skipped" : "done", stats.hiddenPixels / screen);
    std::fflush(stdout);
}

// Measures the scene as switched, or (comparing) both ways.
void measureScene(app::GameSession& session, const std::string& label, Switches switches, bool compare) {
    if (!compare) {
        apply(session, switches);
        measure(session, label.c_str());
        describeFrame(session, label.c_str());
        return;
    }
    const std::string plain = label + " (plain)";
    const std::vector<double> cpu =
        measureModes(session, {label, plain}, {Switches{}, Switches{false, false, false, false}});
    const double on = cpu[0], off = cpu[1];
    apply(session, Switches{});
    describeFrame(session, label.c_str());
    apply(session, Switches{false, false, false, false});
    describeFrame(session, plain.c_str());
    std::printf("%-16s cpu p50 %.3f ms against %.3f ms plain: ratio %.2f\n", label.c_str(), on, off,
                off > 0 ? on / off : 0.0);
    apply(session, Switches{});
}

// ---- The game scene's screens, reached by the shipped play scripts.

std::string shippedScript(const std::string& name) {
    std::ifstream in(std::string(MENDORA_SCRIPTS_DIR) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs script text on the session until it ends; false (said why) when it
// fails or does not parse. Its `wait-for` lines hear the trace meanwhile.
bool runScript(app::GameSession& session, const std::string& text, const std::string& name) {
    app::Script script;
    std::string error;
    if (!app::Script::parse(text, name, script, error)) {
        std::printf("%-16s %s\n", name.c_str(), error.c_str());
        return false;
    }
    app::ScriptRunner runner(std::move(script),
                             {[](const std::string&) { return std::string(); }, [] {}, [] {}});
    engine::Trace::setSink([&runner](const std::string& line) { runner.onTrace(line); });
    double now = 0;
    app::ScriptRunner::State state = app::ScriptRunner::State::Running;
    while ((state = runner.beforeFrame(now)) == app::ScriptRunner::State::Running) {
        session.frame(kFrame);
        now += kFrame;
    }
    engine::Trace::setSink({});
    if (state == app::ScriptRunner::State::Failed)
        std::printf("%-16s %s\n", name.c_str(), runner.error().c_str());
    return state == app::ScriptRunner::State::Finished;
}

// Like measure(), with `input` (script text) played along the frames.
void measureWithInput(app::GameSession& session, const char* label, const std::string& input) {
    app::Script script;
    std::string error;
    if (!app::Script::parse(input, label, script, error)) {
        std::printf("%-16s %s\n", label, error.c_str());
        return;
    }
    app::ScriptRunner runner(std::move(script),
                             {[](const std::string&) { return std::string(); }, [] {}, [] {}});
    double now = 0;
    bool failed = false;
    measure(session, label, [&] {
        if (runner.beforeFrame(now) == app::ScriptRunner::State::Failed) {
            std::printf("%-16s %s\n", label, runner.error().c_str());
            failed = true;
            return false;
        }
        now += kFrame;
        return true;
    });
    if (!failed) describeFrame(session, label);
}

// A screen of the game scene: where a patient's play script takes a
// screenshot of it, and what the child does while it is measured (script
// text; empty: nothing, the screen's own animation runs).
struct GameScreen {
    const char* label;
    const char* shot;
    std::string input;
};

// Moves the held finger to and fro across the hand, a move a frame, for
// the measured frames and the warm-up.
std::string rubAcrossTheHand() {
    std::string input;
    for (int i = 0; i < kWarmUp + kMeasured + 10; ++i) {
        const int x = 200 + (i % 60 < 30 ? i % 30 : 30 - i % 30) * 8;
        input += "move " + std::to_string(x) + "," + std::to_string(420 + (i % 7) * 10) + "\nframes 1\n";
    }
    return input;
}

// Brush strokes across the hand, one a second.
std::string paintAcrossTheHand() {
    std::string input;
    for (int i = 0; i * 60 < kWarmUp + kMeasured + 60; ++i)
        input += "drag 120," + std::to_string(300 + (i % 8) * 60) + " 520," +
                 std::to_string(340 + (i % 8) * 60) + " 0.9\nframes 3\n";
    return input;
}

// Plays patient `role`'s script from its tap on the middle card, measuring
// each screen as the script reaches its screenshot; the rest of the script
// after the last screen is not played.
void measurePatientScreens(app::GameSession& session, int role, const std::vector<GameScreen>& screens) {
    const std::string name = "play-" + std::to_string(role) + ".mendora";
    std::string script = shippedScript(name);
    size_t at = script.find("\ntap @Image_current");
    if (at == std::string::npos) {
        std::printf("%-16s %s has no tap on the middle card\n", screens.front().label, name.c_str());
        return;
    }
    script.erase(0, at + 1);
    // The patient open (as the one before it would have left it) and in the
    // middle of a fresh selection.
    if (Player* player = EntityMgr::getInstance()->getPlayer()) {
        player->currentRole = role - 1;
        player->openLockNextRole();
        player->currentRole = role;
    }
    Mendora::getInstance()->onStatusChanged(SCENE_SELECT);
    if (!runUntil(session, "SelectScene") || !runScript(session, "wait 1.5\n", name)) return;
    for (const GameScreen& screen : screens) {
        const std::string line = std::string("screenshot ") + screen.shot;
        size_t shot = script.find(line);
        if (shot == std::string::npos) {
            std::printf("%-16s %s no longer pictures %s\n", screen.label, name.c_str(), screen.shot);
            return;
        }
        if (!runScript(session, script.substr(0, shot), name)) return;
        script.erase(0, script.find('\n', shot) + 1);
        if (screen.input.empty())
            measureScene(session, screen.label, Switches{}, false);
        else
            measureWithInput(session, screen.label, screen.input);
    }
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    app::SessionConfig config;
    config.assetDir = MENDORA_BUILT_ASSETS;
    Switches switches;
    bool compare = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--no-opaque")
            switches.opaque = false;
        else if (a == "--no-clear-skip")
            switches.clearSkip = false;
        else if (a == "--no-exact-texels")
            switches.exactTexels = false;
        else if (a == "--no-occlusion")
            switches.occlusion = false;
        else if (a == "--compare")
            compare = true;
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr,
                         "usage: frame_bench [ASSET_DIR] [--no-opaque] [--no-clear-skip] [--no-exact-texels] "
                         "[--no-occlusion] [--compare]\n");
            return 2;
        } else
            config.assetDir = a;
    }
    if (!fs::is_directory(config.assetDir)) {
        std::fprintf(stderr, "frame_bench: no asset folder at %s\n", config.assetDir.c_str());
        return 2;
    }
    config.dataDir =
        (fs::temp_directory_path() / ("mendora-frame-bench-" + std::to_string(::getpid()))).string();
    // The game's own log lines would break up the table.
    engine::setLogSink([](const std::string&) {});
    std::string error;
    auto session = app::GameSession::start(config, error);
    if (!session) {
        std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", session->context().describe().c_str());
    std::printf(
        "ms per frame; cpu = all threads (the rasterizer's too), main = the game's thread;\n"
        "rss+ = growth of resident memory over the measured frames, KB\n");
    std::printf("%-16s %6s %9s %9s %9s %9s %9s %9s %9s\n", "scene", "frames", "cpu p50", "cpu p99",
                "main p50", "main p99", "wall p50", "wall p99", "rss+");

    // The loading screen, held: its loader paused so it stays on screen.
    engine::Scene* logo = engine::Director::getInstance()->getRunningScene();
    engine::Node* form = logo && !logo->getChildren().empty() ? logo->getChildren().front().get() : nullptr;
    if (form) form->pause();
    measureScene(*session, "loading (held)", switches, compare);
    if (form) form->resume();

    struct Step {
        const char* label;
        const char* scene;
        ESceneID id;
    };
    const Step steps[] = {
        {"home", "HomeScene", SCENE_NONE},
        {"selection", "SelectScene", SCENE_SELECT},
        {"game", "GameScene", SCENE_GAME},
    };
    for (const Step& step : steps) {
        if (step.id != SCENE_NONE) Mendora::getInstance()->onStatusChanged(step.id);
        if (!runUntil(*session, step.scene)) {
            std::printf("%-16s did not come on stage (running: %s)\n", step.label, runningScene());
            continue;
        }
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene->getChildren().empty()) {
            std::printf("%-16s has nothing on screen yet; skipped\n", step.label);
            continue;
        }
        measureScene(*session, step.label, switches, compare);
    }
    measurePatientScreens(*session, 0,
                          {{"treat: chooser", "play-0/06b-band-aid-chooser.png", ""},
                           {"draw: painting", "play-0/21-tool-panel.png", paintAcrossTheHand()},
                           {"photo", "play-0/23b-photo.png", ""}});
    measurePatientScreens(*session, 0, {{"treat: shower", "play-0/04-rub.png", rubAcrossTheHand()}});
    runScript(*session, "up 300,600\nframes 2\n", "the shower's release");
    measurePatientScreens(*session, 2, {{"zoom view", "play-2/03-zoom.png", ""}});
    measurePatientScreens(*session, 3, {{"germ view", "play-3/02-germs-a.png", ""}});
    session.reset();
    std::error_code ec;
    fs::remove_all(config.dataDir, ec);
    return 0;
}
