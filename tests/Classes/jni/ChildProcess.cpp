/*
 * Runs a test body in a forked child and replays its failures in the parent. The child packs every
 * failed expectation into one string and writes it to a pipe; the parent reads to the end, reaps
 * the child, then unpacks the records in the same field order. Writer and reader must change
 * together, since the format carries no tags.
 */
#include "ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace jnitest {

namespace {

// A failure crosses the pipe as: line (4 bytes), file length (4), file,
// message length (4), message.
void putNumber(std::string& out, uint32_t n) { out.append(reinterpret_cast<const char*>(&n), sizeof n); }

// Needs at <= in.size(), or the unsigned subtraction wraps. The readers keep this by advancing
// only past bytes they have checked.
bool takeNumber(const std::string& in, size_t& at, uint32_t& n) {
    if (in.size() - at < sizeof n) return false;
    std::memcpy(&n, in.data() + at, sizeof n);
    at += sizeof n;
    return true;
}

bool takeText(const std::string& in, size_t& at, std::string& text) {
    uint32_t n = 0;
    // Comparing with the bytes left, rather than adding n to at, cannot overflow on a damaged
    // length.
    if (!takeNumber(in, at, n) || in.size() - at < n) return false;
    text = in.substr(at, n);
    at += n;
    return true;
}

// A pipe may take only part of the data, so this loops. On an error it gives up silently, and the
// parent then sees whatever part arrived.
void writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

[[noreturn]] void finishChild(int fd) {
    std::string report;
    const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = 0; i < result->total_part_count(); ++i) {
        const auto& part = result->GetTestPartResult(i);
        if (!part.failed()) continue;
        std::string file = part.file_name() ? part.file_name() : "(unknown file)";
        std::string message = part.message();
        putNumber(report, static_cast<uint32_t>(part.line_number() < 0 ? 0 : part.line_number()));
        putNumber(report, static_cast<uint32_t>(file.size()));
        report += file;
        putNumber(report, static_cast<uint32_t>(message.size()));
        report += message;
    }
    writeAll(fd, report);
    ::close(fd);
    // _exit does not flush stdio, so buffered output would be lost without this.
    std::fflush(nullptr);
    ::_exit(0);
}

}  // namespace

void inChildProcess(const std::function<void()>& body) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Output still buffered at the fork would be printed by both processes.
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        ::close(fds[0]);
        // A failed ASSERT returns from the body only, so finishChild still reports it.
        body();
        finishChild(fds[1]);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    // Reading comes before waitpid: a child with a report larger than the pipe holds would block
    // in write and never exit.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child process died (wait status " << status << ")";
    size_t at = 0;
    while (at < report.size()) {
        uint32_t line = 0;
        std::string file, message;
        if (!takeNumber(report, at, line) || !takeText(report, at, file) || !takeText(report, at, message)) {
            ADD_FAILURE() << "the child's report is cut short";
            break;
        }
        ADD_FAILURE_AT(file.c_str(), static_cast<int>(line)) << message;
    }
}

}  // namespace jnitest
