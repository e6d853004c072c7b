/*
 * Builds a tree of PlistValue objects from XML text and reads typed values back out of it. pugixml
 * parses the text first; PlistParser then walks its nodes recursively, copying names and text, so
 * the result does not depend on the XML document afterwards. The first error ends the walk, and
 * the caller gets a Null value plus a message. The accessors convert leniently and return the
 * caller's fallback where a value does not fit.
 */
#include "engine/formats/PlistValue.h"

#include <cstdlib>
#include <pugixml.hpp>

namespace engine {

namespace {

int lineOf(std::string_view text, ptrdiff_t offset) {
    int line = 1;
    for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i)
        if (text[static_cast<size_t>(i)] == '\n') ++line;
    return line;
}

// string() returns a reference, so its empty result needs an object that outlives the call.
const std::string kEmpty;

}  // namespace

// Walks the XML tree; keeps the first error it meets and stops there.
struct PlistParser {
    // Used only to turn node offsets into line numbers, so it has to be the text the nodes were
    // parsed from.
    std::string_view text;
    std::string& error;

    // Always returns false, so a caller can record the error and leave in one statement.
    bool fail(const pugi::xml_node& node, const std::string& what) {
        error = "line " + std::to_string(lineOf(text, node.offset_debug())) + ": " + what;
        return false;
    }

    // Expects the caller to have set the type already. strtod skips leading whitespace and the
    // loop skips trailing whitespace, so " 12 " is accepted while "12px" and an empty element
    // fail.
    bool parseNumber(const pugi::xml_node& node, PlistValue& out) {
        std::string s = node.text().get();
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
        if (s.empty() || end == s.c_str() || *end != '\0')
            return fail(node, "<" + std::string(node.name()) + "> holds \"" + s + "\", not a number");
        out.number_ = v;
        return true;
    }

    bool parse(const pugi::xml_node& node, PlistValue& out, int depth) {
        // The top value has depth 0, so depth 64 still passes and 65 fails. The limit bounds the
        // recursion, and with it the stack a hostile or broken document can use.
        if (depth > 64) return fail(node, "nesting deeper than 64 levels");
        std::string_view name = node.name();
        if (name == "dict") {
            out.type_ = PlistValue::Type::Dict;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                // Comments between elements are nodes too and must not be taken for keys.
                if (child.type() != pugi::node_element) continue;
                if (std::string_view(child.name()) != "key")
                    return fail(child,
                                "<" + std::string(child.name()) + "> in a <dict> where a <key> belongs");
                std::string key = child.text().get();
                pugi::xml_node value = child.next_sibling();
                while (value && value.type() != pugi::node_element) value = value.next_sibling();
                // Two keys in a row mean the first has no value; without this test the second
                // <key> would be reported as an unknown element instead.
                if (!value || std::string_view(value.name()) == "key")
                    return fail(child, "key \"" + key + "\" has no value");
                PlistValue v;
                if (!parse(value, v, depth + 1)) return false;
                // When a key occurs twice, the later value replaces the earlier one.
                out.dict_.insert_or_assign(std::move(key), std::move(v));
                // Moves on to the value just consumed, so the loop's next_sibling step lands on
                // the following key rather than on this value.
                child = value;
            }
        } else if (name == "array") {
            out.type_ = PlistValue::Type::Array;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                PlistValue v;
                if (!parse(child, v, depth + 1)) return false;
                out.array_.push_back(std::move(v));
            }
        } else if (name == "string") {
            out.type_ = PlistValue::Type::String;
            out.string_ = node.text().get();
        } else if (name == "data") {
            out.type_ = PlistValue::Type::Data;
            out.string_ = node.text().get();
        } else if (name == "integer") {
            out.type_ = PlistValue::Type::Integer;
            return parseNumber(node, out);
        } else if (name == "real") {
            out.type_ = PlistValue::Type::Real;
            return parseNumber(node, out);
        } else if (name == "true" || name == "false") {
            out.type_ = PlistValue::Type::Bool;
            out.bool_ = name == "true";
        } else if (name == "date") {
            // Dates have no type of their own and are kept as unparsed text, readable through
            // toString.
            out.type_ = PlistValue::Type::String;
            out.string_ = node.text().get();
        } else {
            return fail(node, "unknown element <" + std::string(name) + ">");
        }
        return true;
    }
};

// Each successful branch of the walk sets a type other than Null, so isNull() on the result is a
// sufficient test for failure.
PlistValue PlistValue::parse(std::string_view text, std::string& error) {
    error.clear();
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        error = "line " + std::to_string(lineOf(text, result.offset)) + ": " + result.description();
        return {};
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) root = doc.document_element();
    if (!root) {
        error = "empty document";
        return {};
    }
    // The top element is <plist> wrapping one value; a bare value is accepted too.
    pugi::xml_node top = root;
    if (std::string_view(root.name()) == "plist") {
        top = root.first_child();
        while (top && top.type() != pugi::node_element) top = top.next_sibling();
        if (!top) {
            error = "<plist> holds no value";
            return {};
        }
    }
    PlistValue value;
    PlistParser parser{text, error};
    // Drops the partly filled value on error, so a caller never sees half a tree.
    if (!parser.parse(top, value, 0)) return {};
    return value;
}

const PlistValue* PlistValue::find(std::string_view key) const {
    if (type_ != Type::Dict) return nullptr;
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string. The returned pointer refers into this dict and is valid only while that entry
    // exists.
    auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

double PlistValue::toNumber(double fallback) const {
    switch (type_) {
        case Type::Integer:
        case Type::Real:
            return number_;
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::String: {
            char* end = nullptr;
            double v = std::strtod(string_.c_str(), &end);
            // Stricter than parseNumber about the end: the string "12 " gives the fallback, while
            // " 12" gives 12.
            return end != string_.c_str() && *end == '\0' ? v : fallback;
        }
        default:
            return fallback;
    }
}

bool PlistValue::toBool(bool fallback) const {
    switch (type_) {
        case Type::Bool:
            return bool_;
        case Type::Integer:
        case Type::Real:
            return number_ != 0;
        case Type::String:
            if (string_ == "true" || string_ == "1") return true;
            if (string_ == "false" || string_ == "0") return false;
            // The comparison is exact, so "TRUE" or "yes" also ends up here.
            return fallback;
        default:
            return fallback;
    }
}

// May return `fallback` itself by reference, so a temporary passed in must not be used through the
// result after the full expression ends.
const std::string& PlistValue::toString(const std::string& fallback) const {
    return type_ == Type::String || type_ == Type::Data ? string_ : fallback;
}

double PlistValue::number(std::string_view key, double fallback) const {
    const PlistValue* v = find(key);
    return v ? v->toNumber(fallback) : fallback;
}

const std::string& PlistValue::string(std::string_view key) const {
    const PlistValue* v = find(key);
    return v ? v->toString(kEmpty) : kEmpty;
}

}  // namespace engine
