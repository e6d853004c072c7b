/*
 * Maps resolved file paths and caller-chosen keys to shared textures, and turns away pictures that
 * would exceed a byte budget. Loading a file resolves its path, looks for a usable entry, checks
 * the size in the PNG header, then decodes, uploads and registers. Ready-made pictures skip the
 * file steps but meet the same budgetProblem() test before a texture is made. The map's references
 * keep entries alive until they are replaced or removed.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/formats/PngDecoder.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace engine {

namespace {
TextureCache* gInstance = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!gInstance) gInstance = new TextureCache();
    return gInstance;
}

void TextureCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// A name that resolves to no file is returned unchanged, so made-up keys work too.
std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("TextureCache: empty image name");
        return nullptr;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("TextureCache: %s: no such image file", path.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(full); it != textures_.end()) {
        if (it->second->isValid()) return it->second.get();
        // Made in a GL context that is gone: load it again in this one.
        textures_.erase(it);
    }
    // The header first: a picture over the budget is refused undecoded.
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(full);
    int width = 0, height = 0;
    std::string error;
    if (!bytes.empty() && readPngSize(bytes.data(), bytes.size(), width, height, error)) {
        // RGBA8888 because createWithImage() below is called with its default format, 4 bytes per
        // pixel.
        std::string problem = budgetProblem(width, height, PixelFormat::RGBA8888, full);
        if (!problem.empty()) {
            log("TextureCache: %s: %s", full.c_str(), problem.c_str());
            return nullptr;
        }
    }
    Image image;
    if (bytes.empty() || !image.initWithImageData(bytes.data(), bytes.size(), full)) {
        log("TextureCache: %s: cannot be loaded", path.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) {
        log("TextureCache: %s: no texture could be made", path.c_str());
        return nullptr;
    }
    texture->setPath(full);
    // Registered only after every step has succeeded, so a failure leaves no entry behind and the
    // next call starts afresh.
    textures_[full] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key, PixelFormat format) {
    if (!fitsBudget(image, key, format)) return nullptr;
    return add(Texture2D::createWithImage(image, format), key);
}

Texture2D* TextureCache::addImageOnFirstUse(Image&& image, const std::string& key, PixelFormat format) {
    if (!fitsBudget(image, key, format)) return nullptr;
    return add(Texture2D::createWithImageOnFirstUse(std::move(image), format), key);
}

bool TextureCache::fitsBudget(const Image& image, const std::string& key, PixelFormat format) const {
    std::string problem = budgetProblem(image.getWidth(), image.getHeight(), format, key);
    if (!problem.empty()) log("TextureCache: %s: %s", key.c_str(), problem.c_str());
    return problem.empty();
}

Texture2D* TextureCache::add(Texture2D* texture, const std::string& key) {
    if (!texture) {
        log("TextureCache: %s: no texture could be made", key.c_str());
        return nullptr;
    }
    texture->setPath(key);
    // Replacing an entry drops only the cache's reference to the old texture; other holders keep
    // theirs.
    textures_[key] = texture;
    return texture;
}

std::string TextureCache::budgetProblem(int width, int height, PixelFormat format,
                                        const std::string& key) const {
    // Negative sides count as 0 instead of wrapping to a huge size_t.
    const size_t wanted = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) *
                          (format == PixelFormat::RGB565 ? 2 : 4);
    // Starts from all live textures, cached or not, with deferred ones at full size. With 250 MiB
    // live, replacing a 16 MiB entry by a 2560x2048 RGBA8888 picture (20 MiB) gives 250 - 16 + 20
    // = 254 MiB, which fits in 256. The min() keeps the unsigned subtraction from wrapping.
    size_t held = Texture2D::liveByteCount();
    if (auto it = textures_.find(key); it != textures_.end())
        held -= std::min(held, it->second->getByteCount());
    if (held + wanted <= kPictureBudgetBytes) return "";
    char message[160];
    // The shifts round down to whole MiB, so a total just past the budget is also printed as 256.
    std::snprintf(
        message, sizeof message,
        "refused: its %dx%d pixels would take the pictures held to %zu MiB, past their %zu MiB budget", width,
        height, (held + wanted) >> 20, kPictureBudgetBytes >> 20);
    return message;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    // The key is tried as given first; only a miss pays for resolving it as a file name.
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            // Each entry is registered with a newly made texture, so there is no second one to
            // look for.
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // The resolved path is tried only when the literal key removed nothing.
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference. erase() returns the next entry, so the
        // iterator is advanced by hand only when the entry stays.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

// Textures retained elsewhere live on, but a later addImage() of the same file loads a separate
// one.
void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
