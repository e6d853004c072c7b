/*
 * Keeps named rectangles of textures in one table and loads them a whole sheet at a time. A load
 * runs from addSheet(), which reads the list and finds or decodes the picture, to
 * addSpriteFrames(), which checks each rectangle against the texture and stores it tagged with its
 * sheet. Three tables must agree: the live frames, the sheets counted as loaded, and the names of
 * released frames with the sheet that brings each back. Reference counts decide what may go: a
 * count of one means that only the table holds a frame. A lookup by name can therefore trigger a
 * full load from disk when its sheet was released earlier.
 */
#include "engine/nodes/SpriteFrameCache.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/formats/PngDecoder.h"
#include "engine/formats/SpriteSheetDef.h"
#include "engine/nodes/SheetPreloader.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

SpriteFrameCache* gInstance = nullptr;
// This flag and the reload counter live outside the instance, so destroyInstance() leaves both as
// they are.
bool gKeepEverySheet = false;
int gReloads = 0;

// The folder part of a path, with its trailing slash ("" for a bare name).
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gInstance) gInstance = new SpriteFrameCache();
    return gInstance;
}

void SpriteFrameCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSheet(plist, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // Null is refused here because addSheet() reads a null texture as "find the picture yourself",
    // which would quietly load the named picture instead.
    if (!ENGINE_CHECK(texture != nullptr, "sprite sheet given a null texture")) return false;
    return addSheet(plist, texture);
}

bool SpriteFrameCache::addSheet(const std::string& plist, Texture2D* texture) {
    // A loaded sheet is left alone even when the caller brings another texture; its frames go on
    // cutting the first one.
    if (loadedSheets_.count(plist)) return true;
    // Only a sheet without a texture of its own may come from the preloader, which takes over the
    // rest of the load.
    if (!texture && preloader_ && preloader_->has(plist)) return preloader_->add(plist);
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("sprite sheet %s: file not found", plist.c_str());
        return false;
    }
    std::string text = files->getStringFromFile(fullPath);
    SpriteSheetDef def;
    if (!SpriteSheetDef::parse(text, plist, def)) return false;

    // Filled only when the picture is decoded below. With a given or already cached texture there
    // are no texels to look at, so the list stays empty and marks no frame.
    std::vector<bool> opaqueFrames;
    if (!texture) {
        // A name that climbs out of the sheet's folder is refused: sheets are content.
        if (!FileUtils::isSafeRelativeName(def.textureFileName)) {
            log("sprite sheet %s: textureFileName \"%s\" is not a plain relative name", plist.c_str(),
                def.textureFileName.c_str());
            return false;
        }
        std::string picture = folderOf(fullPath) + def.textureFileName;
        TextureCache* textures = TextureCache::getInstance();
        // The key is the picture's path beside the resolved list, so two sheets naming the same
        // picture share one texture.
        texture = textures->getTextureForKey(picture);
        if (!texture || !texture->isValid()) {
            texture = nullptr;
            Image image;
            std::vector<uint8_t> bytes = files->getDataFromFile(picture);
            // The header is checked before decoding, so a picture of the wrong size costs no full
            // decode. An unreadable file leaves both `bytes` and `error` empty and is reported
            // only by the message further down.
            std::string error = bytes.empty() ? "" : pictureProblem(def, bytes);
            if (!bytes.empty() && error.empty() &&
                image.decode(bytes.data(), bytes.size(), def.premultipliedAlpha, error)) {
                // This has to happen while `image` exists: the decoded texels are local to this
                // block.
                opaqueFrames = findOpaqueFrames(def, image);
                texture = textures->addImage(image, picture,
                                             def.rgb565 ? PixelFormat::RGB565 : PixelFormat::RGBA8888);
            } else if (!bytes.empty()) {
                log("Image: %s: %s", picture.c_str(), error.c_str());
            }
        }
        if (!texture) {
            log("sprite sheet %s: its picture %s could not be loaded; no frames added", plist.c_str(),
                def.textureFileName.c_str());
            return false;
        }
    }
    return addSpriteFrames(plist, def, texture, opaqueFrames);
}

std::string SpriteFrameCache::pictureProblem(const SpriteSheetDef& def, const std::vector<uint8_t>& png) {
    const int width = static_cast<int>(def.textureSize.width),
              height = static_cast<int>(def.textureSize.height);
    // Without a declared size there is nothing to compare, so a readable header is enough and the
    // measured size is dropped.
    if (width <= 0 || height <= 0) {
        int w = 0, h = 0;
        std::string error;
        return readPngSize(png.data(), png.size(), w, h, error) ? "" : error;
    }
    return pngSizeProblem(png.data(), png.size(), width, height);
}

