// Small string helpers shared by the game code.
#pragma once

#include <cstdint>
#include <string>

namespace lum {

/// Stateless string functions. Where two forms exist, the const one returns
/// a new string and the non-const one changes its argument in place.
class LumString {
public:
    static std::string int2String(int64_t value);
    /// Six decimals, as "%f" prints.
    static std::string double2String(double value);
    /// True when every byte is '0'..'9' (so also for "").
    static bool isDigit(const std::string& text);

    static std::string toUpper(const std::string& text);
    static void toUpper(std::string& text);
    static std::string toLower(const std::string& text);
    static void toLower(std::string& text);

    /// Trimming removes the space character (32) only.
    static std::string ltrim(const std::string& text);
    static void ltrim(std::string& text);
    static std::string rtrim(const std::string& text);
    static void rtrim(std::string& text);
    static std::string trim(const std::string& text);
    static void trim(std::string& text);

    /// Replaces every occurrence of `from`; searching resumes after each
    /// inserted replacement, so a replacement containing `from` terminates.
    static std::string replace(const std::string& text, const std::string& from, const std::string& to);
    static void replace(std::string& text, const std::string& from, const std::string& to);
    static std::string replace(const std::string& text, const char* from, const char* to);
    static void replace(std::string& text, const char* from, const char* to);
};

}  // namespace lum
