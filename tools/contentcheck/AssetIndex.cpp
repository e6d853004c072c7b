#include "tools/contentcheck/AssetIndex.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/contentcheck/PropertyList.h"

namespace contentcheck {
namespace {

namespace fs = std::filesystem;

// Content names are relative and never climb out of the folder.
bool safeName(const std::string& path) {
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    for (const fs::path& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

// "{{x,y},{w,h}}"
bool parseFrameRect(const std::string& text, double v[4]) {
    char tail = 0;
    return std::sscanf(text.c_str(), "{{%lf,%lf},{%lf,%lf}%c", &v[0], &v[1], &v[2], &v[3], &tail) == 5 &&
           tail == '}' && text.back() == '}';
}

bool parseSize(const std::string& text, double v[2]) {
    char tail = 0;
    return std::sscanf(text.c_str(), "{%lf,%lf%c", &v[0], &v[1], &tail) == 3 && tail == '}';
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Sheet readSheet(const AssetIndex& index, const std::string& plist) {
    Sheet sheet;
    std::optional<std::string> text = index.read(plist);
    if (!text) {
        sheet.issues.emplace_back("", "the sheet is missing");
        return sheet;
    }
    std::string error;
    std::optional<PlistValue> top = PropertyList::parse(*text, error);
    if (!top) {
        sheet.issues.emplace_back("", error);
        return sheet;
    }
    const PlistValue* frames = top->find("frames");
    if (!frames || frames->kind != PlistValue::Kind::Dict) {
        sheet.issues.emplace_back("frames", "the sheet has no \"frames\" dict");
        return sheet;
    }
    sheet.readable = true;
    double texture[2] = {0, 0};
    bool haveTexture = false;
    const PlistValue* metadata = top->find("metadata");
    const PlistValue* textureName = metadata ? metadata->find("textureFileName") : nullptr;
    if (!textureName || textureName->kind != PlistValue::Kind::String)
        sheet.issues.emplace_back("metadata.textureFileName", "is missing");
    else if (!index.exists(directoryOf(plist) + textureName->text))
        sheet.issues.emplace_back("metadata.textureFileName",
                                  "the picture \"" + textureName->text + "\" is not next to the sheet");
    if (const PlistValue* size = metadata ? metadata->find("size") : nullptr)
        haveTexture = size->kind == PlistValue::Kind::String && parseSize(size->text, texture);
    for (const auto& [name, frame] : frames->members) {
        const std::string key = "frames." + name;
        const PlistValue* rect = frame.find("frame");
        double r[4];
        if (!rect || rect->kind != PlistValue::Kind::String || !parseFrameRect(rect->text, r)) {
            sheet.issues.emplace_back(key + ".frame", "must be \"{{x,y},{w,h}}\"");
            continue;
        }
        const PlistValue* rotated = frame.find("rotated");
        const bool turned = rotated && rotated->kind == PlistValue::Kind::Boolean && rotated->text == "true";
        const double w = turned ? r[3] : r[2], h = turned ? r[2] : r[3];
        if (haveTexture && (r[0] < 0 || r[1] < 0 || r[0] + w > texture[0] || r[1] + h > texture[1]))
            sheet.issues.emplace_back(key + ".frame", "lies outside the sheet's picture");
        SheetFrame out{name, r[2], r[3]};
        if (const PlistValue* source = frame.find("sourceSize")) {
            double s[2];
            if (source->kind == PlistValue::Kind::String && parseSize(source->text, s))
                out.width = s[0], out.height = s[1];
            else
                sheet.issues.emplace_back(key + ".sourceSize", "must be \"{w,h}\"");
        }
        sheet.frames.push_back(out);
    }
    return sheet;
}

}  // namespace

AssetIndex::AssetIndex(std::string root) : root_(std::move(root)) {
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

bool AssetIndex::exists(const std::string& path) const {
    if (!safeName(path)) return false;
    std::error_code ec;
    return fs::is_regular_file(root_ + path, ec);
}

std::optional<std::string> AssetIndex::read(const std::string& path) const {
    if (!exists(path)) return std::nullopt;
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
    if (!fs::is_directory(base, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(base, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = fs::relative(it->path(), root_, ec).generic_string();
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

const Sheet& AssetIndex::sheet(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) it = sheets_.emplace(plist, readSheet(*this, plist)).first;
    return it->second;
}

const ArmatureFile& AssetIndex::armatureFile(const std::string& path) {
    auto it = armatures_.find(path);
    if (it == armatures_.end()) {
        std::optional<std::string> text = read(path);
        ArmatureFile file;
        if (text)
            file = ArmatureReader::read(*text);
        else
            file.issues.emplace_back("", "the armature file is missing");
        it = armatures_.emplace(path, std::move(file)).first;
    }
    return it->second;
}

void AssetIndex::preload(const std::string& plist) {
    if (!preloadedSheets_.insert(plist).second) return;
    for (const SheetFrame& f : sheet(plist).frames) preloaded_.emplace(f.name, f);
}

const SheetFrame* AssetIndex::frame(const std::string& name) const {
    auto it = preloaded_.find(name);
    return it == preloaded_.end() ? nullptr : &it->second;
}

std::string AssetIndex::sheetHolding(const std::string& name) const {
    for (const auto& [plist, sheet] : sheets_)
        for (const SheetFrame& f : sheet.frames)
            if (f.name == name) return plist;
    return {};
}

}  // namespace contentcheck
