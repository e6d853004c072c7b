/*
 * Turns property list XML into a tree of PlistValue by recursion: parse() finds the first element
 * under <plist>, readValue() sorts it by tag name, and readDict() and arrays call readValue()
 * again for what they hold. The first error fills `error` and ends the whole read, so callers get
 * a complete tree or none.
 */
#include "tools/contentcheck/PropertyList.h"

#include <cstring>
#include <pugixml.hpp>

namespace contentcheck {
namespace {

// Declared ahead because dicts and values call each other.
bool readValue(const pugi::xml_node& node, PlistValue& out, std::string& error);

// Walks the children as pairs, a <key> followed by the next element, passing over nodes that are
// not elements.
bool readDict(const pugi::xml_node& node, PlistValue& out, std::string& error) {
    out.kind = PlistValue::Kind::Dict;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") != 0) {
            error = std::string("a <dict> holds <") + child.name() + "> where a <key> belongs";
            return false;
        }
        std::string key = child.text().get();
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // Reached when a <key> is the last element of its dict.
        if (!value) {
            error = "key \"" + key + "\" has no value";
            return false;
        }
        PlistValue v;
        if (!readValue(value, v, error)) return false;
        out.members.emplace_back(std::move(key), std::move(v));
        // Continues from the value, so the loop's own step lands behind the pair; otherwise the
        // value would be taken for the next key.
        child = value;
    }
    return true;
}

bool readValue(const pugi::xml_node& node, PlistValue& out, std::string& error) {
    const std::string name = node.name();
    if (name == "dict") return readDict(node, out, error);
    if (name == "array") {
        out.kind = PlistValue::Kind::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue v;
            if (!readValue(child, v, error)) return false;
            out.items.push_back(std::move(v));
        }
        return true;
    }
    if (name == "string")
        out.kind = PlistValue::Kind::String;
    else if (name == "integer")
        out.kind = PlistValue::Kind::Integer;
    else if (name == "real")
        out.kind = PlistValue::Kind::Real;
    else if (name == "true" || name == "false") {
        out.kind = PlistValue::Kind::Boolean;
        // A boolean is carried by the tag itself, so the tag name becomes the text.
        out.text = name;
        return true;
    } else
        out.kind = PlistValue::Kind::Other;
    // An unknown tag is not an error: it is kept as Other with its text, and the caller can judge
    // it.
    out.text = node.text().get();
    return true;
}

}  // namespace

// Searches in file order, so the first of two equal keys wins. The pointer belongs to this value
// and is valid only while `members` is unchanged.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

std::optional<PlistValue> PropertyList::parse(const std::string& text, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        error = std::string("not readable XML: ") + result.description() + " at byte " +
                std::to_string(result.offset);
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) {
        error = "no <plist> element";
        return std::nullopt;
    }
    pugi::xml_node top = root.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) {
        error = "the <plist> is empty";
        return std::nullopt;
    }
    PlistValue value;
    // Only the first element is read; anything after it inside <plist> is ignored.
    if (!readValue(top, value, error)) return std::nullopt;
    return value;
}

}  // namespace contentcheck
