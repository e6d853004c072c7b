// Reads an XML property list (sprite sheets, particle files) into a tree.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace contentcheck {

struct PlistValue {
    enum class Kind { String, Integer, Real, Boolean, Dict, Array, Other };
    Kind kind = Kind::Other;
    /// The element's text (strings and numbers); "true"/"false" for booleans.
    std::string text;
    /// Dict members in file order.
    std::vector<std::pair<std::string, PlistValue>> members;
    std::vector<PlistValue> items;

    /// The member `key` of a dict, or null.
    const PlistValue* find(const std::string& key) const;
    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
};

class PropertyList {
public:
    /// The top-level value of the plist `text`; on failure null and `error` says why.
    static std::optional<PlistValue> parse(const std::string& text, std::string& error);
};

}  // namespace contentcheck
