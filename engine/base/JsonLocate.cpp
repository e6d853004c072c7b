/*
 * Walks raw JSON text to turn a path into a byte offset, without building a document. parsePath
 * cuts the path into steps, and locate takes them in order with one cursor that only moves
 * forward. At each level it passes over the values ahead of the wanted one, then stops on the
 * match, so the next step starts inside that value. skipString and skipValue move the same cursor
 * by reference and return false when the text ends too early.
 */
#include "engine/base/JsonLocate.h"

#include <cstdlib>

namespace engine::json {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void skipSpaces(std::string_view text, size_t& at) {
    while (at < text.size() && isSpace(text[at])) ++at;
}

// Past the string that opens at `at` (a quote); false at an unclosed one.
bool skipString(std::string_view text, size_t& at) {
    for (++at; at < text.size(); ++at) {
        // The character after a backslash is passed over unread, so an escaped quote does not end
        // the string.
        if (text[at] == '\\')
            ++at;
        else if (text[at] == '"') {
            ++at;
            return true;
        }
    }
    return false;
}

// The string at `at` as its raw text between the quotes (escapes left as
// written: member names in content are plain).
std::string_view rawString(std::string_view text, size_t at) {
    size_t end = at;
    if (!skipString(text, end)) return {};
    // For "ab" opening at 0, end is 4, so the view starts at 1 and holds 4 - 0 - 2 = 2 characters.
    return text.substr(at + 1, end - at - 2);
}

// Past the value that starts at `at`, however deep, without recursion.
bool skipValue(std::string_view text, size_t& at) {
    skipSpaces(text, at);
    if (at >= text.size()) return false;
    if (text[at] == '"') return skipString(text, at);
    if (text[at] != '[' && text[at] != '{') {
        // A number or bare word runs up to a space, comma or closing bracket, which is left for
        // the caller to read.
        while (at < text.size() && !isSpace(text[at]) && text[at] != ',' && text[at] != ']' &&
               text[at] != '}')
            ++at;
        return true;
    }
    // Both kinds of bracket share one count: [1,{"a":2}] goes 1, 2, 1, 0 and ends there. Strings
    // are jumped whole, so brackets inside them do not count.
    long depth = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == '"') {
            if (!skipString(text, at)) return false;
            continue;
        }
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') --depth;
        ++at;
        if (depth == 0) return true;
    }
    return false;
}

}  // namespace

std::vector<PathStep> parsePath(std::string_view path) {
    std::vector<PathStep> steps;
    size_t at = 0;
    while (at < path.size()) {
        if (path[at] == '.') {
            ++at;
            continue;
        }
        if (path[at] == '[') {
            size_t close = path.find(']', at);
            // A malformed index empties the whole result, and locate takes an empty path as the
            // document itself.
            if (close == std::string_view::npos) return {};
            std::string digits(path.substr(at + 1, close - at - 1));
            // Digits alone are let through, so an index is never negative and cannot pass for a
            // member step, which carries -1.
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return {};
            steps.push_back({"", std::strtol(digits.c_str(), nullptr, 10)});
            at = close + 1;
            continue;
        }
        size_t end = path.find_first_of(".[", at);
        if (end == std::string_view::npos) end = path.size();
        steps.push_back({std::string(path.substr(at, end - at)), -1});
        at = end;
    }
    return steps;
}

std::optional<size_t> locate(std::string_view text, const std::vector<PathStep>& path) {
    size_t at = 0;
    skipSpaces(text, at);
    if (path.empty()) return at < text.size() ? std::optional<size_t>(at) : std::nullopt;
    for (size_t s = 0; s < path.size(); ++s) {
        const PathStep& step = path[s];
        const bool last = s + 1 == path.size();
        skipSpaces(text, at);
        if (at >= text.size()) return std::nullopt;
        if (step.index >= 0) {
            if (text[at] != '[') return std::nullopt;
            ++at;
            for (long i = 0;; ++i) {
                skipSpaces(text, at);
                // Checked before the index is compared, so an index equal to the element count
                // gives none.
                if (at >= text.size() || text[at] == ']') return std::nullopt;
                if (i == step.index) break;
                if (!skipValue(text, at)) return std::nullopt;
                skipSpaces(text, at);
                if (at < text.size() && text[at] == ',') ++at;
            }
            if (last) return at;
            continue;
        }
        if (text[at] != '{') return std::nullopt;
        ++at;
        for (;;) {
            skipSpaces(text, at);
            if (at >= text.size() || text[at] != '"') return std::nullopt;
            // Kept because the cursor moves past the name before the match is known. In {"a": [1,
            // {"b": 2}]} the path a[1].b gives 11, the quote that opens "b".
            const size_t keyAt = at;
            const std::string_view name = rawString(text, at);
            if (!skipString(text, at)) return std::nullopt;
            skipSpaces(text, at);
            if (at >= text.size() || text[at] != ':') return std::nullopt;
            ++at;
            if (name == step.key) {
                if (last) return keyAt;
                // The cursor now stands after the colon, where the next step expects its array or
                // object. The first of several equal names wins.
                break;
            }
            if (!skipValue(text, at)) return std::nullopt;
            skipSpaces(text, at);
            if (at < text.size() && text[at] == ',') ++at;
        }
    }
    return std::nullopt;
}

}  // namespace engine::json
