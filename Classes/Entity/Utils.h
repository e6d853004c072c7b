// Decoders for the compact text formats inside configuration records, and
// the sprite-frame look-up with its fallback picture.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Classes/Entity/RecordProblem.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {
class SpriteFrame;
}

/// Where a record came from, so a bad value can be reported by file and index.
struct RecordContext {
    std::string file;
    int index = -1;
    /// Where its problems go; null: they are logged. Not owned.
    const RecordSink* sink = nullptr;
};

class Utils {
public:
    /// "{a,b,c}" cut at `separator`; "{}" or text not starting with "{" gives [].
    /// Reads up to the first "}" however long the text is.
    static std::vector<std::string> SplitString(std::string text, std::string separator);
    /// SplitString, each piece read as a decimal integer (0 when it isn't one).
    static std::vector<int> SplitStringToInt(std::string text, std::string separator);
    /// "[{x,y};{x,y}]" cut at `separator`; a piece that does not parse is (0, 0).
    static std::vector<engine::Vec2> SplitStringToVec2(std::string text, std::string separator);
    /// "{x,y}": a missing value stays 0.
    static engine::Vec2 parsePoint(const std::string& text);
    /// "{x,y,w,h}": unparsable text gives the zero rectangle; missing values stay 0.
    static engine::Rect parseRect(const std::string& text);

    /// The frame of that name, or the fallback "chuangketie_bg_01.png" (not owned).
    static engine::SpriteFrame* getSpriteFrame(const std::string& name);

    /// True for a JSON object; anything else is reported as no record.
    static bool isRecord(const rapidjson::Value& element, const RecordContext& where);
    /// Reports a problem of the record's `key` ("" for the record itself) to
    /// the context's sink, or logs it as "FILE: [INDEX].KEY: message".
    static void report(const RecordContext& where, const std::string& key, const std::string& message);
    /// Reports a problem of the whole file.
    static void reportFile(const std::string& file, const RecordSink* sink, const std::string& message);

    // Member readers used by the record constructors. A missing key, a value
    // of the wrong type or a text that is not in its format (TextFormat) is
    // reported with the record's file, index and key and read as empty, 0 or
    // (0, 0); a record is never dropped for it.
    static int readInt(const rapidjson::Value& object, const char* key, const RecordContext& where);
    static bool readFlag(const rapidjson::Value& object, const char* key, const RecordContext& where);
    static std::string readString(const rapidjson::Value& object, const char* key,
                                  const RecordContext& where);
    static engine::Vec2 readPoint(const rapidjson::Value& object, const char* key,
                                  const RecordContext& where);
    static engine::Rect readRect(const rapidjson::Value& object, const char* key, const RecordContext& where);
    static std::vector<int> readIntList(const rapidjson::Value& object, const char* key,
                                        const RecordContext& where);
    static std::vector<engine::Vec2> readPointList(const rapidjson::Value& object, const char* key,
                                                   const RecordContext& where);
};
