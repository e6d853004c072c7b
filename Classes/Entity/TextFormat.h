// The compact text formats inside configuration records, read strictly:
// the game and the content check read them with this code, so a text is
// either read as it says or refused, never read as something else.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

class TextFormat {
public:
    /// "{x,y}"; spaces may precede a number.
    static std::optional<engine::Vec2> point(std::string_view text);
    /// "{x,y,width,height}".
    static std::optional<engine::Rect> rect(std::string_view text);
    /// "{}" or "{a,b,...}" of decimal integers.
    static std::optional<std::vector<int>> intList(std::string_view text);
    /// "[]" or "[{x,y};{x,y};...]".
    static std::optional<std::vector<engine::Vec2>> pointList(std::string_view text);
};
