#include "app/GameSession.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Classes/AppDelegate.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "app/SceneQuery.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLContext.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"

namespace app {

namespace {

// "" when `dir` is (or could be made) a folder the program can search, list
// and write in; otherwise why not. Never throws: a path too long, a folder
// that cannot be searched, a file in the way are all answers here.
std::string usableFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(dir, ec)) return ec ? ec.message() : "not a folder";
    if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) return std::strerror(errno);
    return "";
}

}  // namespace

// NOLINTNEXTLINE(readability-function-size): the start-up steps, in order, each with its error.
std::unique_ptr<GameSession> GameSession::start(const SessionConfig& config, std::string& error) {
    std::unique_ptr<GameSession> session(new GameSession(config));

    std::string why = usableFolder(config.dataDir);
    if (!why.empty()) {
        error = "cannot use the data folder " + config.dataDir + ": " + why;
        return nullptr;
    }
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(config.assetDir);
    files->setWritablePath(config.dataDir);
    files->removeLeftoverTemporaries();
    engine::UserDefault::resetForPath(config.dataDir);
    if (config.headless) engine::AudioEngine::useSilentDevice();
    // Bringing up video and GL takes the main thread a while; the sheets of
    // the loading screen decode on worker threads meanwhile.
    if (!engine::SheetPreloader::isSynchronous())
        session->earlySheets_ = std::make_unique<engine::SheetPreloader>(mendoraNativePreloadList());

    // Video (and with it the GL driver) is brought up here and stays up until
    // the process ends: unloading the driver earlier would leave its own
    // records, reported by the leak checker of sanitizer builds at exit,
    // without a name to recognise them by.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (config.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (config.headless && config.skipDraws) {
            // Without drawn frames only a screenshot or a photo is drawn: the
            // software rasterizer draws those on this thread and spares its
            // threads' buffers (~13 MB). A value set by the user stays.
            setenv("LP_NUM_THREADS", "0", 0);
#ifdef __GLIBC__
            // glibc raises the size from which a block gets a mapping of its
            // own to the largest block freed so far; after the first picture
            // goes, sheets, decode buffers and the rasterizer's textures come
            // from the heap, and the holes they leave stay resident (~27 MB
            // over a play-through). A fixed size returns them as they go. Not
            // with drawn frames: the blocks each presented frame takes and
            // frees would then be mapped and faulted in anew every frame.
            mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
            error = std::string(config.headless ? "no offscreen video: " : "no display: ") + SDL_GetError() +
                    (config.headless ? "" : "; try --headless");
            return nullptr;
        }
    }

    engine::GLContextConfig gl;
    gl.width = config.width;
    gl.height = config.height;
    gl.headless = config.headless;
    gl.vsync = config.vsync;
    gl.resizable = !config.headless;
    WindowState remembered;
    if (config.rememberWindow && !config.headless) {
        remembered = WindowState::load(config.dataDir);
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        remembered.fitInto(usable.w, usable.h, gl.width, gl.height);
    }
    session->context_ = engine::GLContext::create(gl);
    if (!session->context_) {
        error = config.headless ? "no offscreen GL ES 2 context (see the log above)"
                                : "cannot open a window with GL ES 2 (see the log above); try --headless";
        return nullptr;
    }
    session->renderer_ = std::make_unique<engine::Renderer>();
    engine::log("mendora: %s %dx%d, %s", config.headless ? "headless" : "window",
                session->context_->getFrameWidth(), session->context_->getFrameHeight(),
                session->context_->describe().c_str());

    auto* director = engine::Director::getInstance();
    director->setFrameSize(static_cast<float>(session->context_->getFrameWidth()),
                           static_cast<float>(session->context_->getFrameHeight()));
    engine::EventDispatcher::getInstance();  // hooks itself into the Director
    session->drawGate_ = std::make_unique<DrawGate>(session->renderer_.get());
    session->drawGate_->setDrawing(!(config.skipDraws && config.headless));
    session->drawGate_->setDeferred(true);
    director->addHooks(session->drawGate_.get());
    director->addHooks(&session->sceneTracer_);
    session->hooksAdded_ = true;

    if (!config.javaHost.empty() && !LumJni::loadHost(config.javaHost, config.dataDir)) {
        if (config.hostRequired) {
            error =
                "cannot load the Java host from the class path " + config.javaHost + " (see the log above)";
            return nullptr;
        }
        std::fprintf(stderr,
                     "mendora: the desktop host %s did not start (see the log above); playing without it "
                     "(photos stay in the data folder; no mail or sharing)\n",
                     config.javaHost.c_str());
    }

    if (!config.headless) session->setWindowIcon();

    session->application_ = mendoraNativeStart();
    session->application_->applicationDidFinishLaunching();
    // Fullscreen only after the launch: the design size comes from the
    // window, and the fullscreen picture is that design letterboxed.
    session->openedWindow_ = {gl.width, gl.height, false};
    if (remembered.fullscreen)
        session->openedWindow_.fullscreen =
            SDL_SetWindowFullscreen(session->context_->getWindow(), SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    return session;
}

