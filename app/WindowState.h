// The window as the player left it: its size and whether it was fullscreen,
// kept in the data folder for the next start.
#pragma once

#include <string>

namespace app {

struct WindowState {
    /// The file's name inside the data folder.
    static constexpr const char* kFileName = "window.txt";
    /// The smallest window the game is usable in (a quarter of its design
    /// size a side): a smaller remembered size is neither used nor written.
    static constexpr int kMinWidth = 160;
    static constexpr int kMinHeight = 240;

    int width = 0;  ///< 0: nothing remembered
    int height = 0;
    bool fullscreen = false;

    /// What `dataDir` remembers; a missing file gives the empty state, a
    /// broken one or one below the smallest usable size the empty state and
    /// one log line naming the file.
    static WindowState load(const std::string& dataDir);
    /// Writes the state; false (logged) when the file cannot be written or
    /// the size is below the smallest usable one (nothing is written then).
    bool save(const std::string& dataDir) const;

    /// The default window in pixels for a usable display area of
    /// `usableWidth` × `usableHeight`: a 2:3 window at most 90 % of the usable
    /// height, never larger than 640 × 960. A remembered size is kept but
    /// shrunk, keeping its shape, to fit the same area.
    void fitInto(int usableWidth, int usableHeight, int& width, int& height) const;
};

}  // namespace app
