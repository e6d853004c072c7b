#include "tools/contentcheck/LayoutCheck.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "engine/formats/WidgetDef.h"
#include "tools/contentcheck/EngineLog.h"
#include "tools/contentcheck/GameNames.h"

namespace contentcheck {
namespace {

// The returned words must stay equal to those used in WidgetRule::type, because checkRule compares
// the two as text.
const char* typeName(engine::ui::WidgetType type) {
    switch (type) {
        case engine::ui::WidgetType::Layout:
            return "Layout";
        case engine::ui::WidgetType::Button:
            return "Button";
        case engine::ui::WidgetType::ImageView:
            return "ImageView";
        case engine::ui::WidgetType::Text:
            return "Text";
    }
    // Reached only by a value that the switch does not list.
    return "Layout";
}

// One entry of the flattened tree, holding what checkRule compares plus the path that names the
// widget in picture problems.
struct Widget {
    std::string name;
    std::string type;
    std::string path;
    /// Index of the parent in the flat list; -1 for the root.
    int parent = -1;
    bool visible = true;
    bool touchEnabled = false;
    int tag = -1;
};

// A picture's size in design units; unknown (0 x 0) for a file that is not a PNG.
struct PictureSize {
    double width = 0;
    double height = 0;

    // One zero side is enough to make a size unknown, which keeps a damaged header out of the size
    // comparison.
    bool known() const { return width > 0 && height > 0; }
    bool operator==(const PictureSize& o) const { return width == o.width && height == o.height; }
    std::string text() const {
        char buffer[64];
        // "%g" drops trailing zeros, so a whole size reads "96 x 80" and a fraction is still
        // shown.
        std::snprintf(buffer, sizeof buffer, "%g x %g", width, height);
        return buffer;
    }
};

class Walker {
public:
    Walker(AssetIndex& index, ProblemList& problems, std::string file)
        : index_(index), problems_(problems), file_(std::move(file)) {}

    std::vector<Widget> widgets;

    // The tree as the game reads it: wrong keys and unknown types were
    // already reported by the engine's reader, which leaves them out.
    void walk(const engine::ui::WidgetDef& def, int parent, const std::string& path) {
        Widget w;
        w.parent = parent;
        w.type = typeName(def.type);
        w.name = def.name;
        w.path = w.name.empty() ? path : w.name;
        w.visible = def.visible;
        w.touchEnabled = def.touchEnabled;
        w.tag = def.tag;
        const bool asFile = def.resType == engine::ui::TextureResType::LOCAL;
        std::map<std::string, std::pair<std::string, PictureSize>> found;  // key -> picture, its size
        const std::pair<const char*, const std::string*> pictures[] = {{"image", &def.image},
                                                                       {"normal", &def.normal},
                                                                       {"pressed", &def.pressed},
                                                                       {"disabled", &def.disabled}};
        for (const auto& [key, picture] : pictures) {
            if (picture->empty()) continue;
            std::optional<PictureSize> size = pictureSize(*picture, asFile);
            if (!size) {
                problems_.add(file_, w.path + "." + key,
                              asFile ? "the picture file \"" + *picture + "\" is missing"
                                     : "no preloaded sprite sheet has the frame \"" + *picture + "\"");
                continue;
            }
            found[key] = {*picture, *size};
        }
        // A button shows its pictures at their own size unless it has one:
        // a held or disabled picture of another size makes it change size.
        if (def.type == engine::ui::WidgetType::Button && !def.size && found.count("normal")) {
            const auto& [normal, normalSize] = found["normal"];
            for (const char* key : {"pressed", "disabled"}) {
                auto it = found.find(key);
                if (it == found.end()) continue;
                const auto& [picture, size] = it->second;
                if (!size.known() || !normalSize.known() || size == normalSize) continue;
                std::string message = "\"" + picture + "\" is ";
                message += size.text();
                message += " but the normal picture \"" + normal + "\" is ";
                message += normalSize.text();
                message += ": the button changes size while ";
                message += std::string(key) == "pressed" ? "held" : "disabled";
                problems_.add(file_, w.path + "." + key, std::move(message));
            }
        }
        checkDrawnAsNothing(def, w.path);
        const int self = static_cast<int>(widgets.size());
        widgets.push_back(w);
        for (size_t i = 0; i < def.children.size(); ++i)
            walk(def.children[i], self, w.path + ".children[" + std::to_string(i) + "]");
    }

private:
    // Values the game takes but that leave the widget invisible.
    void checkDrawnAsNothing(const engine::ui::WidgetDef& def, const std::string& path) {
        if (def.scale.x == 0 || def.scale.y == 0)
            problems_.add(file_, path + ".scale",
                          "is 0, so the widget and everything in it are drawn as nothing");
        if (def.size && (def.size->width == 0 || def.size->height == 0) &&
            (!def.image.empty() || !def.normal.empty()))
            problems_.add(file_, path + ".size", "is 0 wide or high, so its picture is drawn as nothing");
        const bool hasText = def.type == engine::ui::WidgetType::Text || !def.text.empty();
        const long pixels = std::lround(def.fontSize);
        if (hasText && (pixels < 1 || pixels > 512))
            problems_.add(file_, path + ".fontSize",
                          "is drawn at " + std::to_string(pixels) +
                              " pixels; fonts draw at 1 to 512, so the label shows nothing");
    }

