/*
 * Turns numbers into text, tests for digits, changes letter case, strips spaces and replaces
 * substrings. The in-place forms hold the logic, and the copying forms run them on a copy of the
 * argument, so a change of behaviour belongs in the in-place form. Nothing is kept between calls.
 */
#include "Classes/LumString.h"

#include <cstdio>

namespace lum {

std::string LumString::int2String(int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters plus the terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    return buf;
}

std::string LumString::double2String(double value) {
    char buf[512];  // "%f" of the largest double is about 310 characters
    std::snprintf(buf, sizeof buf, "%f", value);
    return buf;
}

bool LumString::isDigit(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

void LumString::toUpper(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

std::string LumString::toUpper(const std::string& text) {
    std::string copy = text;
    // The copy is a non-const lvalue, so this picks the in-place overload; were it const, the
    // function would call itself without end.
    toUpper(copy);
    return copy;
}

void LumString::toLower(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

std::string LumString::toLower(const std::string& text) {
    std::string copy = text;
    toLower(copy);
    return copy;
}

// For empty or all-space text the search gives npos, and erasing npos characters from 0 clears the
// string.
void LumString::ltrim(std::string& text) { text.erase(0, text.find_first_not_of(' ')); }

std::string LumString::ltrim(const std::string& text) {
    std::string copy = text;
    ltrim(copy);
    return copy;
}

void LumString::rtrim(std::string& text) {
    size_t last = text.find_last_not_of(' ');
    // "ab  " gives last = 1, so erasing starts at 2; with no other character than spaces it starts
    // at 0.
    text.erase(last == std::string::npos ? 0 : last + 1);
}

std::string LumString::rtrim(const std::string& text) {
    std::string copy = text;
    rtrim(copy);
    return copy;
}

void LumString::trim(std::string& text) {
    rtrim(text);
    ltrim(text);
}

std::string LumString::trim(const std::string& text) {
    std::string copy = text;
    trim(copy);
    return copy;
}

void LumString::replace(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty()) return;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

std::string LumString::replace(const std::string& text, const std::string& from, const std::string& to) {
    std::string copy = text;
    replace(copy, from, to);
    return copy;
}

void LumString::replace(std::string& text, const char* from, const char* to) {
    // A null `from` leaves the text unchanged; a null `to` deletes the matches.
    replace(text, std::string(from ? from : ""), std::string(to ? to : ""));
}

std::string LumString::replace(const std::string& text, const char* from, const char* to) {
    std::string copy = text;
    replace(copy, from, to);
    return copy;
}

}  // namespace lum
