/*
 * Keeps a window's size and fullscreen flag in a one-line text file and works out the size to open
 * a window at. load() and save() refuse sizes below the same minimum, so such a size is neither
 * stored nor used. When load() has nothing usable it returns a state with zero sides, which
 * fitInto() replaces with the default size.
 */
#include "app/WindowState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

namespace app {

namespace {

constexpr int kMaxSide = 16384;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 960;
constexpr double kMostOfTheHeight = 0.9;
// Longer than any state this program writes: anything bigger is not ours.
constexpr std::streamsize kMaxFileBytes = 256;

std::string pathIn(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / WindowState::kFileName).string();
}

}  // namespace

WindowState WindowState::load(const std::string& dataDir) {
    std::string path = pathIn(dataDir);
    std::ifstream in(path);
    if (!in) return {};
    // Room for one byte over the limit, so that a file that is too long shows up as such instead
    // of being cut to a valid beginning.
    std::string text(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
    in.read(text.data(), kMaxFileBytes + 1);
    text.resize(static_cast<size_t>(in.gcount()));
    WindowState state;
    int fullscreen = 0;
    // Catches anything but white space after the flag: "640x960 0 x" fills four values and is
    // refused, while a final newline leaves three.
    char extra = 0;
    // One line: "WIDTHxHEIGHT FULLSCREEN", as save() writes it.
    bool ok =
        text.size() <= static_cast<size_t>(kMaxFileBytes) &&
        std::sscanf(text.c_str(), "%dx%d %d %c", &state.width, &state.height, &fullscreen, &extra) == 3 &&
        state.width > 0 && state.width <= kMaxSide && state.height > 0 && state.height <= kMaxSide &&
        (fullscreen == 0 || fullscreen == 1);
    if (!ok) {
        engine::log("%s: not a window size and fullscreen flag; using the default window", path.c_str());
        // A fresh state, because the scan may already have filled in some of the fields.
        return {};
    }
    if (state.width < kMinWidth || state.height < kMinHeight) {
        engine::log("%s: %dx%d is below the smallest usable window (%dx%d); using the default window",
                    path.c_str(), state.width, state.height, kMinWidth, kMinHeight);
        return {};
    }
    state.fullscreen = fullscreen == 1;
    return state;
}

bool WindowState::save(const std::string& dataDir) const {
    std::string path = pathIn(dataDir);
    if (width < kMinWidth || height < kMinHeight) {
        engine::log("%s: a %dx%d window is below the smallest usable one (%dx%d); not remembered",
                    path.c_str(), width, height, kMinWidth, kMinHeight);
        return false;
    }
    std::ofstream out(path, std::ios::trunc);
    out << width << 'x' << height << ' ' << (fullscreen ? 1 : 0) << '\n';
    // Closing flushes the buffer, so a write that fails only then is still seen by the check
    // below.
    out.close();
    if (!out) {
        engine::log("%s: cannot remember the window here", path.c_str());
        return false;
    }
    return true;
}

void WindowState::fitInto(int usableWidth, int usableHeight, int& outWidth, int& outHeight) const {
    // A display side of zero or less counts as unknown, and the default side becomes the limit.
    double maxW = usableWidth > 0 ? usableWidth : kDefaultWidth;
    double maxH = usableHeight > 0 ? kMostOfTheHeight * usableHeight : kDefaultHeight;
    double w = width > 0 ? width : kDefaultWidth;
    double h = height > 0 ? height : kDefaultHeight;
    // At most 1, so a window is never enlarged. With nothing remembered and a 1366x768 area, the
    // height limit is 691.2 and the factor 0.72, which gives 460x690.
    double shrink = std::min({1.0, maxW / w, maxH / h});
    // The height follows the rounded width, so a 2:3 window stays exactly
    // 2:3 and the game lays out the same 640 x 960 design.
    outWidth = std::max(1, static_cast<int>(std::floor(w * shrink)));
    outHeight = std::max(1, static_cast<int>(std::lround(outWidth * h / w)));
}

}  // namespace app
