/*
 * Calls static methods of a Java host class on behalf of the tests and gathers what the engine
 * logs and traces meanwhile. Each RecordingHost function looks its Java method up afresh through a
 * short-lived TestMethod, which holds the class reference for the call and fails the running test
 * if the method is missing. Nothing is cached on the C++ side between calls. BridgeCapture works
 * apart from this: it installs itself as the engine's log and trace sink and buffers lines until
 * they are taken.
 */
#include "RecordingHost.h"

#include <gtest/gtest.h>

#include "Classes/LumJni.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/JniHelper.h"

using engine::JniHelper;
using engine::JniMethodInfo;

namespace jnitest {

namespace {

// Looks a test method up; the class reference goes with it.
class TestMethod {
public:
    TestMethod(const char* name, const char* signature) {
        found_ = JniHelper::getStaticMethodInfo(info_, LumJni::kHostClass, name, signature);
        // EXPECT and not ASSERT, because ASSERT returns from the function and a constructor cannot
        // do that. The test goes on, and found_ turns the later calls into no-ops.
        EXPECT_TRUE(found_) << "the test host lacks " << name << signature;
    }
    ~TestMethod() {
        if (found_) JniHelper::deleteLocalRef(info_.env, info_.classID);
    }
    TestMethod(const TestMethod&) = delete;
    TestMethod& operator=(const TestMethod&) = delete;

    template <class... Args>
    void call(Args... args) {
        if (!found_) return;
        info_.env->CallStaticVoidMethod(info_.classID, info_.methodID, args...);
        // A Java exception fails the test but is cleared first, since most JNI calls are not
        // allowed while one is pending.
        EXPECT_FALSE(JniHelper::clearException(info_.env));
    }
    jobject callObject() {
        if (!found_) return nullptr;
        jobject result = info_.env->CallStaticObjectMethod(info_.classID, info_.methodID);
        EXPECT_FALSE(JniHelper::clearException(info_.env));
        return result;
    }
    JNIEnv* env() const { return info_.env; }

private:
    JniMethodInfo info_;
    bool found_ = false;
};

void callWithName(const char* method, const char* name) {
    TestMethod m(method, "(Ljava/lang/String;)V");
    if (!m.env()) return;
    jstring arg = JniHelper::newStringUTF(m.env(), name);
    m.call(arg);
    JniHelper::deleteLocalRef(m.env(), arg);
}

}  // namespace

std::vector<std::string> RecordingHost::takeCalls() {
    TestMethod m("takeCalls", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(m.callObject());
    std::vector<std::string> calls;
    if (!array) return calls;
    JNIEnv* env = m.env();
    for (jsize i = 0, n = env->GetArrayLength(array); i < n; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        calls.push_back(JniHelper::jstring2string(item));
        // Released on each pass, so a long list does not pile up local references in the JVM's
        // table.
        JniHelper::deleteLocalRef(env, item);
    }
    JniHelper::deleteLocalRef(env, array);
    return calls;
}

void RecordingHost::setAnswer(const char* method, bool value) {
    TestMethod m("setAnswer", "(Ljava/lang/String;Z)V");
    if (!m.env()) return;
    jstring name = JniHelper::newStringUTF(m.env(), method);
    m.call(name, static_cast<jboolean>(value ? JNI_TRUE : JNI_FALSE));
    JniHelper::deleteLocalRef(m.env(), name);
}

void RecordingHost::setThrowing(const char* method) { callWithName("setThrowing", method); }

void RecordingHost::setPhotoName(const std::optional<std::string>& name) {
    TestMethod m("setPhotoName", "(Ljava/lang/String;)V");
    if (!m.env()) return;
    // nullopt travels as a Java null, which stays distinct from an empty name.
    jstring arg = name ? JniHelper::newStringUTF(m.env(), *name) : nullptr;
    m.call(arg);
    JniHelper::deleteLocalRef(m.env(), arg);
}

void RecordingHost::setPhotoNameWithNonAscii() { TestMethod("setPhotoNameWithNonAscii", "()V").call(); }

void RecordingHost::setVideoCallsBack(bool value) {
    TestMethod("setVideoCallsBack", "(Z)V").call(static_cast<jboolean>(value ? JNI_TRUE : JNI_FALSE));
}

BridgeCapture::BridgeCapture() {
    engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    engine::Trace::setSink([this](const std::string& line) {
        // "T host FIELDS": keep FIELDS.
        size_t kind = line.find(' ');
        // For "12 host canPlayVideo ()Z" the first space is at 2, "host " is matched from 3, and
        // the text kept starts at 8: "canPlayVideo ()Z". Lines of other kinds are dropped.
        if (kind != std::string::npos && line.compare(kind + 1, 5, "host ") == 0)
            trace_.push_back(line.substr(kind + 6));
    });
}

BridgeCapture::~BridgeCapture() {
    // Both sinks hold this object's address, so they are replaced before the vectors they write to
    // are destroyed.
    engine::Trace::setSink({});
    engine::setLogSink({});
}

std::vector<std::string> BridgeCapture::takeHostTrace() { return std::exchange(trace_, {}); }

std::vector<std::string> BridgeCapture::takeLog() { return std::exchange(log_, {}); }

}  // namespace jnitest
