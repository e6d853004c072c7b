// Where the program finds the files installed with it. The package puts the
// program in <prefix>/games (cmake --install, by default, in <prefix>/bin)
// and everything else in <prefix>/share/mendora; both are found from the
// program's own place, so an install unpacked anywhere runs as it is.
#pragma once

#include <filesystem>

namespace app {

class Installation {
public:
    /// The folder the running program is in (the current folder when
    /// /proc/self/exe cannot be read).
    static std::filesystem::path programDir();
    /// <prefix>/share/mendora: the assets, the demo script and the host jar.
    static std::filesystem::path shareDir();
    /// <prefix>/share/mendora/mendora-host.jar, whether or not it is there.
    static std::filesystem::path hostJar();
};

}  // namespace app
