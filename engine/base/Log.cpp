/*
 * Turns a printf-style message into one line, strips its trailing newlines, and sends it to the
 * installed sink or stderr, then to the trace when that is on.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/Trace.h"

namespace engine {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void log(const char* format, ...) {
    char stackBuf[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up `args`, so a long message needs this copy for its second pass.
    va_copy(copy, args);
    // The analyser takes va_copy for the end of `args`, which it is not.
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = format;
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        line.assign(stackBuf, static_cast<size_t>(n));
    } else {
        // The extra byte holds vsnprintf's terminator: 600 characters need 601, then the line is
        // cut back to 600.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    while (!line.empty() && line.back() == '\n') line.pop_back();

    if (sink())
        sink()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
    if (Trace::enabled()) Trace::event("log", "%s", line.c_str());
}

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace engine
