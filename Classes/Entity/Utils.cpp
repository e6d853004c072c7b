/*
 * Turns the members of JSON records into integers, strings, points, rectangles and lists. A reader
 * first fetches the member, then hands list and geometry text to the split and parse functions,
 * which cut off the outer bracket and scan the pieces. Bad input yields empty or zero values
 * instead of an error, so one faulty member does not stop a record from loading. The sprite-frame
 * look-up at the end stands apart from this path.
 */
#include "Classes/Entity/Utils.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"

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

void reportMissing(const RecordContext& where, const char* key, const char* what) {
    engine::log("%s: record %d: key \"%s\" %s", where.file.c_str(), where.index, key, what);
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    // FindMember may only be called on an object. The pointer returned leads into the document and
    // is good only as long as the document is alive and unchanged.
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// A string member that must be present; logs and gives "" otherwise.
std::string requiredString(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    const rapidjson::Value* v = member(object, key);
    if (!v) {
        reportMissing(where, key, "is missing");
        return {};
    }
    if (!v->IsString()) {
        reportMissing(where, key, "is not a string");
        return {};
    }
    // Passing the length keeps the whole string even if it contains a zero character.
    return {v->GetString(), v->GetStringLength()};
}

// An optional string member (points and rectangles): absent reads as "".
std::string optionalString(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    const rapidjson::Value* v = member(object, key);
    if (!v) return {};
    if (!v->IsString()) {
        reportMissing(where, key, "is not a string");
        return {};
    }
    return {v->GetString(), v->GetStringLength()};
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

engine::SpriteFrame* Utils::getSpriteFrame(const std::string& name) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) return frame;
    return cache->getSpriteFrameByName("chuangketie_bg_01.png");
}

bool Utils::isRecord(const rapidjson::Value& element, const RecordContext& where) {
    if (element.IsObject()) return true;
    engine::log("%s: record %d is not an object; it is skipped", where.file.c_str(), where.index);
    return false;
}

int Utils::readInt(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    const rapidjson::Value* v = member(object, key);
    if (!v) return 0;
    // Fractions, strings, booleans and numbers beyond the int range all fail this test.
    if (!v->IsInt()) {
        reportMissing(where, key, "is not an integer");
        return 0;
    }
    return v->GetInt();
}

bool Utils::readFlag(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    // Flags are stored as integers: any value but 0 is true, while a JSON `true` is no integer and
    // so is logged and read as false.
    return readInt(object, key, where) != 0;
}

std::string Utils::readString(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    return requiredString(object, key, where);
}

engine::Vec2 Utils::readPoint(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    return parsePoint(optionalString(object, key, where));
}

engine::Rect Utils::readRect(const rapidjson::Value& object, const char* key, const RecordContext& where) {
    return parseRect(optionalString(object, key, where));
}

std::vector<int> Utils::readIntList(const rapidjson::Value& object, const char* key,
                                    const RecordContext& where) {
    return SplitStringToInt(requiredString(object, key, where), ",");
}

std::vector<engine::Vec2> Utils::readPointList(const rapidjson::Value& object, const char* key,
                                               const RecordContext& where) {
    return SplitStringToVec2(requiredString(object, key, where), ";");
}
