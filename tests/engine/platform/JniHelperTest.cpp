/*
 * Tests the bridge between C++ and Java with a small Java probe class as the other side. Tests
 * that need a JVM pass their body to inJvmProcess, which forks, starts the JVM in the child and
 * sends failed expectations back through a pipe to be raised again in the parent. One test instead
 * hides any JVM to see how lookups fail without it. Inside the bodies, a lookup fills a
 * JniMethodInfo with environment, class and method, the call is made through those, and the class
 * reference is deleted afterwards.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"

using engine::JniHelper;
using engine::JniMethodInfo;

namespace {

// Class names use slashes, the form JNI lookups expect.
constexpr const char* kProbe = "mendora/test/JniProbe";

// Hides any JVM from the helper for one test and puts it back afterwards.
class NoJvm {
public:
    NoJvm() : saved_(JniHelper::getJavaVM()) { JniHelper::setJavaVM(nullptr); }
    ~NoJvm() { JniHelper::setJavaVM(saved_); }

private:
    JavaVM* saved_;
};

// Takes a jclass and not an object because it is bound to a static Java method.
jint JNICALL nativeTwice(JNIEnv*, jclass, jint v) { return 2 * v; }

// Runs a test body in a child process that owns a JVM, and reports the
// child's failed expectations here. A JVM cannot be destroyed and its
// threads outlive any test, which also trips leak checkers at exit; the
// child therefore leaves with _exit and the test process itself never
// starts a JVM.
template <class Body>
void inJvmProcess(Body body) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Output still buffered at the fork would exist in both processes and be printed twice, so it
    // is flushed first.
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        if (!JniHelper::loadJvm(MENDORA_JAVA_PROBE_CLASSES))
            ADD_FAILURE() << "no JVM could be started";
        else
            body(JniHelper::getEnv());
        std::string report;
        // The fork copied the test framework's state, so failures in the child are recorded only
        // in the child's memory. They have to be collected here and sent across.
        const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        for (int i = 0; i < result->total_part_count(); ++i) {
            const auto& part = result->GetTestPartResult(i);
            if (!part.failed()) continue;
            // Fields are separated by 0x1F and entries end with 0x1E, control characters that file
            // names and messages are not expected to contain, so messages may span several lines.
            report += std::string(part.file_name() ? part.file_name() : "?") + '\x1f' +
                      std::to_string(part.line_number()) + '\x1f' + part.message() + '\x1e';
        }
        const char* p = report.data();
        size_t left = report.size();
        // A write to a pipe may take only part of the data, so the loop goes on from where the
        // last one stopped.
        while (left > 0) {
            ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        // _exit doesn't flush stdio buffers, so the child's output would be lost without this.
        std::fflush(nullptr);
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent has to close its own write end before reading, or the read loop would never see
    // the end of the data.
    std::string report;
    char buf[4096];
    // Reading comes before waitpid because a pipe holds a limited amount. A child with a long
    // report would block in write while the parent waited for it to exit.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child exits with 0 even when expectations failed, so any other status means that it
    // crashed or was ended early.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the JVM process died, status " << status;
    std::istringstream in(report);
    for (std::string entry; std::getline(in, entry, '\x1e');) {
        // For an entry with a.cpp, 12 and boom, the separators are at 5 and 8, so the line number
        // is the two characters from 6 and the message starts at 9.
        size_t a = entry.find('\x1f'), b = entry.find('\x1f', a + 1);
        ADD_FAILURE_AT(entry.substr(0, a).c_str(), std::stoi(entry.substr(a + 1, b - a - 1)))
            << entry.substr(b + 1);
    }
}

// Calls a static probe method that returns a string. The caller owns the returned local reference;
// a failed lookup gives null. A null argument selects the call without arguments, so this helper
// can't pass a Java null.
jstring callStringMethod(const char* name, const char* sig, jstring arg = nullptr) {
    JniMethodInfo mi;
    if (!JniHelper::getStaticMethodInfo(mi, kProbe, name, sig)) return nullptr;
    auto r = static_cast<jstring>(arg ? mi.env->CallStaticObjectMethod(mi.classID, mi.methodID, arg)
                                      : mi.env->CallStaticObjectMethod(mi.classID, mi.methodID));
    JniHelper::deleteLocalRef(mi.env, mi.classID);
    return r;
}

}  // namespace

TEST(JniWithoutJvm, EveryLookupFailsCleanly) {
    NoJvm hidden;
    auto oldSink = engine::setLogSink([](const std::string&) {});
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    // The fields start as non-null dummy pointers, so the checks below prove that a failed lookup
    // clears them. They are never dereferenced.
    JniMethodInfo mi{reinterpret_cast<JNIEnv*>(1), reinterpret_cast<jclass>(1),
                     reinterpret_cast<jmethodID>(1)};
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(mi, "org/example/AppActivity", "More", "()V"));
    EXPECT_EQ(mi.env, nullptr);
    EXPECT_EQ(mi.classID, nullptr);
    EXPECT_EQ(mi.methodID, nullptr);
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
    EXPECT_EQ(JniHelper::newStringUTF(nullptr, "x"), nullptr);
    EXPECT_FALSE(JniHelper::registerNatives(kProbe, {}));
    engine::setLogSink(oldSink);
}

TEST(JniWithJvm, CallsAStaticMethod) {
    inJvmProcess([](JNIEnv* env) {
        ASSERT_NE(env, nullptr);
        JniMethodInfo mi;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(mi, kProbe, "add", "(II)I"));
        EXPECT_EQ(mi.env, env);
        EXPECT_EQ(mi.env->CallStaticIntMethod(mi.classID, mi.methodID, 40, 2), 42);
        JniHelper::deleteLocalRef(mi.env, mi.classID);
        // Once a JVM runs, another call reports success without using the path.
        EXPECT_TRUE(JniHelper::loadJvm("ignored once a JVM runs"));
    });
}

TEST(JniWithJvm, FailedLookupsLeaveNoPendingException) {
    inJvmProcess([](JNIEnv* env) {
        struct Case {
            const char* cls;
            const char* method;
            const char* sig;
        };
        // The cases fail at different steps: the class is missing, the method is missing, the name
        // exists with another signature, the signature is malformed, or the class name is. In the
        // middle three the class itself is found, and classID must still end up null.
        const std::vector<Case> cases = {
            {"org/example/NoSuchActivity", "More", "()V"},
            {kProbe, "More", "()V"},
            {kProbe, "add", "(I)I"},
            {kProbe, "add", "not a signature"},
            {"bad..class..name", "x", "()V"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.cls) + "." + c.method + c.sig);
            JniMethodInfo mi;
            EXPECT_FALSE(JniHelper::getStaticMethodInfo(mi, c.cls, c.method, c.sig));
            EXPECT_EQ(mi.classID, nullptr);
            // Most JNI calls are not allowed while an exception is pending, so one left behind
            // here would break whatever the caller does next.
            EXPECT_FALSE(env->ExceptionCheck());
        }
        JniMethodInfo mi;
        EXPECT_TRUE(JniHelper::getStaticMethodInfo(mi, kProbe, "add", "(II)I"));
        JniHelper::deleteLocalRef(mi.env, mi.classID);

        ASSERT_TRUE(JniHelper::getStaticMethodInfo(mi, kProbe, "fail", "()V"));
        mi.env->CallStaticVoidMethod(mi.classID, mi.methodID);
        // The result tells whether there was an exception to clear, so the second call, with
        // nothing pending, returns false.
        EXPECT_TRUE(JniHelper::clearException(env));
        EXPECT_FALSE(JniHelper::clearException(env));
        JniHelper::deleteLocalRef(mi.env, mi.classID);
    });
}

TEST(JniWithJvm, StringsCrossAsRealUtf8) {
    inJvmProcess([](JNIEnv* env) {
        // JNI's own string functions use a modified UTF-8 that writes characters beyond the basic
        // plane as two surrogates and a zero as two bytes. The emoji and the text with a zero
        // inside would show such a mix-up. The length 10 is 3 + 1 + 6, counting the zero.
        const std::vector<std::string> texts = {
            "",
            "photo_2024.png",
            "Zoë ñ 日本",
            "\xF0\x9F\x98\x80 beyond the basic plane",
            std::string("nul\0inside", 10),
        };
        for (const auto& text : texts) {
            SCOPED_TRACE(text);
            jstring j = JniHelper::newStringUTF(env, text);
            ASSERT_NE(j, nullptr);
            jstring back = callStringMethod("echo", "(Ljava/lang/String;)Ljava/lang/String;", j);
            EXPECT_EQ(JniHelper::jstring2string(back), text);
            // Local references would otherwise pile up, since this code isn't called from Java and
            // no return frees them.
            JniHelper::deleteLocalRef(env, back);
            JniHelper::deleteLocalRef(env, j);
        }

        // Java must see one code point for the emoji, not two broken halves.
        jstring emoji = JniHelper::newStringUTF(env, "\xF0\x9F\x98\x80");
        JniMethodInfo mi;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(mi, kProbe, "codePoints", "(Ljava/lang/String;)[I"));
        auto points = static_cast<jintArray>(mi.env->CallStaticObjectMethod(mi.classID, mi.methodID, emoji));
        ASSERT_EQ(env->GetArrayLength(points), 1);
        jint cp = 0;
        env->GetIntArrayRegion(points, 0, 1, &cp);
        EXPECT_EQ(cp, 0x1F600);
        JniHelper::deleteLocalRef(env, points);
        JniHelper::deleteLocalRef(env, emoji);
        JniHelper::deleteLocalRef(env, mi.classID);

        jstring made = callStringMethod("smile", "()Ljava/lang/String;");
        // The nine bytes are three for "ok ", four for the emoji, the zero and the exclamation
        // mark. The string is made on the Java side, so this checks reading without newStringUTF.
        EXPECT_EQ(JniHelper::jstring2string(made), std::string("ok \xF0\x9F\x98\x80\0!", 9));
        JniHelper::deleteLocalRef(env, made);
        // A Java null reads as an empty string.
        EXPECT_EQ(JniHelper::jstring2string(callStringMethod("nothing", "()Ljava/lang/String;")), "");

        // Bytes that are not UTF-8 become replacement characters, not a crash.
        jstring bad = JniHelper::newStringUTF(env,
                                              "a\xFF"
                                              "b");
        // EF BF BD is U+FFFD in UTF-8; the letters on both sides of the bad byte are kept.
        EXPECT_EQ(JniHelper::jstring2string(bad),
                  "a\xEF\xBF\xBD"
                  "b");
        JniHelper::deleteLocalRef(env, bad);
    });
}

TEST(JniWithJvm, RegisteredNativesAreCalledFromJava) {
    inJvmProcess([](JNIEnv* env) {
        // The casts are needed because the fields of JNINativeMethod are plain char pointers.
        std::vector<JNINativeMethod> methods = {
            {const_cast<char*>("twice"), const_cast<char*>("(I)I"), reinterpret_cast<void*>(&nativeTwice)}};
        ASSERT_TRUE(JniHelper::registerNatives(kProbe, methods));
        JniMethodInfo mi;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(mi, kProbe, "callTwice", "(I)I"));
        // nativeTwice gives 40 for 20, and the probe's callTwice is expected to return one more,
        // so the result can't be the native value passed straight back.
        EXPECT_EQ(mi.env->CallStaticIntMethod(mi.classID, mi.methodID, 20), 41);
        JniHelper::deleteLocalRef(mi.env, mi.classID);

        // The registrations below fail on purpose, so their log lines are swallowed.
        auto oldSink = engine::setLogSink([](const std::string&) {});
        std::vector<JNINativeMethod> wrong = {
            {const_cast<char*>("missing"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeTwice)}};
        EXPECT_FALSE(JniHelper::registerNatives(kProbe, wrong));
        // JNI raises an exception when a class has no such native method, and the helper has to
        // clear it as well as return false.
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_FALSE(JniHelper::registerNatives("no/such/Class", methods));
        engine::setLogSink(oldSink);
    });
}
