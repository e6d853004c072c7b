/*
 * Checks the text of trace lines and of failed assertions by swapping in sinks that collect lines.
 * Sinks, trace time and the fatal flag are shared by the whole process, so each test puts back or
 * clears the sinks and flag it changed before it compares anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"

using namespace engine;

TEST(Trace, LinesCarryTimeKindAndFieldsAndLogsAreMirrored) {
    std::vector<std::string> lines;
    Trace::setSink([&](const std::string& l) { lines.push_back(l); });
    // Keeps the log quiet; the log line is still expected in the trace.
    auto oldLog = setLogSink([](const std::string&) {});
    Trace::setTime(1.23456);
    Trace::event("scene", "%s", "HomeScene");
    log("hello %d", 7);
    // Long enough to show a field cut short by a fixed buffer.
    std::string longField(3000, 'x');
    Trace::event("log", "%s", longField.c_str());
    Trace::setSink(nullptr);
    setLogSink(oldLog);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1.235 scene HomeScene");
    EXPECT_EQ(lines[1], "1.235 log hello 7");
    EXPECT_EQ(lines[2].size(), std::string("1.235 log ").size() + 3000);
}

// One event a line: a field holding a line break or an escape sequence is
// written with those bytes escaped.
TEST(Trace, ControlBytesInAFieldAreEscaped) {
    std::vector<std::string> lines;
    Trace::setSink([&](const std::string& l) { lines.push_back(l); });
    Trace::setTime(0);
    Trace::event("log", "%s", "two\nlines \x1b[31mred\x7f and Zo\xC3\xAB");
    Trace::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // Line feed, escape and delete become \x and two digits, while the two UTF-8 bytes of the last
    // letter pass unchanged.
    EXPECT_EQ(lines[0], "0.000 log two\\x0alines \\x1b[31mred\\x7f and Zo\xC3\xAB");
}

TEST(Assert, NonFatalAssertLogsSourceAndFunctionAndReturnsFalse) {
    std::vector<std::string> logged;
    auto oldLog = setLogSink([&](const std::string& l) { logged.push_back(l); });
    bool wasFatal = isAssertFatal();
    // Must be off before the call, or the failed assertion would not return to the test.
    setAssertFatal(false);
    bool ok = assertFailed("Classes/Entity/Item", "getItemID", "index out of range");
    setAssertFatal(wasFatal);
    setLogSink(oldLog);
    EXPECT_FALSE(ok);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "assert Classes/Entity/Item getItemID: index out of range");
}
