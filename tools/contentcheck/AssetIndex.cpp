/*
 * Answers questions about the content folder: which files exist, what they hold, and which frames
 * are preloaded. Sheets and armature files are parsed on first request and then served from a
 * cache, with their faults stored beside the data. When the drawn art is not in the folder, the
 * constructor fills the same tables from the art list, so later lookups treat those pictures and
 * sheets as present. Frame lookups see just what preload has added, so preloading has to come
 * first.
 */
#include "tools/contentcheck/AssetIndex.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/FileLimits.h"
#include "engine/base/Log.h"
#include "engine/formats/PngDecoder.h"
#include "engine/formats/SpriteSheetDef.h"
#include "tools/contentcheck/EngineLog.h"

namespace contentcheck {
namespace {

namespace fs = std::filesystem;

// Content names are relative and never climb out of the folder.
bool safeName(const std::string& path) {
    // Refused before the name is joined to the root.
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    // Compares whole path parts: "a/../b" is refused, while "a..b" passes.
    for (const fs::path& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

// Keeps the slash so a file name can be appended directly: "Picture/hero.plist" gives "Picture/",
// and a name without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Sheet readSheet(const AssetIndex& index, const std::string& plist) {
    Sheet sheet;
    std::optional<std::string> text = index.read(plist);
    if (!text) {
        sheet.issues.emplace_back("", "file not found");
        return sheet;
    }
    engine::SpriteSheetDef def;
    {
        // The engine's reader logs every frame it leaves out and a file it refuses.
        engine::LogSink previous = engine::setLogSink([&](const std::string& line) {
            ContentProblem p = EngineLog::toProblem(plist, line);
            sheet.issues.emplace_back(std::move(p.key), std::move(p.message));
        });
        sheet.readable = engine::SpriteSheetDef::parse(*text, plist, def);
        engine::setLogSink(std::move(previous));
    }
    if (!sheet.readable) return sheet;
    if (def.textureFileName.empty())
        sheet.issues.emplace_back("metadata.textureFileName", "is missing");
    else if (!index.exists(directoryOf(plist) + def.textureFileName))
        sheet.issues.emplace_back("metadata.textureFileName",
                                  "the picture \"" + def.textureFileName + "\" is not next to the sheet");
    // Without a declared size there is nothing to measure against, so both the picture check and
    // the frame bounds check are skipped.
    const bool haveTexture = def.textureSize.width > 0 && def.textureSize.height > 0;
    // The game refuses a sheet whose picture is not the size it declares
    // (a picture that is no PNG at all is reported under its own name).
    const std::optional<std::string> png =
        haveTexture ? index.read(directoryOf(plist) + def.textureFileName) : std::nullopt;
    const auto* bytes = png ? reinterpret_cast<const uint8_t*>(png->data()) : nullptr;
    int width = 0, height = 0;
    std::string notPng;
    // An oversized file or one whose PNG header cannot be read leaves this empty, so no size issue
    // is added for it here.
    const std::string sizeProblem =
        png && png->size() <= engine::kMaxFileBytes &&
                engine::readPngSize(bytes, png->size(), width, height, notPng)
            ? engine::pngSizeProblem(bytes, png->size(), static_cast<int>(def.textureSize.width),
                                     static_cast<int>(def.textureSize.height))
            : "";
    if (!sizeProblem.empty())
        sheet.issues.emplace_back("metadata.size", def.textureFileName + ": " + sizeProblem);
    for (const engine::SpriteFrameDef& frame : def.frames) {
        const engine::Rect& r = frame.rect;
        // A rotated frame lies on its side in the picture, so its width and height swap. A 40x20
        // frame at x = 90 in a picture 128 wide ends at 110 when rotated and fits; unrotated it
        // would end at 130.
        const double w = frame.rotated ? r.size.height : r.size.width;
        const double h = frame.rotated ? r.size.width : r.size.height;
        if (haveTexture && (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + w > def.textureSize.width ||
                            r.origin.y + h > def.textureSize.height))
            sheet.issues.emplace_back("frames." + frame.name + ".frame", "lies outside the sheet's picture");
        // A frame outside the picture is still recorded, so looking it up by name does not add a
        // second problem.
        sheet.frames.push_back({frame.name, frame.originalSize.width, frame.originalSize.height});
    }
    return sheet;
}

}  // namespace

AssetIndex::AssetIndex(std::string root) : root_(std::move(root)) {
    // exists and read join root and name by plain concatenation, so the slash has to be there.
    if (!root_.empty() && root_.back() != '/') root_ += '/';
    std::error_code ec;
    const fs::path artList = fs::path(root_) / ".." / "tools" / "assetgen" / "frames.txt";
    // The art list stands in only when the background sheet is not on disk; with real art present,
    // the files themselves are checked.
    if (!fs::is_regular_file(fs::path(root_) / "Picture" / "background.plist", ec) &&
        fs::is_regular_file(artList, ec))
        addDrawn(artList.string());
}

// Reads the list line by line. A SHEET line opens a sheet and the lines after it are its frames,
// until another SHEET or a FILE line; blank lines and those starting with # are skipped.
void AssetIndex::addDrawn(const std::string& artList) {
    std::ifstream in(artList);
    Sheet* sheet = nullptr;
    auto size = [](const std::string& text, double& w, double& h) {
        // Both numbers must parse: "64x32" sets w to 64 and h to 32.
        return std::sscanf(text.c_str(), "%lfx%lf", &w, &h) == 2;
    };
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, second, third;
        words >> first >> second >> third;
        if (first.empty() || first[0] == '#') continue;
        if (first == "SHEET") {
            sheet = &sheets_[second];
            *sheet = Sheet{};
            sheet->readable = true;
            drawnFiles_[second] = {};
            // Registers the sheet's picture too, swapping the six characters of ".plist":
            // "Picture/hero.plist" also adds "Picture/hero.png".
            if (second.size() > 6) drawnFiles_[second.substr(0, second.size() - 6) + ".png"] = {};
        } else if (first == "FILE") {
            DrawnFile file;
            if (!third.empty()) size(third, file.width, file.height);
            drawnFiles_[second] = file;
            sheet = nullptr;
        } else if (sheet) {
            SheetFrame frame{first};
            // A line without a valid size is not taken as a frame.
            if (size(second, frame.width, frame.height)) sheet->frames.push_back(frame);
        }
    }
}

const DrawnFile* AssetIndex::drawn(const std::string& path) const {
    auto it = drawnFiles_.find(path);
    return it == drawnFiles_.end() ? nullptr : &it->second;
}

bool AssetIndex::exists(const std::string& path) const {
    if (!safeName(path)) return false;
    // Drawn files count as existing although read returns nothing for them.
    if (drawnFiles_.count(path)) return true;
    std::error_code ec;
    return fs::is_regular_file(root_ + path, ec);
}

std::optional<std::string> AssetIndex::read(const std::string& path) const {
    if (!exists(path) || drawnFiles_.count(path)) return std::nullopt;
    std::ifstream in(root_ + path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> AssetIndex::list(const std::string& dir, const std::string& suffix) const {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path base = fs::path(root_) / dir;
    // The error_code overloads report failure through ec instead of throwing.
    if (!fs::is_directory(base, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(base, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Names are made relative to the root with forward slashes, the same form as the drawn
        // names they are compared with below.
        const std::string name = fs::relative(it->path(), root_, ec).generic_string();
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(name);
    }
    // The slash keeps "Picture" from also matching "Picture2/a.png".
    const std::string prefix = dir.empty() ? std::string() : dir + "/";
    for (const auto& [name, file] : drawnFiles_)
        if (name.compare(0, prefix.size(), prefix) == 0 && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(name);
    // Directory order is unspecified; sorting makes the result the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

const Sheet& AssetIndex::sheet(const std::string& plist) {
    auto it = sheets_.find(plist);
    // A missing sheet is cached as well, as an unreadable one with its issue, so callers get a
    // reference in either case.
    if (it == sheets_.end()) it = sheets_.emplace(plist, readSheet(*this, plist)).first;
    return it->second;
}

// A missing file yields an entry with readable false and one issue, so callers need no null check.
const ArmatureFile& AssetIndex::armatureFile(const std::string& path) {
    auto it = armatures_.find(path);
    if (it == armatures_.end()) {
        std::optional<std::string> text = read(path);
        ArmatureFile file;
        if (text)
            file = ArmatureReader::read(*text, path);
        else
            file.issues.emplace_back("", "the armature file is missing");
        it = armatures_.emplace(path, std::move(file)).first;
    }
    return it->second;
}

void AssetIndex::preload(const std::string& plist) {
    // Preloading the same sheet again does nothing.
    if (!preloadedSheets_.insert(plist).second) return;
    // Which frames an unreadable sheet has is not known: its one problem
    // stands for all of them.
    if (exists(plist) && !sheet(plist).readable) forgetFrames();
    // emplace leaves an existing entry alone, so for a name found in two sheets the one preloaded
    // first wins.
    for (const SheetFrame& f : sheet(plist).frames) preloaded_.emplace(f.name, f);
}

const SheetFrame* AssetIndex::frame(const std::string& name) const {
    static const SheetFrame unknown;  // of no known size
    // Once the frames are unknown, each name gets a non-null answer, which keeps callers from
    // reporting frames as missing.
    if (framesUnknown_) return &unknown;
    auto it = preloaded_.find(name);
    return it == preloaded_.end() ? nullptr : &it->second;
}

// Searches the sheets loaded so far, preloaded or not, and reads nothing from disk; an empty
// result means none of them has the frame.
std::string AssetIndex::sheetHolding(const std::string& name) const {
    for (const auto& [plist, sheet] : sheets_)
        for (const SheetFrame& f : sheet.frames)
            if (f.name == name) return plist;
    return {};
}

}  // namespace contentcheck
