/*
 * Counts and logs each failed check, then aborts or returns false to the guard, depending on a
 * flag the build type presets.
 */
#include "engine/base/Assert.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Trace.h"

namespace engine {

namespace {
#ifdef NDEBUG
bool gFatal = false;
#else
bool gFatal = true;
#endif
int gCount = 0;
}  // namespace

bool assertFailed(const char* source, const char* function, const char* message) {
    ++gCount;
    if (Trace::enabled()) Trace::event("assert", "%s %s", source, function);
    // Passing null to %s is undefined, so a missing message prints as empty text.
    log("assert %s %s: %s", source, function, message ? message : "");
    if (gFatal) std::abort();
    return false;
}

void setAssertFatal(bool fatal) { gFatal = fatal; }
bool isAssertFatal() { return gFatal; }
int assertCount() { return gCount; }

}  // namespace engine
