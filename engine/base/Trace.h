// The trace: one line per observable event, `T KIND FIELDS...`, where T is
// the virtual time in seconds with three decimals. Off unless a sink is set.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace engine {

class Trace {
public:
    using Sink = std::function<void(const std::string& line)>;

    /// Installs where lines go (a file, a test's vector); empty turns tracing off.
    static void setSink(Sink sink);
    /// Convenience: write lines to an open FILE (flushed per line); null turns off.
    static void setFile(FILE* file);
    /// Writes one line to `file` and flushes it, as setFile's sink does; the
    /// first line that cannot be written is said on stderr and remembered.
    static void writeLine(FILE* file, const std::string& line);
    /// The errno of the first trace line that could not be written; 0 when all were.
    static int writeError();
    static void clearWriteError();
    static bool enabled();

    /// The clock printed at the head of each line; the Director sets it every frame.
    static void setTime(double seconds);
    static double time();

    /// Emits "T kind fields"; fields formatted printf-style (may be empty "").
    static void event(const char* kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
};

}  // namespace engine
