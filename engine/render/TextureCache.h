// One GL texture per image file, shared by everything that shows it.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

/// Keys are resolved full paths, so two names of one file share a texture.
/// The cache holds one reference to each texture; callers that keep a
/// texture past the current frame retain it. Main thread, GL context needed.
class TextureCache {
public:
    /// The most that the textures of all pictures together may take; a
    /// picture that would take them past it is refused (logged with its
    /// file), so no content can make the game hold more.
    static constexpr size_t kPictureBudgetBytes = size_t{256} << 20;

    static TextureCache* getInstance();
    /// Drops the cache and its references (tests, context loss).
    static void destroyInstance();

    /// The texture of an image file (asset name or absolute path), loaded on
    /// first use. Null, with a log line naming the file, when it is missing
    /// or broken; a failed name is tried again on the next call.
    Texture2D* addImage(const std::string& path);
    /// Makes (or replaces) the texture registered under `key` from a picture;
    /// null (logged) when it would not fit the budget.
    Texture2D* addImage(const Image& image, const std::string& key,
                        PixelFormat format = PixelFormat::RGBA8888);
    /// The same, keeping the picture until the texture is first drawn (see
    /// Texture2D::createWithImageOnFirstUse).
    Texture2D* addImageOnFirstUse(Image&& image, const std::string& key,
                                  PixelFormat format = PixelFormat::RGBA8888);
    /// The texture already loaded for a file or key; null when there is none.
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    /// Drops every texture nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// "" when a `width` x `height` texture of `format` fits the budget
    /// beside the textures held now (less the one under `key`, which it would
    /// replace); otherwise what to log.
    std::string budgetProblem(int width, int height, PixelFormat format, const std::string& key) const;

private:
    TextureCache() = default;
    ~TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    // False (logged) when the picture would take the textures past their budget.
    bool fitsBudget(const Image& image, const std::string& key, PixelFormat format) const;
    // Registers a new texture under `key`; null (logged) for none.
    Texture2D* add(Texture2D* texture, const std::string& key);

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