    // The size of a preloaded frame or of a file's PNG header; none when the
    // picture is not there.
    std::optional<PictureSize> pictureSize(const std::string& picture, bool asFile) {
        if (!asFile) {
            const SheetFrame* frame = index_.frame(picture);
            if (!frame) return std::nullopt;
            return PictureSize{frame->width, frame->height};
        }
        if (!index_.exists(picture)) return std::nullopt;
        if (const DrawnFile* drawn = index_.drawn(picture)) return PictureSize{drawn->width, drawn->height};
        PictureSize size;
        std::optional<std::string> bytes = index_.read(picture);
        // The signature, then the IHDR chunk: length, type, width, height (big-endian).
        if (bytes && bytes->size() >= 24 && bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
            bytes->compare(12, 4, "IHDR") == 0) {
            auto be32 = [&](size_t at) {
                uint32_t v = 0;
                for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>((*bytes)[at + k]);
                return v;
            };
            size.width = be32(16);
            size.height = be32(20);
        }
        return size;
    }

    AssetIndex& index_;
    ProblemList& problems_;
    std::string file_;
};

// Gives "an ImageView" but "a Button"; only capital vowels count, as the type names begin with a
// capital.
std::string article(const std::string& type) {
    const bool vowel = !type.empty() && std::string("AEIOU").find(type[0]) != std::string::npos;
    return (vowel ? "an " : "a ") + type;
}

// The widgets of `rule` the layout lacks or has in the wrong shape.
void checkRule(const std::string& file, const std::vector<Widget>& widgets, const WidgetRule& rule,
               ProblemList& problems) {
    // Climbs the parent links from widget `i` until the ancestor's name turns up or the root's -1
    // ends the loop. With `direct` it gives up after the first parent; with no ancestor named,
    // `direct` asks for the root, index 0, as parent.
    auto below = [&](int i, const std::string& ancestor, bool direct) {
        if (ancestor.empty()) return !direct || widgets[i].parent == 0;
        for (int p = widgets[i].parent; p >= 0; p = widgets[p].parent) {
            if (widgets[p].name == ancestor) return true;
            if (direct) return false;
        }
        return false;
    };
    int match = -1;
    bool named = false;
    // Starts at 1 because the root itself cannot satisfy a rule.
    for (size_t i = 1; i < widgets.size(); ++i) {
        if (widgets[i].name != rule.name) continue;
        // Remembers that the name exists somewhere, so a misplaced widget gets another message
        // than an absent one.
        named = true;
        if (below(static_cast<int>(i), rule.inside, rule.direct)) {
            // The first fitting widget in tree order is judged; later ones of the same name are
            // not looked at.
            match = static_cast<int>(i);
            break;
        }
    }
    // For a direct rule inside "panel" this is " directly in panel", which yields "is missing
    // directly in panel; the game looks it up by name".
    const std::string where =
        rule.inside.empty() ? "" : (rule.direct ? " directly in " : " inside ") + rule.inside;
    if (match < 0) {
        problems.add(file, rule.name,
                     named ? "is not" + (where.empty() ? std::string(" a direct child of the root") : where)
                           : "is missing" + where + "; the game looks it up by name");
        // Without a match there is no widget whose type, visibility, tag or touch setting could be
        // compared.
        return;
    }
    const Widget& w = widgets[match];
    if (w.type != rule.type)
        problems.add(file, rule.name, "must be " + article(rule.type) + ", not " + article(w.type));
    if (rule.shown == Shown::Hidden && w.visible) problems.add(file, rule.name, "must start hidden");
    if (rule.tag >= 0 && w.tag != rule.tag)
        problems.add(file, rule.name,
                     "must have tag " + std::to_string(rule.tag) + "; the game reads the choice from it");
    if (rule.touchEnabled && !w.touchEnabled)
        problems.add(file, rule.name, "must take touches (touchEnabled)");
}

}  // namespace

LayoutCheck::LayoutCheck(AssetIndex& index, ProblemList& problems) : index_(index), problems_(problems) {}

void LayoutCheck::run() {
    // The set drops duplicates and fixes the order of the reports. A layout known only from a rule
    // is still read, and so reported when absent.
    std::set<std::string> files;
    for (const std::string& f : index_.list("UI", ".json")) files.insert(f);
    for (const LayoutRule& rule : GameNames::layouts()) files.insert(rule.file);
    for (const std::string& file : files) {
        std::optional<std::string> text = index_.read(file);
        if (!text) {
            problems_.add(file, "", "the layout is missing");
            continue;
        }
        engine::ui::LayoutDef def;
        bool read = false;
        {
            // The inner block limits the log's life to the parse, the only step whose engine
            // messages belong to this file.
            EngineLog log(problems_, file);
            read = engine::ui::LayoutDef::parse(*text, file, def);
        }
        if (!read) continue;
        Walker walker(index_, problems_, file);
        walker.walk(def.root, -1, "root");
        // Several rules may name the same file, and all of them are applied; a layout without a
        // rule has only its pictures checked.
        for (const LayoutRule& rule : GameNames::layouts()) {
            if (rule.file != file) continue;
            for (const WidgetRule& w : rule.widgets) checkRule(file, walker.widgets, w, problems_);
        }
    }
}

}  // namespace contentcheck
