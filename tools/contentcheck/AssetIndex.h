// The content folder as the checks see it: which files exist, the frames of
// each sprite sheet and the names inside each armature file, each read once.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/contentcheck/ArmatureReader.h"

namespace contentcheck {

struct SheetFrame {
    std::string name;
    /// Untrimmed size in design units ("sourceSize").
    double width = 0;
    double height = 0;
};

struct Sheet {
    /// False when the property list cannot be read as a sheet at all.
    bool readable = false;
    std::vector<SheetFrame> frames;
    /// (key, what is wrong), in file order.
    std::vector<std::pair<std::string, std::string>> issues;
};

/// A file the content tool draws (tools/assetgen/frames.txt's FILE lines),
/// with its size in design units when it is a picture (0 x 0 otherwise).
struct DrawnFile {
    double width = 0;
    double height = 0;
};

class AssetIndex {
public:
    /// A source folder (assets/ of a checkout: no drawn sheets in it, the
    /// art list at ../tools/assetgen/frames.txt) is checked as the build
    /// would make it: the sheets and files the list names count as there.
    explicit AssetIndex(std::string root);

    /// Counts the sheets, frames and files of an art list as present.
    void addDrawn(const std::string& artList);
    /// The drawn file `path` (no bytes to read), or null.
    const DrawnFile* drawn(const std::string& path) const;

    const std::string& root() const { return root_; }
    /// Whether `path` (relative to the content folder) names a regular file there.
    bool exists(const std::string& path) const;
    /// The whole file, or none when it is missing or unreadable.
    std::optional<std::string> read(const std::string& path) const;
    /// Files below `dir` whose names end in `suffix`, relative to the content folder, sorted.
    std::vector<std::string> list(const std::string& dir, const std::string& suffix) const;

    /// The sheet described by the property list `plist`, read on first use.
    const Sheet& sheet(const std::string& plist);
    /// The armature file `path`, read on first use.
    const ArmatureFile& armatureFile(const std::string& path);

    /// Puts the frames of `plist` into the frame cache the game has once loading is done.
    void preload(const std::string& plist);
    /// The preloaded frame of that name, or null; any name once the preload
    /// list could not be read (forgetFrames), so that its one problem is not
    /// followed by one for every frame the content names.
    const SheetFrame* frame(const std::string& name) const;
    void forgetFrames() { framesUnknown_ = true; }
    /// A sheet read so far that holds the frame, preloaded or not; empty when none does.
    std::string sheetHolding(const std::string& name) const;

private:
    std::string root_;
    std::map<std::string, DrawnFile> drawnFiles_;
    std::map<std::string, Sheet> sheets_;
    std::map<std::string, ArmatureFile> armatures_;
    std::map<std::string, SheetFrame> preloaded_;
    std::set<std::string> preloadedSheets_;
    bool framesUnknown_ = false;
};

}  // namespace contentcheck