GameSession::~GameSession() {
    earlySheets_.reset();
    if (drawGate_) drawGate_->dropPending();
    auto* director = engine::Director::getInstance();
    // Forms leave their window slots as the scene goes, so the scene must go
    // before the managers do.
    director->purge();
    if (application_) mendoraNativeStop();
    engine::AutoreleasePool::current().drain();
    if (hooksAdded_) {
        director->removeHooks(&sceneTracer_);
        director->removeHooks(drawGate_.get());
    }
    engine::Director::destroyInstance();
    engine::EventDispatcher::destroyInstance();
    engine::NotificationCenter::destroyInstance();
    engine::AudioEngine::end();
    engine::UserDefault::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::ShaderCache::destroyInstance();
    renderer_.reset();
    context_.reset();
    engine::FileUtils::destroyInstance();
}

void GameSession::frame(float dt) {
    engine::Director::getInstance()->mainLoop(dt);
    // Settings another program kept locked are stored once it lets go.
    engine::UserDefault::retryPending();
}

void GameSession::present() {
    drawGate_->drawPending();
    if (!config_.headless) {
        context_->swapBuffers();
        return;
    }
    // Nothing shows an offscreen frame, and nothing would ever wait for it:
    // a software rasterizer then keeps every frame's retired buffers queued,
    // growing by megabytes a second. Waiting for the frame retires them.
    glFinish();
}

std::string GameSession::screenshot(const std::string& path) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return "no scene is running";
    renderer_->drawScene(scene);
    int width = context_->getFrameWidth();
    int height = context_->getFrameHeight();
    std::vector<uint8_t> pixels = renderer_->readPixels(0, 0, width, height);
    engine::Image image;
    if (!image.initWithRawData(pixels.data(), width, height, true)) return "cannot read the frame back";
    std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
    if (!image.saveToPNG(std::filesystem::absolute(file, ec).string(), false))
        return "cannot write the file (see the log above)";
    return "";
}

bool GameSession::setWindowIcon() {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename("icon.png");
    engine::Image icon;
    if (path.empty() || !icon.initWithImageFile(path)) {
        engine::log("mendora: no window icon (icon.png in %s)", config_.assetDir.c_str());
        return false;
    }
    std::vector<uint8_t> rgba = icon.getData();
    if (icon.hasPremultipliedAlpha())
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (uint8_t a = rgba[i + 3]; a != 0)
                for (size_t c = 0; c < 3; ++c)
                    rgba[i + c] = static_cast<uint8_t>(std::min(255, rgba[i + c] * 255 / a));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        rgba.data(), icon.getWidth(), icon.getHeight(), 32, icon.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(context_->getWindow(), surface);
    SDL_FreeSurface(surface);
    return true;
}

void GameSession::dumpScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    bool tracing = engine::Trace::enabled();
    SceneQuery::dump(scene, [tracing](const std::string& line) {
        if (tracing)
            engine::Trace::event("dump", "%s", line.c_str());
        else
            std::printf("dump %s\n", line.c_str());
    });
}

}  // namespace app
