// Whether a file name written in a content file stays inside the asset
// folder: content must never make the game read anything outside it.
#pragma once

#include <string_view>

namespace engine {

/// True for "" (no file) and for a relative name with no ".." component, no
/// backslash and no NUL; false for an absolute name or one that climbs out
/// ("../../etc/passwd", "Picture/../../x", "/etc/passwd").
inline bool isContentName(std::string_view name) {
    if (name.empty()) return true;
    if (name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

/// The words every reader adds to the key when it refuses such a name.
inline constexpr const char* kOutsideAssets = "must name a file inside the asset folder";

}  // namespace engine
