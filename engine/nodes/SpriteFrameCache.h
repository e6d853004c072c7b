// Every sprite frame the game has loaded from sheets, by name.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/SpriteFrame.h"

namespace engine {

class Image;
class Node;
class SheetPreloader;
struct SpriteSheetDef;
class Texture2D;

/// A frame name is unique across sheets: a second sheet bringing a name that
/// is already there is logged and the first frame stays. Main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    /// Drops the cache and every frame it holds (tests, shutdown).
    static void destroyInstance();

    /// Loads a sheet's property list (any name FileUtils resolves) and the
    /// picture its metadata names, next to it. True when the frames are in
    /// the cache now (loading the same sheet again does nothing and is
    /// true). A missing or broken sheet or picture is logged with its name
    /// and gives false; frames with bad values are logged and left out.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// As above, but the frames cut `texture` instead of the named picture.
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    /// Adds the frames of a sheet already read, cutting `texture`, which
    /// holds its picture; `opaqueFrames[i]` (when given) says frame i of
    /// `def` is opaque throughout. True when the frames are in the cache.
    bool addSpriteFrames(const std::string& plist, const SpriteSheetDef& def, Texture2D* texture,
                         const std::vector<bool>& opaqueFrames);
    /// "" when the picture file `png` may be decoded for the sheet `def`:
    /// a PNG of the size the sheet declares (any size when it declares
    /// none); otherwise what is wrong. Reads the header alone. Any thread.
    static std::string pictureProblem(const SpriteSheetDef& def, const std::vector<uint8_t>& png);
    /// For each frame of `def`, whether every texel of it in `image` is
    /// opaque. Any thread.
    static std::vector<bool> findOpaqueFrames(const SpriteSheetDef& def, const Image& image);

    /// While set, a sheet the preloader has in hand is taken from it (its
    /// picture decoded on a worker) instead of being decoded here. Not
    /// owned; the preloader clears it when it goes.
    void setPreloader(SheetPreloader* preloader) { preloader_ = preloader; }
    SheetPreloader* getPreloader() const { return preloader_; }

    /// Adds one frame under `name` (retained); an existing name is replaced.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// The frame, or null when there is none (nothing logged: callers fall back).
    /// Owned by the cache; retain it to keep it past a removal. A frame of a
    /// sheet released by keepOnlySheets() is not lost: its sheet is loaded
    /// again (logged, as a screen's sheet list that forgot it).
    SpriteFrame* getSpriteFrameByName(const std::string& name);

    /// A scene's sheets: loads every one not loaded yet, now (the scene
    /// builds its screens with them), and once the scene has run its first
    /// frame (the scene it replaced is gone by then) releases the sheets
    /// not listed that nothing shows (keepOnlySheets).
    void useSheetsFor(Node* scene, const std::vector<std::string>& plists);
    /// Releases every sheet that is not in `plists` and none of whose
    /// frames anything but the cache holds: its frames go, and its texture
    /// with them unless something else holds it. Called at a scene change,
    /// once the old scene is gone, with the new scene's list. Nothing
    /// happens while every sheet is kept (setKeepingEverySheet).
    void keepOnlySheets(const std::vector<std::string>& plists);
    /// Keeping every sheet ever loaded, and loading whole preload lists at
    /// the start, as the game did before screens listed their sheets (for
    /// comparisons); off by default.
    static void setKeepingEverySheet(bool keep);
    static bool isKeepingEverySheet();
    /// How often a released sheet had to be loaded again for a frame asked
    /// for by name (each time is logged).
    static int reloadCount();
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    /// Drops the frames a sheet brought (those still named after it).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    /// Drops every frame and forgets every sheet.
    void removeSpriteFrames();
    /// Drops the frames nothing but the cache holds.
    void removeUnusedSpriteFrames();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache() = default;
    bool addSheet(const std::string& plist, Texture2D* texture);

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // "" for frames added one by one
    };
    std::unordered_map<std::string, Entry> frames_;
    std::unordered_set<std::string> loadedSheets_;
    // Frames of released sheets, by name: the sheet to load again.
    std::unordered_map<std::string, std::string> releasedFrames_;
    SheetPreloader* preloader_ = nullptr;  // not owned
};

}  // namespace engine
