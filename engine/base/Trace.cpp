#include "engine/base/Trace.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "engine/base/Printable.h"

namespace engine {

namespace {
Trace::Sink& sink() {
    static Trace::Sink s;
    return s;
}
double gTime = 0;
int gWriteError = 0;
}  // namespace

void Trace::setSink(Sink s) { sink() = std::move(s); }

void Trace::setFile(FILE* file) {
    if (!file) {
        sink() = nullptr;
        return;
    }
    sink() = [file](const std::string& line) { writeLine(file, line); };
}

void Trace::writeLine(FILE* file, const std::string& line) {
    errno = 0;
    bool ok = std::fputs(line.c_str(), file) >= 0 && std::fputc('\n', file) != EOF && std::fflush(file) == 0;
    if (ok || gWriteError != 0) return;
    gWriteError = errno != 0 ? errno : EIO;
    // Said at once: a long run should not go on for hours believing it is traced.
    std::fprintf(stderr, "mendora: cannot write the trace: %s\n", std::strerror(gWriteError));
    clearerr(file);
}

int Trace::writeError() { return gWriteError; }

void Trace::clearWriteError() { gWriteError = 0; }

bool Trace::enabled() { return static_cast<bool>(sink()); }

void Trace::setTime(double seconds) { gTime = seconds; }
double Trace::time() { return gTime; }

void Trace::event(const char* kind, const char* format, ...) {
    if (!sink()) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The analyser takes va_copy for the end of `args`, which it is not.
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    char head[64];
    std::snprintf(head, sizeof head, "%.3f ", gTime);
    std::string line = head;
    line += kind;
    if (n > 0) {
        // Leaves one space after the kind: "1.500 log" has 9 characters, so the fields start at
        // index 10.
        size_t at = line.size() + 1;
        line.resize(at + static_cast<size_t>(n) + 1, ' ');
        std::vsnprintf(line.data() + at, static_cast<size_t>(n) + 1, format, copy);
        line.resize(at + static_cast<size_t>(n));
    }
    va_end(copy);
    // One event a line: a newline or an escape sequence inside a field (a
    // name from a file, a log line) is written escaped.
    if (!isPrintable(line)) line = printable(line);
    sink()(line);
}

}  // namespace engine
