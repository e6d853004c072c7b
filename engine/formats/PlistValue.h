// A parsed XML property list: the tree of dicts, arrays, strings, numbers
// and booleans that sprite sheets and particle files are written in.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One value of a property list. Dicts keep their keys sorted; arrays keep
/// their order. `<data>` is kept as its (base64) text.
class PlistValue {
public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Array, Dict };

    PlistValue() = default;

    /// Parses a whole document. On failure returns a Null value and sets
    /// `error` to what is wrong (with the line of the XML where it can).
    static PlistValue parse(std::string_view text, std::string& error);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

    /// The member `key` of a dict, or null when this is not a dict or has no such key.
    const PlistValue* find(std::string_view key) const;
    const std::map<std::string, PlistValue, std::less<>>& dict() const { return dict_; }
    const std::vector<PlistValue>& array() const { return array_; }

    /// Numbers as they are; numeric strings converted; booleans as 0/1; else `fallback`.
    double toNumber(double fallback) const;
    /// Booleans as they are; numbers non-zero; strings "true"/"1"; else `fallback`.
    bool toBool(bool fallback) const;
    /// Strings and data as they are; else `fallback`.
    const std::string& toString(const std::string& fallback) const;

    /// The number at `key` of this dict (see toNumber), or `fallback`.
    double number(std::string_view key, double fallback) const;
    /// The string at `key` of this dict, or an empty string.
    const std::string& string(std::string_view key) const;

private:
    friend struct PlistParser;

    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<PlistValue> array_;
    std::map<std::string, PlistValue, std::less<>> dict_;
};

}  // namespace engine
