// The mendora program; see Program.h.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/Program.h"
#include "engine/platform/JniHelper.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // glibc raises the size from which a block gets a mapping of its own to
    // the largest block freed so far; after the first picture goes, sheets,
    // decode buffers and the software rasterizer's textures all come from
    // the heap, and what they leave there stays with the process (~27 MB
    // over a play-through). A fixed size keeps them in their own mappings,
    // returned to the system as they go.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
