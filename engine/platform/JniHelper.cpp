// JNI plumbing: finding or creating the JVM, method lookup, string conversion.
#include "engine/platform/JniHelper.h"

#include <dlfcn.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Gives native code one shared route into a Java VM: setJavaVM or loadJvm fills gVm, and getEnv
// turns it into a JNIEnv for the calling thread. Method lookup, native registration and
// Java-to-UTF-8 conversion go through getEnv, while newStringUTF takes the env from its caller.
// One of the two VM sources has to succeed first, or getEnv returns null and the calls built on it
// fail. Failed JNI calls end in clearException, because a pending Java exception forbids most
// further JNI calls.
JavaVM* gVm = nullptr;  // not owned: the host's, or the one loadJvm created for the whole process
// Set when JNI_CreateJavaVM fails and not reset afterwards. A libjvm.so that cannot be loaded
// leaves it false, so loadJvm may be called again once JAVA_HOME is set.
bool gCreateFailed = false;

using CreateJavaVmFn = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVmsFn = jint (*)(JavaVM**, jsize, jsize*);

// Tries JAVA_HOME ahead of the fixed paths and returns the first handle that loads. Each failure
// adds a line to `tried`, which loadJvm logs only when no path worked.
void* openLibJvm(std::string& tried) {
    std::vector<std::string> candidates;
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
        candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
    candidates.push_back("/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so");
    candidates.push_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
    for (const auto& path : candidates) {
        // Stays loaded for the life of the process: a JVM cannot be unloaded.
        if (void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) return lib;
        // dlerror clears its message once read, so it is called a single time, right after the
        // failed dlopen.
        const char* why = dlerror();
        tried += "\n  " + path + ": " + (why ? why : "not loadable");
    }
    return nullptr;
}

// Uses String(byte[], "UTF-8") and String.getBytes("UTF-8"): JNI's own UTF
// calls speak modified UTF-8, which mangles NUL bytes and characters beyond
// the basic plane.
jstring utf8Charset(JNIEnv* env) { return env->NewStringUTF("UTF-8"); }

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { gVm = vm; }

JavaVM* JniHelper::getJavaVM() { return gVm; }

JNIEnv* JniHelper::getEnv() {
    if (!gVm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A native thread the VM does not know yet gets JNI_EDETACHED; attaching it fills env and
    // replaces rc, so the check below covers both calls.
    if (rc == JNI_EDETACHED) rc = gVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    if (rc != JNI_OK) {
        log("JniHelper: cannot get a JNI environment for this thread (error %d)", static_cast<int>(rc));
        return nullptr;
    }
    return env;
}

bool JniHelper::loadJvm(const std::string& classPath) {
    if (gVm) return true;
    if (gCreateFailed) {
        log("JniHelper: a JVM failed to start earlier in this process; no second try");
        return false;
    }
    std::string tried;
    void* lib = openLibJvm(tried);
    if (!lib) {
        log("JniHelper: cannot load libjvm.so (set JAVA_HOME); tried:%s", tried.c_str());
        return false;
    }
    auto create = reinterpret_cast<CreateJavaVmFn>(dlsym(lib, "JNI_CreateJavaVM"));
    auto created = reinterpret_cast<GetCreatedJavaVmsFn>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
    if (!create || !created) {
        log("JniHelper: libjvm.so lacks the JNI entry points");
        return false;
    }
    JavaVM* existing = nullptr;
    jsize count = 0;
    // JNI_CreateJavaVM fails when the process already has a VM, so an existing one is adopted
    // first. `classPath` has no effect in that case.
    if (created(&existing, 1, &count) == JNI_OK && count > 0) {
        gVm = existing;
        return true;
    }

    // options[0] points into this string's buffer, so it must stay alive and unchanged until
    // create() has returned.
    std::string classPathOption = "-Djava.class.path=" + classPath;
    JavaVMOption options[2] = {};
    options[0].optionString = classPathOption.data();
    // The game keeps its own signal handling (Ctrl-C, termination).
    options[1].optionString = const_cast<char*>("-Xrs");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        gCreateFailed = true;
        log("JniHelper: cannot create a JVM with class path '%s' (error %d)", classPath.c_str(),
            static_cast<int>(rc));
        return false;
    }
    gVm = vm;
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    // Reset before any check, so a failed lookup leaves null fields and not those of an earlier
    // call.
    info = JniMethodInfo{};
    if (!className || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(className);
    if (!cls) {
        clearException(env);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        clearException(env);
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

// Each step runs only if the one before gave a result, so no lookup or call is made after a
// failure. All failures meet in the single check below.
std::string JniHelper::jstring2string(jstring str) {
    JNIEnv* env = getEnv();
    if (!env || !str) return {};
    std::string out;
    jclass stringClass = env->GetObjectClass(str);
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = getBytes ? utf8Charset(env) : nullptr;
    auto bytes = charset ? static_cast<jbyteArray>(env->CallObjectMethod(str, getBytes, charset)) : nullptr;
    // clearException comes first in the condition so that it runs even when `bytes` is null;
    // otherwise the exception would stay pending for the caller's next JNI call.
    if (!clearException(env) && bytes) {
        jsize n = env->GetArrayLength(bytes);
        out.resize(static_cast<size_t>(n));
        if (n > 0) env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(out.data()));
    } else {
        log("JniHelper: cannot convert a Java string to UTF-8");
    }
    // A native thread that does not return to Java keeps its local references until they are
    // deleted, so repeated conversions would otherwise fill the reference table.
    deleteLocalRef(env, bytes);
    deleteLocalRef(env, charset);
    deleteLocalRef(env, stringClass);
    return out;
}

jstring JniHelper::newStringUTF(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    jstring result = nullptr;
    jclass stringClass = env->FindClass("java/lang/String");
    jmethodID ctor =
        stringClass ? env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V") : nullptr;
    jbyteArray bytes = ctor ? env->NewByteArray(static_cast<jsize>(utf8.size())) : nullptr;
    jstring charset = bytes ? utf8Charset(env) : nullptr;
    // A non-null charset implies that the class, constructor and byte array were all obtained, so
    // this one test covers the whole chain.
    if (charset) {
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()),
                                reinterpret_cast<const jbyte*>(utf8.data()));
        result = static_cast<jstring>(env->NewObject(stringClass, ctor, bytes, charset));
    }
    if (clearException(env) || !result) {
        log("JniHelper: cannot make a Java string of %zu bytes", utf8.size());
        result = nullptr;
    }
    deleteLocalRef(env, charset);
    deleteLocalRef(env, bytes);
    deleteLocalRef(env, stringClass);
    return result;
}

void JniHelper::deleteLocalRef(JNIEnv* env, jobject ref) {
    if (env && ref) env->DeleteLocalRef(ref);
}

bool JniHelper::registerNatives(const char* className, const std::vector<JNINativeMethod>& methods) {
    JNIEnv* env = getEnv();
    if (!env || !className) {
        log("JniHelper: cannot register natives on '%s': no JVM", className ? className : "(null)");
        return false;
    }
    jclass cls = env->FindClass(className);
    if (!cls) {
        clearException(env);
        log("JniHelper: cannot register natives: class '%s' not found", className);
        return false;
    }
    jint rc = env->RegisterNatives(cls, methods.data(), static_cast<jint>(methods.size()));
    // DeleteLocalRef is among the few JNI calls allowed while an exception is pending, so it can
    // run before the result of RegisterNatives is handled.
    env->DeleteLocalRef(cls);
    if (rc != JNI_OK) {
        clearException(env);
        log("JniHelper: cannot register %zu natives on '%s'", methods.size(), className);
        return false;
    }
    return true;
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace engine
