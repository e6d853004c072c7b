// The mendora program; see Program.h.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Program.h"
#include "engine/platform/JniHelper.h"

int main(int argc, char** argv) {
    int code = app::Program::run(std::vector<std::string>(argv + 1, argv + argc));
    // A JVM cannot be unloaded and its threads keep running: a normal exit
    // would run this program's static destructors under them.
    if (engine::JniHelper::getJavaVM()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

// Mesa's software rasterizer keeps a few compiled-shader records until the
// process ends, and so does the session bus library SDL opens for a window;
// they are the system libraries', so the leak checker of sanitizer builds
// looks past them.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks this name up.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\nleak:swrast_dri\nleak:libdbus-1\n";
}
