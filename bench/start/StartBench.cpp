// From process start to the first frame of the home scene, headless at
// 640 x 960: the game as it loads now, and the same start the old way:
// every listed sheet loaded at the start, decoded on the main thread, with
// the old pixel handling (sheets as they were written before: straight
// alpha at the default compression, premultiplied at every start). Each start is a process of its own; the
// runs alternate and the medians are given.
//
//   start_bench [ASSET_DIR] [--runs N]
//
// Per start: time to the first home frame, the part spent opening GL and
// launching the game up to the loading screen, PNG decoding (all threads,
// and the main thread alone), uploading, the main thread's waits for the
// workers, and texture memory at the first home frame (the engine's own
// counter; peak beside it). Before the starts, every sheet's picture is
// decoded on this thread by the game's reader and by libpng with zlib, in
// turns: the reader's own gain. The last line:
//   start home_ms=A baseline_ms=B ratio=R main_decode_ms=D texture_mib=M decoder_gain=G home_frame_ms=F
// (F: the first home frame itself, update, draw and present).
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/formats/PngDecoder.h"
#include "engine/formats/SpriteSheetDef.h"
#include "engine/nodes/SheetPreloader.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
constexpr double kMiB = 1024.0 * 1024.0;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The child: one start, reported on standard output as "home KEY=VALUE ...".
int runChild(bool baseline, const std::string& assetDir, const std::string& dataDir) {
    const Clock::time_point start = Clock::now();
    engine::setLogSink([](const std::string&) {});
    engine::SheetPreloader::setSynchronous(baseline);
    // The old way loaded every listed sheet at the start and kept them all.
    engine::SpriteFrameCache::setKeepingEverySheet(baseline);
    app::SessionConfig config;
    config.assetDir = assetDir;
    config.dataDir = dataDir;
    std::string error;
    auto session = app::GameSession::start(config, error);
    if (!session) {
        std::fprintf(stderr, "start_bench: %s\n", error.c_str());
        return 1;
    }
    const double setupMs = msSince(start);
    for (int i = 0; i < 600; ++i) {
        session->frame(kFrame);
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene && std::strcmp(scene->className(), "HomeScene") == 0) break;
    }
    // The first home frame is the one the home scene draws first.
    const Clock::time_point frameStart = Clock::now();
    session->frame(kFrame);
    session->present();
    const double homeMs = msSince(start);
    const double homeFrameMs = msSince(frameStart);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || std::strcmp(scene->className(), "HomeScene") != 0) {
        std::fprintf(stderr, "start_bench: the home scene never came\n");
        return 1;
    }
    std::printf(
        "home home_ms=%.1f setup_ms=%.1f decode_ms=%.1f main_decode_ms=%.1f upload_ms=%.1f wait_ms=%.1f "
        "texture_mib=%.1f peak_mib=%.1f home_frame_ms=%.1f\n",
        homeMs, setupMs, engine::Image::decodeSecondsAllThreads() * 1e3,
        engine::Image::decodeSecondsThisThread() * 1e3, engine::Texture2D::uploadSeconds() * 1e3,
        engine::SheetPreloader::waitSeconds() * 1e3,
        static_cast<double>(engine::Texture2D::liveByteCount()) / kMiB,
        static_cast<double>(engine::Texture2D::peakByteCount()) / kMiB, homeFrameMs);
    std::fflush(stdout);
    // The parent has what it needs; an orderly end is not part of the start.
    std::_Exit(0);
}

// A copy of the asset folder (links, but for the sheets) whose sheets are
// as the asset tool wrote them before: straight alpha, default compression,
// no "premultiplyAlpha" in their descriptions.
bool makeOldAssets(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::remove_all(to, ec);
    std::map<fs::path, bool> sheetPictures;  // picture -> premultiplied in the file
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (entry.path().extension() != ".plist") continue;
        engine::SpriteSheetDef def;
        if (!engine::SpriteSheetDef::parse(readFile(entry.path()), entry.path().string(), def)) continue;
        sheetPictures[entry.path().parent_path() / def.textureFileName] = def.premultipliedAlpha;
    }
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target, ec);
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        auto sheet = sheetPictures.find(entry.path());
        if (sheet != sheetPictures.end()) {
            std::string bytes = readFile(entry.path());
            engine::Image image;
            std::string error;
            if (!image.decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sheet->second,
                              error)) {
                std::fprintf(stderr, "start_bench: %s: %s\n", entry.path().c_str(), error.c_str());
                return false;
            }
            if (!image.saveToPNG(target.string(), true)) return false;
        } else if (entry.path().extension() == ".plist") {
            std::string text = readFile(entry.path());
            const std::string key = "<key>premultiplyAlpha</key>";
            if (size_t at = text.find(key); at != std::string::npos) {
                size_t value = text.find("<true/>", at);
                if (value != std::string::npos) text.replace(value, 7, "<false/>");
            }
            std::ofstream(target, std::ios::binary) << text;
        } else {
            fs::create_symlink(entry.path(), target, ec);
            if (ec) return false;
        }
    }
    return true;
}

// The sheets' pictures as files in memory.
std::vector<std::string> sheetPictures(const fs::path& assets) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".plist") continue;
        engine::SpriteSheetDef def;
        if (!engine::SpriteSheetDef::parse(readFile(entry.path()), entry.path().string(), def)) continue;
        if (def.textureFileName.empty()) continue;
        std::string bytes = readFile(entry.path().parent_path() / def.textureFileName);
        if (!bytes.empty()) files.push_back(std::move(bytes));
    }
    return files;
}

