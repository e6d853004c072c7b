#include "engine/nodes/SheetPreloader.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Log.h"
#include "engine/formats/SpriteSheetDef.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// A browser build without threads decodes on the main thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
bool gSynchronous = true;
#else
bool gSynchronous = false;
#endif
double gWaitSeconds = 0;

// Keeps the trailing slash so that a file name can be appended directly: "ui/menu.plist" gives
// "ui/", and "menu.plist" gives "".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The constructor fills `plist`, `def` and `picture`. Once the job is posted the worker reads the
// last two without a lock, so they must not change until `done` is seen.
struct SheetPreloader::Sheet {
    std::string plist;
    SpriteSheetDef def;
    // The picture's full path; "" when the description could not be read
    // (the sheet is then loaded the ordinary way, which reports why).
    std::string picture;
    // An added sheet stays in the list, marked, because jobs hold plain pointers to the sheets.
    bool added = false;
    // Filled by a worker; `done` is guarded by the preloader's mutex.
    bool done = false;
    Image image;
    std::vector<bool> opaqueFrames;
    std::string error;
};

void SheetPreloader::setSynchronous(bool synchronous) { gSynchronous = synchronous; }

bool SheetPreloader::isSynchronous() { return gSynchronous; }

double SheetPreloader::waitSeconds() { return gWaitSeconds; }

SheetPreloader::SheetPreloader(const std::vector<std::string>& plists, int threads) {
    FileUtils* files = FileUtils::getInstance();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const std::string& plist : plists) {
        if (cache->isSpriteFramesWithFileLoaded(plist) || has(plist)) continue;
        auto sheet = std::make_unique<Sheet>();
        sheet->plist = plist;
        std::string full = files->fullPathForFilename(plist);
        if (!full.empty() && SpriteSheetDef::parse(files->getStringFromFile(full), plist, sheet->def) &&
            FileUtils::isSafeRelativeName(sheet->def.textureFileName))
            sheet->picture = folderOf(full) + sheet->def.textureFileName;
        // Already a texture (another sheet shares the picture): nothing to decode.
        if (!sheet->picture.empty() && TextureCache::getInstance()->getTextureForKey(sheet->picture))
            sheet->picture.clear();
        sheets_.push_back(std::move(sheet));
    }
    if (!gSynchronous) {
        int cores = WorkerPool::availableCores();
        int wanted = threads > 0 ? threads : std::max(1, std::min(cores - 1, kMaxThreads));
        pool_ = std::make_unique<WorkerPool>(std::min(wanted, cores), WorkerPool::Priority::Background);
        for (auto& sheet : sheets_) {
            if (sheet->picture.empty()) continue;
            Sheet* s = sheet.get();
            pool_->post([this, s] {
                decode(*s);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    s->done = true;
                }
                decoded_.notify_all();
            });
        }
    }
    cache->setPreloader(this);
}

SheetPreloader::~SheetPreloader() {
    // The pool goes first because its jobs use the sheets, the mutex and the condition variable.
    pool_.reset();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Another preloader may have registered since; it is left in place.
    if (cache->getPreloader() == this) cache->setPreloader(nullptr);
}

void SheetPreloader::decode(Sheet& sheet) const {
    // Plain file reading: no shared state of the engine is touched here.
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFileBytes(sheet.picture, bytes, sheet.error)) return;
    if (bytes.empty()) {
        sheet.error = "empty or unreadable";
        return;
    }
    sheet.error = SpriteFrameCache::pictureProblem(sheet.def, bytes);
    if (!sheet.error.empty()) return;
    if (!sheet.image.decode(bytes.data(), bytes.size(), sheet.def.premultipliedAlpha, sheet.error)) return;
    sheet.opaqueFrames = SpriteFrameCache::findOpaqueFrames(sheet.def, sheet.image);
}

bool SheetPreloader::has(const std::string& plist) const {
    return std::any_of(sheets_.begin(), sheets_.end(),
                       [&](const auto& s) { return s->plist == plist && !s->added; });
}

bool SheetPreloader::add(const std::string& plist) {
    auto it = std::find_if(sheets_.begin(), sheets_.end(),
                           [&](const auto& s) { return s->plist == plist && !s->added; });
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    if (it == sheets_.end() || gSynchronous || (*it)->picture.empty()) {
        if (it != sheets_.end()) (*it)->added = true;
        // The ordinary way: read, decode and upload here.
        cache->setPreloader(nullptr);
        bool ok = cache->addSpriteFramesWithFile(plist);
        cache->setPreloader(this);
        return ok;
    }
    Sheet& sheet = **it;
    sheet.added = true;
    {
        const auto start = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(mutex_);
        decoded_.wait(lock, [&] { return sheet.done; });
        gWaitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Texture2D* texture = nullptr;
    if (sheet.error.empty()) {
        // Uploaded when a frame first draws it: a sheet added ahead of its
        // screen's first frame does not hold that frame up.
        texture = TextureCache::getInstance()->addImageOnFirstUse(
            std::move(sheet.image), sheet.picture,
            sheet.def.rgb565 ? PixelFormat::RGB565 : PixelFormat::RGBA8888);
    } else {
        log("Image: %s: %s", sheet.picture.c_str(), sheet.error.c_str());
    }
    // The texture holds the pixels now (or they are of no use).
    sheet.image = Image();
    if (!texture) {
        log("sprite sheet %s: its picture %s could not be loaded; no frames added", plist.c_str(),
            sheet.def.textureFileName.c_str());
        return false;
    }
    return cache->addSpriteFrames(plist, sheet.def, texture, sheet.opaqueFrames);
}

}  // namespace engine
