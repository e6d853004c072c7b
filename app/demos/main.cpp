// Renders each engine demo scene headless and writes it as a PNG:
//   engine-demos [--assets DIR] [OUTPUT_DIR]     (default ./engine-demos/)
// The armature demo reads its armature from the content pack (default: the
// build's asset folder). The nodes demo is the smaller picture, 480 x 640.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/demos/ActionTrailsDemo.h"
#include "app/demos/ArmatureDemo.h"
#include "app/demos/EasingDemo.h"
#include "app/demos/NodesDemo.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr float kFrame = 1.0f / 60;

struct Demo {
    std::function<demos::DemoScene*()> make;
    int width = kWidth;  // the scene's design size and the picture's
    int height = kHeight;
};

bool render(engine::Renderer& renderer, const Demo& demo, const std::filesystem::path& outDir) {
    auto* director = engine::Director::getInstance();
    const auto w = static_cast<float>(demo.width), h = static_cast<float>(demo.height);
    director->setFrameSize(w, h);
    director->setDesignResolutionSize(w, h, engine::ResolutionPolicy::SHOW_ALL);
    demos::DemoScene* scene = demo.make();
    if (!scene) return false;
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    std::string name = scene->demoName();
    int frames = static_cast<int>(std::lround(scene->duration() / kFrame));
    for (int i = 0; i < frames; ++i) director->mainLoop(kFrame);
    std::vector<uint8_t> pixels = renderer.readPixels(0, 0, demo.width, demo.height);
    engine::Image image;
    std::string path = (outDir / (name + ".png")).string();
    if (!image.initWithRawData(pixels.data(), demo.width, demo.height, true) ||
        !image.saveToPNG(path, false)) {
        std::fprintf(stderr, "engine-demos: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// The command line: the asset folder (default: the build's, beside the
// program) and the output folder. False after printing the usage.
bool readArguments(int argc, char** argv, std::string& assets, std::filesystem::path& outDir) {
    namespace fs = std::filesystem;
    // build/<kind>/app/demos/engine-demos -> build/<kind>/assets
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    assets = (self.parent_path().parent_path().parent_path() / "assets").string();
    outDir = "engine-demos";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (!arg.empty() && arg[0] != '-')
            outDir = arg;
        else {
            std::fprintf(stderr, "usage: engine-demos [--assets DIR] [OUTPUT_DIR]\n");
            return false;
        }
    }
    return true;
}

// Every demo into its picture; how many failed.
int renderAll(engine::Renderer& renderer, const std::filesystem::path& outDir) {
    const std::vector<Demo> all = {
        {[] { return demos::EasingDemo::create(); }},
        {[] { return demos::ActionTrailsDemo::create(); }},
        {[] { return demos::ArmatureDemo::create(); }},
        {[] { return demos::NodesDemo::create(); }, demos::NodesDemo::kWidth, demos::NodesDemo::kHeight},
    };
    int failed = 0;
    for (const Demo& demo : all) failed += render(renderer, demo, outDir) ? 0 : 1;
    return failed;
}

// The engine's singletons go before the renderer, whose programs they use.
void shutDown(engine::Renderer& renderer) {
    auto* director = engine::Director::getInstance();
    director->purge();
    director->removeHooks(&renderer);
    engine::Director::destroyInstance();
    engine::EventDispatcher::destroyInstance();
    engine::AutoreleasePool::current().drain();
    engine::SpriteFrameCache::destroyInstance();
    engine::FontAtlas::purgeCache();
    engine::TextureCache::destroyInstance();
    engine::ShaderCache::destroyInstance();
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets;
    std::filesystem::path outDir;
    if (!readArguments(argc, argv, assets, outDir)) return 2;
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (!std::filesystem::is_directory(outDir)) {
        std::fprintf(stderr, "engine-demos: cannot make %s\n", outDir.string().c_str());
        return 1;
    }
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(assets);

    // Video and the GL driver stay up until the process ends, so that the
    // leak checker of sanitizer builds can still name the driver's records.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
        std::fprintf(stderr, "engine-demos: no offscreen video: %s\n", SDL_GetError());
        return 1;
    }
    engine::GLContextConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.headless = true;
    std::unique_ptr<engine::GLContext> context = engine::GLContext::create(config);
    if (!context) return 1;
    auto renderer = std::make_unique<engine::Renderer>();
    engine::Director::getInstance()->addHooks(renderer.get());
    int failed = renderAll(*renderer, outDir);
    shutDown(*renderer);
    renderer.reset();
    context.reset();
    return failed ? 1 : 0;
}

// Mesa's software rasterizer keeps a few compiled-shader records until the
// process ends; they are the driver's, so the leak checker looks past them.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks this name up.
extern "C" const char* __lsan_default_suppressions() { return "leak:libLLVM\nleak:swrast_dri\n"; }
