// printf-style logging to stderr, or to a sink a program or test installs.
#pragma once

#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

/// Writes one line (no trailing newline needed). Also goes to the trace as
/// `log TEXT` when tracing is on.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Replaces where lines go; an empty sink restores stderr. Returns the old one.
LogSink setLogSink(LogSink sink);

}  // namespace engine
