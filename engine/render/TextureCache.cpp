/*
 * Keeps a map from key to texture so that an image file is decoded and uploaded once per GL
 * context. File textures are keyed by the full path, while textures made from an Image use the
 * caller's key as given. Lookup and removal by key therefore try the key itself first and then its
 * resolved path.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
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

// Pointers from an earlier getInstance() dangle after this; the next getInstance() starts with an
// empty cache.
void TextureCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// A name that resolves to no file is returned unchanged.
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
        // A hit counts only if its GL context is still live.
        if (it->second->isValid()) return it->second.get();
        // Made in a GL context that is gone: load it again in this one.
        textures_.erase(it);
    }
    Image image;
    if (!image.initWithImageFile(full)) {
        log("TextureCache: %s: cannot be loaded", path.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) {
        log("TextureCache: %s: no texture could be made", path.c_str());
        return nullptr;
    }
    // Reached only on success; failures store nothing, which is why a later call tries the file
    // again.
    texture->setPath(full);
    textures_[full] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key, PixelFormat format) {
    Texture2D* texture = Texture2D::createWithImage(image, format);
    if (!texture) {
        log("TextureCache: %s: no texture could be made", key.c_str());
        return nullptr;
    }
    texture->setPath(key);
    // Replacing an entry drops only the cache's reference; whoever retained the old texture keeps
    // the old picture.
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second.get();
}

// Scans by pointer, as the map is ordered by key alone. Each add stores a newly made texture under
// one key, so the search can stop at the first match.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) textures_.erase(keyFor(key));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own RefPtr. erase() returns the next entry, so the loop
        // advances only when it keeps one.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

}  // namespace engine
