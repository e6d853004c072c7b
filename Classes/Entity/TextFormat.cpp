#include "Classes/Entity/TextFormat.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void skipSpaces(std::string_view text, size_t& at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
}

// A decimal number as "%g" reads it: sign, digits with an optional fraction,
// optional exponent. Hexadecimal, "inf" and "nan" are not content.
std::optional<double> number(std::string_view text, size_t& at, bool integerOnly) {
    skipSpaces(text, at);
    const size_t start = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    if (!integerOnly && at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (!integerOnly && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t e = at + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && isDigit(text[e])) {
            while (e < text.size() && isDigit(text[e])) ++e;
            at = e;
        }
    }
    return std::strtod(std::string(text.substr(start, at - start)).c_str(), nullptr);
}

// `count` numbers separated by commas, between `open` and `close`, and nothing after.
std::optional<std::vector<double>> numbers(std::string_view text, size_t count) {
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
    std::vector<double> values;
    size_t at = 1;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != ',') return std::nullopt;
            ++at;
        }
        std::optional<double> v = number(text, at, false);
        // The game keeps floats: a value beyond them would become infinite.
        if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
        values.push_back(*v);
    }
    if (at != text.size() - 1) return std::nullopt;
    return values;
}

}  // namespace

std::optional<engine::Vec2> TextFormat::point(std::string_view text) {
    std::optional<std::vector<double>> v = numbers(text, 2);
    if (!v) return std::nullopt;
    return engine::Vec2(static_cast<float>((*v)[0]), static_cast<float>((*v)[1]));
}

std::optional<engine::Rect> TextFormat::rect(std::string_view text) {
    std::optional<std::vector<double>> v = numbers(text, 4);
    if (!v) return std::nullopt;
    return engine::Rect(static_cast<float>((*v)[0]), static_cast<float>((*v)[1]), static_cast<float>((*v)[2]),
                        static_cast<float>((*v)[3]));
}

std::optional<std::vector<int>> TextFormat::intList(std::string_view text) {
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return std::nullopt;
    std::string_view body = text.substr(1, text.size() - 2);
    if (body.find('}') != std::string_view::npos) return std::nullopt;
    std::vector<int> values;
    if (body.empty()) return values;
    size_t at = 0;
    while (true) {
        std::optional<double> v = number(body, at, true);
        if (!v || *v < -2147483648.0 || *v > 2147483647.0) return std::nullopt;
        values.push_back(static_cast<int>(*v));
        if (at == body.size()) return values;
        if (body[at] != ',') return std::nullopt;
        ++at;
    }
}

std::optional<std::vector<engine::Vec2>> TextFormat::pointList(std::string_view text) {
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
    std::string_view body = text.substr(1, text.size() - 2);
    if (body.find(']') != std::string_view::npos) return std::nullopt;
    std::vector<engine::Vec2> points;
    if (body.empty()) return points;
    size_t start = 0;
    while (true) {
        size_t end = body.find(';', start);
        std::optional<engine::Vec2> p =
            point(body.substr(start, end == std::string_view::npos ? end : end - start));
        if (!p) return std::nullopt;
        points.push_back(*p);
        if (end == std::string_view::npos) return points;
        start = end + 1;
    }
}
