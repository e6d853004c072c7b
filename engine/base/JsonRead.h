// Small typed readers for RapidJSON values, shared by the engine's file
// readers. Each returns false (leaving `out` alone) when the value has the
// wrong type or range, so the caller can name the key in its message.
#pragma once

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/base/Vec2.h"

namespace engine::json {

using Json = rapidjson::Value;

/// "LINE:COLUMN" of byte `offset` of `text`, both counted from 1 as editors
/// show them; a column counts characters, not the bytes of UTF-8 sequences.
inline std::string textPosition(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

/// Deepest nesting of arrays and objects a document may have. The shipped
/// files stay far below it; the cap keeps any later walk over a document
/// (recursive or not) bounded, whatever the file holds.
constexpr int kMaxNesting = 512;

/// The offset of the first bracket that opens level kMaxNesting + 1, or -1.
/// Brackets inside strings do not count; a syntax error is left to the parser.
inline long nestingTooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return static_cast<long>(i);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return -1;
}

/// A text that is not valid JSON: where ("LINE:COLUMN") and why.
struct SyntaxError {
    std::string position;
    std::string reason;
};

/// Parses a whole text; the parse is iterative, so a deeply nested document
/// cannot exhaust the stack, and nesting deeper than kMaxNesting is refused.
/// On failure `error` says where and why.
inline bool parseText(rapidjson::Document& doc, std::string_view text, SyntaxError& error) {
    if (long deep = nestingTooDeepAt(text); deep >= 0) {
        doc.SetNull();
        error = {textPosition(text, static_cast<size_t>(deep)),
                 "arrays and objects nest deeper than " + std::to_string(kMaxNesting) + " levels"};
        return false;
    }
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (!doc.HasParseError()) return true;
    error = {textPosition(text, doc.GetErrorOffset()), rapidjson::GetParseError_En(doc.GetParseError())};
    return false;
}

/// parseText that logs "FILE:LINE:COLUMN: not valid JSON (KIND): why" on a
/// syntax error; KIND says what the file is for ("layout").
inline bool parseDocument(rapidjson::Document& doc, std::string_view text, const char* kind,
                          const std::string& fileName) {
    SyntaxError error;
    if (parseText(doc, text, error)) return true;
    log("%s:%s: not valid JSON (%s): %s", fileName.c_str(), error.position.c_str(), kind,
        error.reason.c_str());
    return false;
}

/// The base of a file reader's parser: the file's name and the first
/// problem found, kept as "WHERE WHAT".
class DocumentParser {
public:
    explicit DocumentParser(const std::string& fileName) : fileName_(fileName) {}
    const std::string& error() const { return error_; }

protected:
    bool fail(const std::string& where, const std::string& what) {
        error_ = where + " " + what;
        return false;
    }

    const std::string& fileName() const { return fileName_; }

private:
    const std::string& fileName_;  // not owned; outlives the parser
    std::string error_;
};

/// Parses a whole file's text and reads it with `Parser(fileName)`, a
/// DocumentParser with `bool parseDocument(const Json&, Def&)`. Any problem is
/// logged as "KIND FILE: problem" and leaves `out` alone.
template <class Parser, class Def>
bool readDocument(std::string_view text, const char* kind, const std::string& fileName, Def& out) {
    rapidjson::Document doc;
    if (!parseDocument(doc, text, kind, fileName)) return false;
    Parser parser(fileName);
    Def def;
    if (!parser.parseDocument(doc, def)) {
        log("%s %s: %s", kind, fileName.c_str(), parser.error().c_str());
        return false;
    }
    out = std::move(def);
    return true;
}

/// The member `key` of an object, or null.
inline const Json* member(const Json& v, const char* key) {
    if (!v.IsObject()) return nullptr;
    auto it = v.FindMember(key);
    return it == v.MemberEnd() ? nullptr : &it->value;
}

/// A number that is finite as a float (1e39 is a finite double but not a float).
inline bool readNumber(const Json& x, float& out) {
    if (!x.IsNumber()) return false;
    double d = x.GetDouble();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

/// [x, y].
inline bool readPair(const Json& x, Vec2& out) {
    if (!x.IsArray() || x.Size() != 2) return false;
    Vec2 v;
    if (!readNumber(x[0], v.x) || !readNumber(x[1], v.y)) return false;
    out = v;
    return true;
}

/// A number s (meaning [s, s]) or [sx, sy].
inline bool readScale(const Json& x, Vec2& out) {
    float s = 0;
    if (x.IsNumber()) {
        if (!readNumber(x, s)) return false;
        out = Vec2(s, s);
        return true;
    }
    return readPair(x, out);
}

/// An integer 0..255.
inline bool readByte(const Json& x, int& out) {
    if (!x.IsInt() || x.GetInt() < 0 || x.GetInt() > 255) return false;
    out = x.GetInt();
    return true;
}

/// [r, g, b] (n = 3, alpha 255) or [r, g, b, a] (n = 4), each 0..255.
inline bool readColor(const Json& x, rapidjson::SizeType n, Color4B& out) {
    if (!x.IsArray() || x.Size() != n) return false;
    int c[4] = {255, 255, 255, 255};
    for (rapidjson::SizeType i = 0; i < n; ++i)
        if (!readByte(x[i], c[i])) return false;
    out = Color4B(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]),
                  static_cast<uint8_t>(c[3]));
    return true;
}

inline bool readBool(const Json& x, bool& out) {
    if (!x.IsBool()) return false;
    out = x.GetBool();
    return true;
}

inline bool readString(const Json& x, std::string& out) {
    if (!x.IsString()) return false;
    out.assign(x.GetString(), x.GetStringLength());
    return true;
}

}  // namespace engine::json
