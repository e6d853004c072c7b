// The assertion log: programmer misuse is reported with its source and
// function. Debug builds stop unless told otherwise; release builds log and
// carry on so the caller can return a safe value.
#pragma once

#include <cmath>

namespace engine {

/// Logs "assert SOURCE FUNCTION: MESSAGE" (and traces `assert SOURCE FUNCTION`).
/// Stops the program when assertions are fatal. Always returns false, so
/// `if (!cond && !assertFailed(...))` reads naturally in guards.
bool assertFailed(const char* source, const char* function, const char* message);

/// Fatal by default in debug builds; tests that exercise misuse turn it off.
void setAssertFatal(bool fatal);
bool isAssertFatal();

/// Number of assertions reported so far (for tests).
int assertCount();

}  // namespace engine

/// Checks `cond`; on failure reports it and evaluates to false.
// The comma makes the false visible to the static analyser, which cannot
// see into assertFailed: the guarded code after a failed check is unreachable.
#define ENGINE_CHECK(cond, msg) ((cond) ? true : (::engine::assertFailed(__FILE__, __func__, (msg)), false))
#define ENGINE_ASSERT(cond, msg) ((void)ENGINE_CHECK(cond, msg))

/// `value` when it is a finite number; otherwise reports it and evaluates to
/// `safe`. For floats callers and content hand in (sizes, radii, durations,
/// scales): an infinity or NaN would spread through every later sum.
#define ENGINE_FINITE_OR(value, safe) \
    (std::isfinite(value)             \
         ? (value)                    \
         : (::engine::assertFailed(__FILE__, __func__, #value " must be a finite number"), (safe)))
