// Calling static Java methods of the host through JNI.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace engine {

/// What getStaticMethodInfo finds. `classID` is a local reference the caller
/// deletes (deleteLocalRef) once the call is made.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

/// Where a JVM comes from: handed in by a host that owns it (setJavaVM), or
/// created in this process with loadJvm (one per process, never destroyed).
/// Without a JVM every lookup fails cleanly. Class names use slashes
/// ("org/example/Host"). Main thread only.
class JniHelper {
public:
    /// Uses a JVM someone else created (not owned).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    /// The calling thread's env (attaching it if needed); null without a JVM.
    static JNIEnv* getEnv();

    /// Loads libjvm.so (from $JAVA_HOME, else the default JDK) and creates a
    /// JVM with `classPath` as -Djava.class.path. True when a JVM is ready
    /// (also when one already is); false with a log line otherwise.
    static bool loadJvm(const std::string& classPath);

    /// Looks up a static method. False when there is no JVM, no such class
    /// or no such method; the Java exception of a failed lookup is cleared.
    /// Nothing is logged: a host without a method is a normal case.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    /// Java string to UTF-8 (through String.getBytes("UTF-8"), so characters
    /// outside the basic plane come out as proper 4-byte sequences). "" for null.
    static std::string jstring2string(jstring str);
    /// UTF-8 to a new local Java string (null on failure, logged). Invalid
    /// UTF-8 bytes become U+FFFD.
    static jstring newStringUTF(JNIEnv* env, const std::string& utf8);
    /// Deletes a local reference; null is ignored.
    static void deleteLocalRef(JNIEnv* env, jobject ref);

    /// Registers native methods on a Java class; false (logged) on failure.
    static bool registerNatives(const char* className, const std::vector<JNINativeMethod>& methods);

    /// True (and clears it) when a Java exception is pending on `env`.
    static bool clearException(JNIEnv* env);
};

}  // namespace engine