std::vector<bool> SpriteFrameCache::findOpaqueFrames(const SpriteSheetDef& def, const Image& image) {
    std::vector<bool> opaque;
    opaque.reserve(def.frames.size());
    for (const SpriteFrameDef& f : def.frames) {
        // Rectangles keep the upright size, so a turned frame swaps its sides to find the texels
        // it covers: 30x50 is stored as 50x30.
        const float storedW = f.rotated ? f.rect.size.height : f.rect.size.width;
        const float storedH = f.rotated ? f.rect.size.width : f.rect.size.height;
        opaque.push_back(image.isRectOpaque(static_cast<int>(f.rect.origin.x),
                                            static_cast<int>(f.rect.origin.y), static_cast<int>(storedW),
                                            static_cast<int>(storedH)));
    }
    return opaque;
}

bool SpriteFrameCache::addSpriteFrames(const std::string& plist, const SpriteSheetDef& def,
                                       Texture2D* texture, const std::vector<bool>& opaqueFrames) {
    // Checked again because this method is public and can be reached without addSheet().
    if (loadedSheets_.count(plist)) return true;
    if (!ENGINE_CHECK(texture != nullptr, "sprite sheet given a null texture")) return false;
    Size textureSize = texture->getContentSize();
    // A given or cached texture has not been through pictureProblem(), so the size is compared
    // here too. On a mismatch the whole sheet is refused, since every rectangle was measured on a
    // picture of another size.
    if (def.textureSize.width > 0 && def.textureSize != textureSize) {
        log("sprite sheet %s: says its picture is %gx%g, %s is %gx%g; no frames added", plist.c_str(),
            def.textureSize.width, def.textureSize.height, def.textureFileName.c_str(), textureSize.width,
            textureSize.height);
        return false;
    }

    for (size_t i = 0; i < def.frames.size(); ++i) {
        const SpriteFrameDef& f = def.frames[i];
        float storedW = f.rotated ? f.rect.size.height : f.rect.size.width;
        float storedH = f.rotated ? f.rect.size.width : f.rect.size.height;
        // The stored size counts, not the upright one. In a 64x64 picture a turned 10x40 frame at
        // x = 30 reaches 30 + 40 = 70 and is skipped, though upright it would end at 40.
        if (f.rect.getMinX() + storedW > textureSize.width ||
            f.rect.getMinY() + storedH > textureSize.height) {
            log("sprite sheet %s: frame \"%s\" lies outside its %gx%g picture; skipped", plist.c_str(),
                f.name.c_str(), textureSize.width, textureSize.height);
            continue;
        }
        auto existing = frames_.find(f.name);
        // Only a name owned by another sheet or by code is protected. A name repeated within this
        // sheet passes, and the later frame replaces the earlier.
        if (existing != frames_.end() && existing->second.sheet != plist) {
            log("sprite sheet %s: frame \"%s\" is already loaded from %s; keeping that one", plist.c_str(),
                f.name.c_str(), existing->second.sheet.empty() ? "code" : existing->second.sheet.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
        // `i` counts skipped frames as well, which keeps it in step with `opaqueFrames`; the size
        // test covers an empty list.
        if (i < opaqueFrames.size() && opaqueFrames[i]) frame->setOpaque(true);
        if (f.isSliced()) frame->setCapInsets(f.capInsets, f.slicedSize);
        frame->setOpaqueRegions(f.opaqueRegions);
        frames_[f.name] = {frame, plist};
        // The name is live again, so it must no longer point to a sheet to reload.
        releasedFrames_.erase(f.name);
    }
    // Recorded even if some frames were skipped, so adding the sheet again does not retry them.
    loadedSheets_.insert(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!ENGINE_CHECK(frame != nullptr, "adding a null sprite frame")) return;
    // The empty sheet name marks a frame that belongs to no sheet, so keepOnlySheets() never
    // releases it.
    frames_[name] = {frame, ""};
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.frame.get();
    auto released = releasedFrames_.find(name);
    if (released == releasedFrames_.end()) return nullptr;
    // A copy, not a reference: a successful reload erases this very entry from `releasedFrames_`
    // while the name is still needed.
    const std::string plist = released->second;
    ++gReloads;
    log("sprite sheet %s: frame \"%s\" is asked for after the sheet was released; loaded again",
        plist.c_str(), name.c_str());
    addSpriteFramesWithFile(plist);
    // The reload may have failed or skipped this frame, so the name is looked up afresh. If it is
    // still absent the released entry stays, and the next request tries the load again.
    it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.frame.get();
}

void SpriteFrameCache::useSheetsFor(Node* scene, const std::vector<std::string>& plists) {
    for (const std::string& plist : plists) addSpriteFramesWithFile(plist);
    // The scene's pictures are in; the decoder's buffers kept for a next one
    // would only be memory held through the scene.
    releasePngScratch();
    if (!scene) return;
    // The list is captured by value because the caller's vector may be gone when this runs, and
    // the cache is fetched then because this instance may have been destroyed meanwhile.
    scene->scheduleOnce([plists](float) { SpriteFrameCache::getInstance()->keepOnlySheets(plists); }, 0,
                        "SpriteFrameCache.keepOnlySheets");
}

void SpriteFrameCache::keepOnlySheets(const std::vector<std::string>& plists) {
    if (gKeepEverySheet) return;
    const std::unordered_set<std::string> keep(plists.begin(), plists.end());
    // In use: a frame held beyond the cache, or a texture held beyond the
    // texture cache and the frames cutting it (a node showing it directly).
    std::unordered_set<std::string> inUse;
    // Counts the sheet frames cutting each texture, as each holds one reference. Frames added by
    // code are left out, so their reference looks like outside use and keeps the sheet.
    std::unordered_map<const Texture2D*, uint32_t> framesOf;
    for (const auto& [name, entry] : frames_) {
        if (entry.sheet.empty()) continue;
        if (entry.frame->getReferenceCount() > 1) inUse.insert(entry.sheet);
        ++framesOf[entry.frame->getTexture()];
    }
    // A second pass, because the counts must be complete before they are compared. With three
    // frames a texture at rest has 1 + 3 = 4 references; a node showing it directly makes 5, and
    // the sheet stays.
    for (const auto& [name, entry] : frames_) {
        const Texture2D* texture = entry.frame->getTexture();
        if (!entry.sheet.empty() && texture && texture->getReferenceCount() > 1 + framesOf[texture])
            inUse.insert(entry.sheet);
    }
    std::vector<std::string> released;
    for (const std::string& sheet : loadedSheets_)
        if (!keep.count(sheet) && !inUse.count(sheet)) released.push_back(sheet);
    if (released.empty()) return;
    const std::unordered_set<std::string> going(released.begin(), released.end());
    std::unordered_set<Texture2D*> textures;
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (!going.count(it->second.sheet)) {
            ++it;
            continue;
        }
        // Texture and sheet name are noted before the erase, which may destroy the frame and with
        // it the way to both.
        textures.insert(it->second.frame->getTexture());
        releasedFrames_[it->first] = it->second.sheet;
        it = frames_.erase(it);
    }
    for (const std::string& sheet : released) loadedSheets_.erase(sheet);
    // A texture only the texture cache still holds goes with its sheet.
    TextureCache* cache = TextureCache::getInstance();
    // Runs after the frames are erased, so their references no longer count. A count of one does
    // not tell who the holder is; the lookup by path confirms that it is the texture cache.
    for (Texture2D* texture : textures)
        if (texture && texture->getReferenceCount() == 1 &&
            cache->getTextureForKey(texture->getPath()) == texture)
            cache->removeTexture(texture);
#ifdef __GLIBC__
    // The freed pictures and their decode buffers leave holes in the heap
    // that the process keeps; hand them back while the screen is new (a few
    // milliseconds, once a scene or stage), not in the middle of play.
    malloc_trim(0);
#endif
}

void SpriteFrameCache::setKeepingEverySheet(bool keep) { gKeepEverySheet = keep; }

bool SpriteFrameCache::isKeepingEverySheet() { return gKeepEverySheet; }

int SpriteFrameCache::reloadCount() { return gReloads; }

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return loadedSheets_.count(plist) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // A frame that addSpriteFrame() put over one of the sheet's names no longer carries the
    // sheet's name and stays.
    std::erase_if(frames_, [&](const auto& entry) { return entry.second.sheet == plist; });
    loadedSheets_.erase(plist);
}

// The sheet still counts as loaded, so adding it again does not bring this frame back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
    // With the released names gone too, a lookup gives null instead of reloading a sheet.
    releasedFrames_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // Unlike keepOnlySheets(), this notes nothing in `releasedFrames_`, so asking for a dropped
    // name does not by itself reload its sheet.
    std::erase_if(frames_, [](const auto& entry) { return entry.second.frame->getReferenceCount() == 1; });
    // A sheet with none of its frames left may be loaded again.
    std::erase_if(loadedSheets_, [&](const std::string& sheet) {
        // One surviving frame is enough to keep its sheet marked as loaded.
        for (const auto& [name, entry] : frames_)
            if (entry.sheet == sheet) return false;
        return true;
    });
}

}  // namespace engine