// libpng with zlib, into RGBA: what the reader is compared with.
bool decodeWithLibpng(const std::string& file, std::vector<uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Milliseconds to decode every picture once, each way in turns; medians.
struct DecoderFigures {
    double ours = 0, libpng = 0;
};

DecoderFigures timeDecoders(const std::vector<std::string>& files, int runs) {
    std::vector<double> ours, libpng;
    for (int run = 0; run < runs; ++run) {
        Clock::time_point t0 = Clock::now();
        for (const std::string& f : files) {
            engine::PngPixels pixels;
            std::string error;
            engine::decodePng(reinterpret_cast<const uint8_t*>(f.data()), f.size(), pixels, error);
        }
        ours.push_back(msSince(t0));
        t0 = Clock::now();
        for (const std::string& f : files) {
            std::vector<uint8_t> rgba;
            decodeWithLibpng(f, rgba);
        }
        libpng.push_back(msSince(t0));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(libpng.begin(), libpng.end());
    return {ours[ours.size() / 2], libpng[libpng.size() / 2]};
}

struct Start {
    double wallMs = 0;  // from before the fork to the child's "home" line
    std::map<std::string, double> values;
};

bool runOnce(const std::string& self, bool baseline, const std::string& assetDir, Start& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    std::string dataDir =
        (fs::temp_directory_path() / ("mendora-start-bench-" + std::to_string(getpid()))).string();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    const Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const char* mode = baseline ? "baseline" : "now";
        execl(self.c_str(), self.c_str(), "--child", mode, assetDir.c_str(), dataDir.c_str(),
              static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    close(pipeFds[1]);
    std::string line;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1) {
        if (c == '\n') break;
        line += c;
    }
    out.wallMs = msSince(start);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fs::remove_all(dataDir, ec);
    if (line.rfind("home ", 0) != 0) {
        std::fprintf(stderr, "start_bench: a start gave no home frame\n");
        return false;
    }
    std::istringstream fields(line.substr(5));
    for (std::string field; fields >> field;) {
        size_t eq = field.find('=');
        if (eq != std::string::npos) out.values[field.substr(0, eq)] = std::atof(field.c_str() + eq + 1);
    }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return runChild(std::strcmp(argv[2], "baseline") == 0, argv[3], argv[4]);
    std::string assetDir = MENDORA_BUILT_ASSETS;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a.rfind("--", 0) != 0)
            assetDir = a;
        else {
            std::fprintf(stderr, "usage: start_bench [ASSET_DIR] [--runs N]\n");
            return 2;
        }
    }
    if (!fs::is_directory(assetDir)) {
        std::fprintf(stderr, "start_bench: no asset folder at %s\n", assetDir.c_str());
        return 2;
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    fs::path oldAssets = fs::temp_directory_path() / ("mendora-start-bench-old-" + std::to_string(getpid()));
    if (!makeOldAssets(assetDir, oldAssets)) {
        std::fprintf(stderr, "start_bench: could not write the old-style sheets\n");
        return 1;
    }
    engine::setLogSink([](const std::string&) {});  // particle files are property lists too
    const std::vector<std::string> pictures = sheetPictures(assetDir);
    const DecoderFigures decoders = timeDecoders(pictures, std::max(runs, 5));
    std::printf("decoding the %zu sheet pictures on one thread: ours %.1f ms, libpng with zlib %.1f ms\n",
                pictures.size(), decoders.ours, decoders.libpng);
    std::printf("%d starts each, alternating; ms unless said; cores: %d\n", runs,
                engine::WorkerPool::availableCores());
    std::map<bool, std::vector<Start>> starts;
    for (int i = 0; i < runs; ++i) {
        for (bool baseline : {false, true}) {
            Start s;
            if (!runOnce(self, baseline, baseline ? oldAssets.string() : assetDir, s)) return 1;
            starts[baseline].push_back(s);
        }
    }
    std::error_code ec;
    fs::remove_all(oldAssets, ec);

    auto med = [&](bool baseline, const std::string& key) {
        std::vector<double> v;
        for (const Start& s : starts[baseline]) v.push_back(key == "wall" ? s.wallMs : s.values.at(key));
        return median(v);
    };
    for (bool baseline : {false, true}) {
        double home = med(baseline, "wall");
        double setup = med(baseline, "setup_ms"), mainDecode = med(baseline, "main_decode_ms");
        double upload = med(baseline, "upload_ms"), wait = med(baseline, "wait_ms");
        std::printf(
            "%-9s home %.1f = setup (GL, launch, loading screen) %.1f + main-thread decoding %.1f + upload "
            "%.1f + waiting for workers %.1f + the rest %.1f; decoding on all threads %.1f; texture %.1f MiB "
            "(peak %.1f); first home frame %.1f\n",
            baseline ? "baseline" : "now", home, setup, mainDecode, upload, wait,
            home - setup - mainDecode - upload - wait, med(baseline, "decode_ms"),
            med(baseline, "texture_mib"), med(baseline, "peak_mib"), med(baseline, "home_frame_ms"));
    }
    double home = med(false, "wall"), base = med(true, "wall");
    std::printf(
        "start home_ms=%.1f baseline_ms=%.1f ratio=%.2f main_decode_ms=%.1f texture_mib=%.1f "
        "decoder_gain=%.2f "
        "home_frame_ms=%.1f\n",
        home, base, base > 0 ? home / base : 0.0, med(false, "main_decode_ms"), med(false, "texture_mib"),
        decoders.ours > 0 ? decoders.libpng / decoders.ours : 0.0, med(false, "home_frame_ms"));
    return 0;
}
