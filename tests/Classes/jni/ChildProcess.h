// Runs a test body in a forked child, for bodies that start a JVM.
#pragma once

#include <functional>

namespace jnitest {

/// Forks; the child runs `body` and leaves with _exit, after sending its
/// failed expectations to the parent, which adds them to the current test.
/// A child that dies or exits otherwise is a failure of the test. A process
/// holds one JVM for good (it cannot be destroyed, and its threads would trip
/// the leak checker at exit), so every test that needs one runs in a child and
/// the test process itself never starts one.
void inChildProcess(const std::function<void()>& body);

}  // namespace jnitest
