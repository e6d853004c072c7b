// The test's side of the recording host class (tests/Classes/java/recording):
// what it was called with, and the answers it gives.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace jnitest {

/// Calls of a static method on the host class, through the engine's JNI
/// helper; each fails the current test when the method is not there.
class RecordingHost {
public:
    /// The calls recorded since the last take, oldest first: "method" or
    /// "method ARGS", string arguments quoted with non-ASCII as \u{HEX}.
    static std::vector<std::string> takeCalls();
    static void setAnswer(const char* method, bool value);
    static void setThrowing(const char* method);
    /// What getCaptureImgPath returns next; nullopt makes it return null.
    static void setPhotoName(const std::optional<std::string>& name);
    /// A name with non-ASCII characters (one beyond the basic plane) made in Java.
    static void setPhotoNameWithNonAscii();
    static void setVideoCallsBack(bool value);
};

/// Records the engine's log lines and the trace's "host" lines (without the
/// time) while it lives.
class BridgeCapture {
public:
    BridgeCapture();
    ~BridgeCapture();
    BridgeCapture(const BridgeCapture&) = delete;
    BridgeCapture& operator=(const BridgeCapture&) = delete;

    /// The host lines traced since the last take.
    std::vector<std::string> takeHostTrace();
    /// The log lines written since the last take.
    std::vector<std::string> takeLog();

private:
    std::vector<std::string> trace_;
    std::vector<std::string> log_;
};

}  // namespace jnitest
