// Layout files into WidgetDef trees: every key checked for its type once, so
// building the widgets later cannot meet a surprise.
#include "engine/formats/WidgetDef.h"

#include <rapidjson/document.h>

#include <cmath>

#include "engine/base/ContentName.h"
#include "engine/base/JsonRead.h"
#include "engine/base/Log.h"

namespace engine::ui {

namespace {

using Json = rapidjson::Value;
using json::readBool;
using json::readByte;
using json::readColor;
using json::readNumber;
using json::readPair;
using json::readScale;
using json::readString;

// Deeper widget trees are taken as a broken file; it also keeps the reader's
// recursion far from the end of the stack.
constexpr int kMaxDepth = 64;

// Walks one document; the first problem found is kept in `error`.
class LayoutParser : public json::DocumentParser {
public:
    using DocumentParser::DocumentParser;

    // Checks the outer shape, hands the tree to parseWidget, then lets the document's size and the
    // root's size fill in for each other. `out` is written along the way, so a false return can
    // leave it partly filled.
    bool parseDocument(const Json& doc, LayoutDef& out) {
        if (!doc.IsObject()) return fail("the document", "must be an object with \"size\" and \"root\"");
        auto root = doc.FindMember("root");
        if (root == doc.MemberEnd()) return fail("the document", "has no \"root\" widget");
        // Optional: without the key designSize keeps its default, and the root's own size may
        // supply it below.
        if (auto size = doc.FindMember("size"); size != doc.MemberEnd()) {
            Vec2 v;
            if (!readPair(size->value, v)) return fail("the document", "\"size\" must be [width, height]");
            out.designSize = Size(v.x, v.y);
        }
        // The object test has to come first, since RapidJSON allows member lookup on objects only.
        if (!root->value.IsObject() || !root->value.HasMember("type"))
            return fail("the document", "\"root\" must be a widget object with a \"type\"");
        // Needed only for the call: an unknown type at the root is an error, so this is still true
        // whenever parseWidget succeeds here.
        bool known = true;
        if (!parseWidget(root->value, "root", 0, out.root, known)) return false;
        // With "size" [960, 640] and a root without one, the root becomes 960 x 640. With no
        // "size" and a root of [200, 100], the next line makes the design size 200 x 100. When
        // both are given each keeps its own; when neither is, the root's size stays unset.
        if (!out.root.size && out.designSize.width > 0) out.root.size = out.designSize;
        if (out.designSize == Size::ZERO && out.root.size) out.designSize = *out.root.size;
        return true;
    }

private:
    // `known` comes back false for a widget of an unknown type: the caller
    // leaves it out, which is not an error of the document.
    // NOLINTNEXTLINE(readability-function-size): one block per key of a widget, each with its own error.
    bool parseWidget(const Json& v, const std::string& path, int depth, WidgetDef& w, bool& known) {
        if (!v.IsObject()) return fail(path, "must be a widget object");
        // The root is depth 0 and each "children" step adds one, so depth 64 is still read and 65
        // fails the whole document.
        if (depth > kMaxDepth)
            return fail(path, "nests widgets deeper than " + std::to_string(kMaxDepth) + " levels");
        // `where` is for messages and gains the name once that is read, as in widget "ok"
        // (root/children[2]). `path` stays bare because the children's paths and the root test
        // below are built on it.
        std::string where = path;
        if (auto name = v.FindMember("name"); name != v.MemberEnd()) {
            if (!name->value.IsString()) return fail(path, "\"name\" must be a string");
            w.name = name->value.GetString();
            where = "widget \"" + w.name + "\" (" + path + ")";
        }
        // The type is read ahead of the key loop because defaults depend on it and a file may list
        // its keys in any order.
        auto type = v.FindMember("type");
        if (type == v.MemberEnd()) return fail(where, "has no \"type\"");
        if (!type->value.IsString()) return fail(where, "\"type\" must be a string");
        std::string_view typeName = type->value.GetString();
        if (typeName == "Layout") {
            w.type = WidgetType::Layout;
        } else if (typeName == "Button") {
            w.type = WidgetType::Button;
        } else if (typeName == "ImageView") {
            w.type = WidgetType::ImageView;
        } else if (typeName == "Text") {
            // Child paths continue past "root" with "/children[i]", so this matches the top widget
            // alone, which has no parent to leave it out of.
            w.type = WidgetType::Text;
        } else if (path == "root") {
            return fail(where, "has unknown type \"" + std::string(typeName) + "\"");
        } else {
            log("layout %s: %s has unknown type \"%s\"; it is left out with its children", fileName().c_str(),
                where.c_str(), type->value.GetString());
            // Returns before the key loop, so neither this widget's other keys nor its children
            // are checked. A bad "name" or a missing "type" has already failed by now, even for a
            // widget that would be left out.
            known = false;
            return true;
        }
        // These two defaults must be set before the loop; set after it, they would overwrite an
        // "anchor" or "touchEnabled" given by the file.
        w.anchor = w.type == WidgetType::Layout ? Vec2(0, 0) : Vec2(0.5f, 0.5f);
        w.touchEnabled = w.type == WidgetType::Button;

        // Keys are applied in file order, so a repeated plain key ends with its last value, while
        // a repeated "children" adds to the list.
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            std::string_view key = m->name.GetString();
            const Json& x = m->value;
            // Stays true for a key that matches no branch, which is how unknown keys pass the
            // check at the end of the loop.
            bool ok = true;
            if (key == "type" || key == "name") continue;
            if (key == "tag") {
                // RapidJSON counts neither 3.0 nor 3000000000 as an int, so both are refused;
                // GetInt may be called only after this test.
                ok = x.IsInt();
                if (ok) w.tag = x.GetInt();
            } else if (key == "position") {
                ok = readPair(x, w.position);
            } else if (key == "anchor") {
                ok = readPair(x, w.anchor);
            } else if (key == "size") {
                Vec2 s;
                // Zero is allowed, a negative side is not. The optional is set only on success,
                // because having a value means the file gave a size.
                ok = readPair(x, s) && s.x >= 0 && s.y >= 0;
                if (ok) w.size = Size(s.x, s.y);
            } else if (key == "scale") {
                ok = readScale(x, w.scale);
            } else if (key == "rotation") {
                ok = readNumber(x, w.rotation);
            } else if (key == "opacity") {
                int o = 0;
                ok = readByte(x, o);
                if (ok) w.opacity = static_cast<uint8_t>(o);
            } else if (key == "color") {
                Color4B c;
                // Three components are asked for, so only r, g and b are copied; "backgroundColor"
                // asks for four and keeps its alpha.
                ok = readColor(x, 3, c);
                if (ok) w.color = Color3B(c.r, c.g, c.b);
            } else if (key == "textColor") {
                Color4B c;
                ok = readColor(x, 3, c);
                if (ok) w.textColor = Color3B(c.r, c.g, c.b);
            } else if (key == "backgroundColor") {
                Color4B c;
                ok = readColor(x, 4, c);
                if (ok) w.backgroundColor = c;
            } else if (key == "visible") {
                ok = readBool(x, w.visible);
            } else if (key == "touchEnabled") {
                ok = readBool(x, w.touchEnabled);
            } else if (key == "clipping") {
                ok = readBool(x, w.clipping);
            } else if (key == "zOrder") {
                ok = x.IsInt();
                if (ok) w.zOrder = x.GetInt();
            } else if (key == "image" || key == "normal" || key == "pressed" || key == "disabled") {
                // One reference picks the field, so the four picture keys share the checks below.
                // The last arm can only be "disabled", as the condition above admits no other key.
                std::string& picture = key == "image"     ? w.image
                                       : key == "normal"  ? w.normal
                                       : key == "pressed" ? w.pressed
                                                          : w.disabled;
                ok = readString(x, picture);
                // Returns directly because the text was a string but its content was refused,
                // which the general message for this key would not explain. A value that is not a
                // string falls through to that message.
                if (ok && !isContentName(picture))
                    return fail(where, "\"" + std::string(key) + "\" \"" + picture + "\" " + kOutsideAssets);
            } else if (key == "text") {
                ok = readString(x, w.text);
            } else if (key == "fontSize") {
                ok = readNumber(x, w.fontSize) && w.fontSize > 0;
            } else if (key == "resType") {
                std::string r;
                ok = readString(x, r) && (r == "plist" || r == "file");
                if (ok) w.resType = r == "plist" ? TextureResType::PLIST : TextureResType::LOCAL;
            } else if (key == "children") {
                if (!x.IsArray()) return fail(where, "\"children\" must be an array of widgets");
                // An upper bound: children of unknown type are not added.
                w.children.reserve(x.Size());
                for (rapidjson::SizeType i = 0; i < x.Size(); ++i) {
                    WidgetDef child;
                    // Reset for each child, since parseWidget only ever sets the flag to false.
                    bool childKnown = true;
                    // The index is the place in the file, not in w.children: after one unknown
                    // widget, the next is reported as children[1] but stored at 0. A failure has
                    // already been recorded with its own path, so it is passed up without another
                    // message.
                    if (!parseWidget(x[i], path + "/children[" + std::to_string(i) + "]", depth + 1, child,
                                     childKnown))
                        return false;
                    if (childKnown) w.children.push_back(std::move(child));
                }
            }
            // Keys this engine does not know are ignored, so a newer editor's
            // extras do not break an older build.
            if (!ok) return fail(where, "\"" + std::string(key) + "\" " + expected(key));
        }
        return true;
    }

    // Completes the message for a key whose value was refused. The last line serves the text and
    // picture keys, so a new key of another kind needs its own line here as well as its branch in
    // parseWidget.
    static const char* expected(std::string_view key) {
        if (key == "tag" || key == "zOrder") return "must be an integer";
        if (key == "position" || key == "anchor") return "must be [x, y] numbers";
        if (key == "size") return "must be [width, height] numbers, not negative";
        if (key == "scale") return "must be a number or [sx, sy]";
        if (key == "rotation") return "must be a number";
        if (key == "fontSize") return "must be a positive number";
        if (key == "opacity") return "must be an integer 0-255";
        if (key == "color" || key == "textColor") return "must be [r, g, b] integers 0-255";
        if (key == "backgroundColor") return "must be [r, g, b, a] integers 0-255";
        if (key == "resType") return "must be \"plist\" or \"file\"";
        if (key == "visible" || key == "touchEnabled" || key == "clipping") return "must be true or false";
        return "must be a string";
    }
};

}  // namespace

bool LayoutDef::parse(std::string_view text, const std::string& fileName, LayoutDef& out) {
    return json::readDocument<LayoutParser>(text, "layout", fileName, out);
}

}  // namespace engine::ui
