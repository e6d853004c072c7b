// Per scene of the real game, on the built content: the time of one frame
// (input, update, draw, and presenting it, which headless waits for GL to
// finish, so the rasterizer's work counts) over
// 1,000 frames after 100 warm-up frames, headless at 640 x 960. CPU time is
// given for the whole process (llvmpipe draws on worker threads) and for the
// game's own thread; wall time beside them. Then what a frame of the scene
// draws: draw calls, quads, and the pixels its quads cover in screens,
// blended and with blending off.
//
//   frame_bench [ASSET_DIR] [--no-opaque] [--no-clear-skip] [--compare]
//
// --no-opaque draws opaque pictures with blending on like the rest,
// --no-clear-skip clears every frame; --compare measures each scene both
// with the two on and with both off, and gives the ratio of CPU time.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Mendora.h"
#include "app/GameSession.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kWarmUp = 100;
constexpr int kMeasured = 1000;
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
};

void apply(app::GameSession& session, Switches switches) {
    session.renderer().setOpaqueDrawing(switches.opaque);
    session.renderer().setClearSkipping(switches.clearSkip);
}

// Median CPU time of all threads, ms.
double measure(app::GameSession& session, const char* label) {
    std::vector<double> cpu, main, wall;
    cpu.reserve(kMeasured);
    main.reserve(kMeasured);
    wall.reserve(kMeasured);
    long residentBefore = 0;
    for (int i = 0; i < kWarmUp + kMeasured; ++i) {
        if (i == kWarmUp) residentBefore = residentKB();
        double c0 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID), m0 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
        double w0 = wallSeconds();
        session.frame(kFrame);
        session.present();
        double c1 = clockSeconds(CLOCK_PROCESS_CPUTIME_ID), m1 = clockSeconds(CLOCK_THREAD_CPUTIME_ID);
        double w1 = wallSeconds();
        if (i < kWarmUp) continue;
        cpu.push_back((c1 - c0) * 1e3);
        main.push_back((m1 - m0) * 1e3);
        wall.push_back((w1 - w0) * 1e3);
    }
    std::printf("%-16s %6d %9.3f %9.3f %9.3f %9.3f %9.3f %9.3f %9ld\n", label, kMeasured,
                percentile(cpu, 0.5), percentile(cpu, 0.99), percentile(main, 0.5), percentile(main, 0.99),
                percentile(wall, 0.5), percentile(wall, 0.99), residentKB() - residentBefore);
    std::fflush(stdout);
    return percentile(cpu, 0.5);
}

// What one more frame of the running scene draws.
void describeFrame(app::GameSession& session, const char* label) {
    session.frame(kFrame);
    session.present();
    const engine::RenderStats& stats = session.renderer().getStats();
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    const double screen = static_cast<double>(frame.width) * frame.height;
    std::printf("%-16s draw_calls=%u quads=%u covered=%.2f blended=%.2f opaque=%.2f clear=%s\n", label,
                stats.drawCalls, stats.quads, (stats.blendedPixels + stats.opaquePixels) / screen,
                stats.blendedPixels / screen, stats.opaquePixels / screen,
                stats.clearSkipped ? "skipped" : "done");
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
    apply(session, Switches{});
    double on = measure(session, label.c_str());
    describeFrame(session, label.c_str());
    apply(session, Switches{false, false});
    std::string plain = label + " (plain)";
    double off = measure(session, plain.c_str());
    describeFrame(session, plain.c_str());
    std::printf("%-16s cpu p50 %.3f ms against %.3f ms with both off: ratio %.2f\n", label.c_str(), on, off,
                off > 0 ? on / off : 0.0);
    apply(session, Switches{});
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
        else if (a == "--compare")
            compare = true;
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr,
                         "usage: frame_bench [ASSET_DIR] [--no-opaque] [--no-clear-skip] [--compare]\n");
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
    session.reset();
    std::error_code ec;
    fs::remove_all(config.dataDir, ec);
    return 0;
}
