// The compact text formats inside the configuration records, read strictly:
// a text the game would read differently from what it says is rejected.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace contentcheck {

struct Point {
    double x = 0;
    double y = 0;
};

struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class TextFormat {
public:
    /// The game reads at most this many characters between the braces or brackets of a list;
    /// the parsers below do not cut, so that a caller can tell the two faults apart.
    static constexpr size_t kMaxListBody = 127;

    /// "{x,y}"; spaces may precede a number.
    static std::optional<Point> point(std::string_view text);
    /// "{x,y,width,height}".
    static std::optional<Box> rect(std::string_view text);
    /// "{}" or "{a,b,...}" of decimal integers.
    static std::optional<std::vector<int>> intList(std::string_view text);
    /// "[]" or "[{x,y};{x,y};...]".
    static std::optional<std::vector<Point>> pointList(std::string_view text);
};

}  // namespace contentcheck
