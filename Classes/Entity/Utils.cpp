#include "Classes/Entity/Utils.h"

#include <cstdio>
#include <optional>

#include "Classes/Entity/TextFormat.h"
#include "engine/base/Log.h"

namespace {

// The text between `open` and the first `close` (or the end), when the text
// starts with `open`; otherwise empty.
std::string between(const std::string& text, char open, char close) {
    // For "{1,2}" the closing brace is at 4, so three characters from position 1 are taken: "1,2".
    // Without a closing character the rest of the text is taken.
    if (text.empty() || text[0] != open) return {};
    size_t end = text.find(close, 1);
    return text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

std::vector<std::string> cut(std::string body, const std::string& separator) {
    std::vector<std::string> pieces;
    if (body.empty()) return pieces;
    // An empty separator would match at `start` again and again without advancing, so the whole
    // body is returned as one piece.
    if (separator.empty()) {
        pieces.push_back(body);
        return pieces;
    }
    // The added separator lets the loop close the last piece like the others: "1,2" becomes "1,2,"
    // and gives "1" and "2". A body that already ends in a separator therefore gives an empty last
    // piece.
    body += separator;
    size_t start = 0, at;
    while ((at = body.find(separator, start)) != std::string::npos) {
        pieces.push_back(body.substr(start, at - start));
        start = at + separator.size();
    }
    return pieces;
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    if (it != object.MemberEnd()) return &it->value;
    Utils::report(where, key, "is missing");
    return nullptr;
}

// A string member; reports and gives none otherwise.
std::optional<std::string> stringMember(const rapidjson::Value& object, const char* key,
                                        const RecordContext& where) {
    const rapidjson::Value* v = member(object, key, where);
    if (!v) return std::nullopt;
    if (!v->IsString()) {
        Utils::report(where, key, "must be a string");
        return std::nullopt;
    }
    return std::string(v->GetString(), v->GetStringLength());
}

// A string member in one of the text formats: `parse` reads it, `shape`
// names the format in the problem; `fallback` when it cannot be read.
template <class Parse, class Value>
Value formatted(const rapidjson::Value& object, const char* key, const RecordContext& where, Parse parse,
                const char* shape, Value fallback) {
    std::optional<std::string> text = stringMember(object, key, where);
    if (!text) return fallback;
    auto value = parse(*text);
    if (!value) {
        Utils::report(where, key, "\"" + *text + "\" is not " + shape);
        return fallback;
    }
    return *value;
}

}  // namespace

// The by-value parameters are the helpers' given signatures.
// NOLINTBEGIN(performance-unnecessary-value-param)
std::vector<std::string> Utils::SplitString(std::string text, std::string separator) {
    return cut(between(text, '{', '}'), separator);
}

std::vector<int> Utils::SplitStringToInt(std::string text, std::string separator) {
    std::vector<int> values;
    for (const std::string& piece : SplitString(std::move(text), std::move(separator))) {
        int v = 0;
        // Text after the number is ignored, so "12px" reads as 12. A piece with no number still
        // adds a 0, which keeps later entries at their own index.
        if (std::sscanf(piece.c_str(), "%d", &v) != 1) v = 0;
        values.push_back(v);
    }
    return values;
}

std::vector<engine::Vec2> Utils::SplitStringToVec2(std::string text, std::string separator) {
    std::vector<engine::Vec2> points;
    // "[{1,2};{3,4}]" loses its square brackets and is cut into "{1,2}" and "{3,4}". The separator
    // must not be a comma, which would also cut inside the points.
    for (const std::string& piece : cut(between(text, '[', ']'), separator))
        points.push_back(parsePoint(piece));
    return points;
}
// NOLINTEND(performance-unnecessary-value-param)

engine::Vec2 Utils::parsePoint(const std::string& text) {
    float x = 0, y = 0;
    // Scanning stops at the first mismatch and leaves the remaining values at 0: "{5}" gives (5,
    // 0).
    std::sscanf(text.c_str(), "{%g,%g}", &x, &y);
    return {x, y};
}

engine::Rect Utils::parseRect(const std::string& text) {
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(text.c_str(), "{%g,%g,%g,%g}", &x, &y, &w, &h);
    return {x, y, w, h};
}

bool Utils::isRecord(const rapidjson::Value& element, const RecordContext& where) {
    if (element.IsObject()) return true;
    report(where, "", "must be an object; the record is left out");
    return false;
}

void Utils::report(const RecordContext& where, const std::string& key, const std::string& message) {
    RecordProblem problem{where.file, "[" + std::to_string(where.index) + "]", message};
    if (!key.empty()) problem.key += "." + key;
    if (where.sink && *where.sink)
        (*where.sink)(problem);
    else
        engine::log("%s: %s: %s", problem.file.c_str(), problem.key.c_str(), problem.message.c_str());
}

void Utils::reportFile(const std::string& file, const RecordSink* sink, const std::string& message) {
    if (sink && *sink)
        (*sink)(RecordProblem{file, "", message});
    else
        engine::log("%s: %s", file.c_str(), message.c_str());
}

int Utils::readInt(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    const rapidjson::Value* v = member(object, key, where);
    if (!v) return 0;
    if (!v->IsInt()) {
        report(where, key,
               v->IsBool() ? "must be an integer (0 or 1), not true or false" : "must be an integer");
        return 0;
    }
    return v->GetInt();
}

bool Utils::readFlag(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    const rapidjson::Value* v = member(object, key, where);
    if (!v) return false;
    if (!v->IsInt()) {
        report(where, key,
               v->IsBool() ? "must be an integer (0 or 1), not true or false" : "must be an integer");
        return false;
    }
    if (v->GetInt() != 0 && v->GetInt() != 1) report(where, key, "must be 0 or 1");
    return v->GetInt() != 0;
}

std::string Utils::readString(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    return stringMember(object, key, where).value_or(std::string());
}

engine::Vec2 Utils::readPoint(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    return formatted(object, key, where, TextFormat::point, "a point \"{x,y}\"", engine::Vec2());
}

engine::Rect Utils::readRect(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    return formatted(object, key, where, TextFormat::rect, "a rectangle \"{x,y,width,height}\"",
                     engine::Rect::ZERO);
}

std::vector<int> Utils::readIntList(const rapidjson::Value& object, const char* key,
                                    const RecordContext& where) {
    return formatted(object, key, where, TextFormat::intList, "a list of integers \"{a,b,...}\"",
                     std::vector<int>());
}

std::vector<engine::Vec2> Utils::readPointList(const rapidjson::Value& object, const char* key,
                                               const RecordContext& where) {
    return formatted(object, key, where, TextFormat::pointList, "a list of points \"[{x,y};{x,y};...]\"",
                     std::vector<engine::Vec2>());
}
