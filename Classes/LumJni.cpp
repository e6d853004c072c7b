/*
 * Carries the game's calls to the host and the host's callback back into the game. The LumJni
 * methods that reach the host build a short-lived HostMethod, which looks up the static method,
 * calls it through JNI or, in the browser, through the page, and writes a line when tracing is on.
 * Calls with a result take a fallback or give an empty string, so the game goes on without a host.
 * Control comes back through finishWatchView, which undoes the frame loop stop made by playVideo.
 * loadHost starts a JVM and ties that callback to the host class.
 */
#include "Classes/LumJni.h"

#include <jni.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>

#include "Classes/Mendora.h"
#include "Classes/Notifications.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/WebHost.h"

using engine::JniHelper;
using engine::JniMethodInfo;

namespace {

#ifdef __EMSCRIPTEN__
// A constant, not a macro, so both sides of an ordinary if on it are compiled on each platform and
// must stay valid there.
constexpr bool kWeb = true;
#else
constexpr bool kWeb = false;
#endif

// A host method that throws is a fault of the host: the exception is logged
// with the method's name and cleared, so that it cannot poison the next JNI
// call, and the operation returns its fallback.
bool hostThrew(JNIEnv* env, const char* name) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // The exception must be cleared before the lookups below, since JNI allows hardly any calls
    // while one is pending. The reference taken above keeps the object reachable for its text.
    env->ExceptionClear();
    std::string what = "an exception";
    if (jclass objectClass = env->FindClass("java/lang/Object")) {
        jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
        auto text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
        // toString may throw too, or return null; the log then says "an exception".
        if (!JniHelper::clearException(env) && text) what = JniHelper::jstring2string(text);
        JniHelper::deleteLocalRef(env, text);
        JniHelper::deleteLocalRef(env, objectClass);
    }
    // Clears what a failed FindClass or GetMethodID above may have left pending.
    JniHelper::clearException(env);
    JniHelper::deleteLocalRef(env, thrown);
    engine::log("host %s threw %s", name, what.c_str());
    return true;
}

// A trace line is one line: control characters from the host or a path
// are written as \xNN.
std::string traceText(const std::string& text) {
    std::string out;
    // The unsigned type matters: with a signed char, bytes from 0x80 up would be negative, pass
    // the test below 0x20 and be escaped, breaking UTF-8 text. A newline becomes \x0a.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Design units to frame pixels, truncated toward zero; the product is a float
// like the scale. A product beyond the int range saturates and one that is
// not a number gives 0, instead of an undefined conversion.
int toPixels(float scale, int value) {
    float pixels = scale * static_cast<float>(value);
    if (std::isnan(pixels)) return 0;
    // 2147483648 is 2^31, which a float holds exactly, while the largest int is one less and has
    // no float of its own. Hence >= here but < below, where -2^31 is still a valid int. With scale
    // 1.5, 7 gives 10.5 and so 10, and -7 gives -10.
    if (pixels >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (pixels < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(pixels);
}

// Without a host the photo stays in the writable folder, named as the desktop
// host names it: the local time to the second, "-2", "-3"... when a file (or
// a link) of that name is already there.
std::string dataFolderPhotoName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "photo-%Y%m%d-%H%M%S", &local);
    const std::filesystem::path folder = engine::FileUtils::getInstance()->getWritablePath();
    auto taken = [&folder](const std::string& candidate) {
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is gone still counts as
        // taken. With the error code nothing is thrown; a name whose status can't be read counts
        // as free.
        return std::filesystem::exists(std::filesystem::symlink_status(folder / candidate, ec));
    };
    std::string name = std::string(stamp) + ".png";
    // The plain name is tried first, so a third photo within one second gets "-3".
    for (int n = 2; taken(name); ++n) name = std::string(stamp) + "-" + std::to_string(n) + ".png";
    return name;
}

// One looked-up host method; the class reference is dropped when it goes.
// The call functions say whether the host method ran to its end. In the
// browser the page is the host (engine::WebHost), with the same methods.
class HostMethod {
public:
    HostMethod(const char* name, const char* signature) : name_(name), signature_(signature) {
#ifdef __EMSCRIPTEN__
        found_ = engine::WebHost::has(name);
#else
        found_ = JniHelper::getStaticMethodInfo(info_, LumJni::kHostClass, name, signature);
#endif
    }
    ~HostMethod() {
        // In the browser found_ can be true although no class reference was ever looked up, hence
        // the test of env.
        if (found_ && info_.env) JniHelper::deleteLocalRef(info_.env, info_.classID);
    }
    HostMethod(const HostMethod&) = delete;
    HostMethod& operator=(const HostMethod&) = delete;

    bool found() const { return found_; }

    bool callVoid() {
        // Calls without a result are traced before they run, so the line is written even when the
        // host does not return; those with a result are traced afterwards to include it.
        trace("", "");
        if (!found_) return false;
        if (kWeb) return engine::WebHost::call(name_, {});
        info_.env->CallStaticVoidMethod(info_.classID, info_.methodID);
        return !hostThrew(info_.env, name_);
    }
    bool callBool(bool fallback) {
        bool result = fallback;
        std::string answer;
        if (found_ && kWeb) {
            // The page answers in text: only exactly "true" is true, and any other answer is
            // false. The fallback applies only when the call itself fails.
            result = engine::WebHost::call(name_, {}, &answer) ? answer == "true" : fallback;
        } else if (found_) {
            result = info_.env->CallStaticBooleanMethod(info_.classID, info_.methodID) != JNI_FALSE;
            // After a throw the value returned by JNI means nothing, so it is replaced before
            // anyone sees it.
            if (hostThrew(info_.env, name_)) result = fallback;
        }
        trace("", result ? "true" : "false");
        return result;
    }
    bool callWithString(const char* text) {
        std::string value = text ? text : "";
        trace("\"" + value + "\"", "");
        if (!found_) return false;
        if (kWeb) return engine::WebHost::call(name_, {value});
        jstring arg = JniHelper::newStringUTF(info_.env, value);
        info_.env->CallStaticVoidMethod(info_.classID, info_.methodID, arg);
        // Deleting a local reference is among the few JNI calls allowed with an exception pending,
        // so it may come before the check.
        JniHelper::deleteLocalRef(info_.env, arg);
        return !hostThrew(info_.env, name_);
    }
    bool callBoolWithString(const char* text, bool fallback) {
        std::string value = text ? text : "";
        bool result = fallback;
        if (found_) {
            jstring arg = JniHelper::newStringUTF(info_.env, value);
            result = info_.env->CallStaticBooleanMethod(info_.classID, info_.methodID, arg) != JNI_FALSE;
            JniHelper::deleteLocalRef(info_.env, arg);
            if (hostThrew(info_.env, name_)) result = fallback;
        }
        trace("\"" + value + "\"", result ? "true" : "false");
        return result;
    }
    bool callWithInts(int a, int b, int c, int d) {
        // Four ints of at most 11 characters, three spaces and the terminator make 48 bytes, so 64
        // is enough.
        char args[64];
        std::snprintf(args, sizeof args, "%d %d %d %d", a, b, c, d);
        trace(args, "");
        if (!found_) return false;
        if (kWeb)
            return engine::WebHost::call(
                name_, {std::to_string(a), std::to_string(b), std::to_string(c), std::to_string(d)});
        info_.env->CallStaticVoidMethod(info_.classID, info_.methodID, static_cast<jint>(a),
                                        static_cast<jint>(b), static_cast<jint>(c), static_cast<jint>(d));
        return !hostThrew(info_.env, name_);
    }
    std::string callString() {
        std::string result;
        if (found_ && kWeb) {
            // A failed page call gives the same empty string as a host method that is missing,
            // throws or returns null.
            if (!engine::WebHost::call(name_, {}, &result)) result.clear();
        } else if (found_) {
            auto value =
                static_cast<jstring>(info_.env->CallStaticObjectMethod(info_.classID, info_.methodID));
            if (!hostThrew(info_.env, name_) && value) result = JniHelper::jstring2string(value);
            JniHelper::deleteLocalRef(info_.env, value);
        }
        trace("", "\"" + result + "\"");
        return result;
    }

private:
    void trace(const std::string& args, const std::string& result) const {
        if (!engine::Trace::enabled()) return;
        // A line reads, for example, "canPlayVideo ()Z missing -> false". String results arrive
        // already quoted, so an empty one still shows as "".
        std::string fields = std::string(name_) + " " + signature_ + (found_ ? " found" : " missing");
        if (!args.empty()) fields += " " + args;
        if (!result.empty()) fields += " -> " + result;
        // The text goes through "%s" because a percent sign in a path or host answer must not be
        // read as a format.
        engine::Trace::event("host", "%s", traceText(fields).c_str());
    }

    // Both are bare pointers and must outlive the object; the callers here pass string literals.
    const char* name_;
    const char* signature_;
    JniMethodInfo info_;
    bool found_ = false;
};

// The temporary lives to the end of the full expression, so its class reference is dropped only
// after the call.
void callVoid(const char* name) { HostMethod(name, "()V").callVoid(); }
bool callBool(const char* name, bool fallback) { return HostMethod(name, "()Z").callBool(fallback); }

}  // namespace

// Named by the JNI scheme for a static native method of the host class, so a JVM that loaded this
// library can find it by name; loadHost registers it explicitly.
extern "C" JNIEXPORT void JNICALL Java_com_mendora_app_AppActivity_finishWatchView(JNIEnv*, jclass) {
    LumJni::onFinishWatchView();
}

void LumJni::onFinishWatchView() {
    engine::NotificationCenter::getInstance()->postNotification(notify::kFinishWatchVideo);
    engine::Director::getInstance()->startAnimation();
    engine::log("finishWatchView: reward video watched");
}

void LumJni::More() { callVoid("More"); }
void LumJni::showBannerAD() { callVoid("showBannerAD"); }
void LumJni::hideBannerAD() { callVoid("hideBannerAD"); }
void LumJni::share() { callVoid("share"); }
void LumJni::comment() { callVoid("comment"); }
void LumJni::shareToEmail(const char* path) {
    HostMethod("sendEmail", "(Ljava/lang/String;)V").callWithString(path);
}

std::string LumJni::getCaptureImgPath() {
    HostMethod method("getCaptureImgPath", "()Ljava/lang/String;");
    std::string name = method.callString();
    // The same object tells two empty answers apart: a missing method leads to a local name, while
    // a host that was asked and gave nothing leaves the name empty.
    if (!method.found()) return dataFolderPhotoName();
    // The photo is written at the writable folder followed by this name: a
    // name that could leave that folder is refused.
    if (!name.empty() && !engine::FileUtils::isSafeRelativeName(name)) {
        engine::log("getCaptureImgPath: refusing photo name \"%s\" (absolute or leaves the writable folder)",
                    name.c_str());
        return "";
    }
    return name;
}

void LumJni::showPopADBegin(bool flag) {
    if (!flag) callVoid("showPAUSEAdBegin");
}

bool LumJni::IsNativeWithPop() { return callBool("isNativeWithPop", false); }
void LumJni::ExitAD() { callVoid("ExitAD"); }

void LumJni::FlushCapturePicture(const char* path) {
    HostMethod("flushCameraEnviroment", "(Ljava/lang/String;)V").callWithString(path);
}

bool LumJni::isPhotoInAlbum(const char* path) {
    return HostMethod("isPhotoInAlbum", "(Ljava/lang/String;)Z").callBoolWithString(path, false);
}

void LumJni::hideOptAD() { callVoid("hideOptAD"); }
void LumJni::showParentsMail() { callVoid("showParentsMail"); }
bool LumJni::CanShowOptAD() { return callBool("canShowOptAD", false); }

void LumJni::showOptAD(int x, int y, int width, int height) {
    auto* director = engine::Director::getInstance();
    const engine::Size& frame = director->getFrameSize();
    const engine::Size& window = director->getWinSize();
    // The axes scale separately: with a 1920x1080 frame and a 960x640 window sx is 2 and sy
    // 1.6875, so x 100 becomes 200 and y 100 becomes 168 (from 168.75).
    float sx = frame.width / window.width;
    float sy = frame.height / window.height;
    HostMethod("showOptAD", "(IIII)V")
        .callWithInts(toPixels(sx, x), toPixels(sy, y), toPixels(sx, width), toPixels(sy, height));
}

void LumJni::playVideo() {
    auto* director = engine::Director::getInstance();
    // The loop stops before the host is called: should finishWatchView arrive before the call
    // returns, a later stop would undo its restart and freeze the game.
    director->stopAnimation();
    HostMethod method("playRewardVideo", "()V");
    engine::log("playRewardVideo isHaved = %s", method.found() ? "true" : "false");
    // Without the host's video (missing, or failed to start) nobody would
    // ever call finishWatchView, and the game would stay frozen: keep it running.
    if (!method.callVoid()) director->startAnimation();
}

bool LumJni::canPlayVideo() {
    HostMethod method("canPlayVideo", "()Z");
    engine::log("canPlayVideo isHaved = %s", method.found() ? "true" : "false");
    return method.callBool(false);
}

bool LumJni::isrequestEmail() { return callBool("isrequestEmail", true); }
bool LumJni::HaveNativeAd() { return callBool("isNativeLoaded", false); }
void LumJni::ShowNativeAd() { callVoid("showNativeAd"); }
void LumJni::ShowNativeAdForLoading() { callVoid("showNativeAdForLoading"); }

void LumJni::HideNativeAd() {
    callVoid("hideNativeAd");
    if (Mendora::getInstance()->currentSceneId != SCENE_SELECT) callVoid("showBannerAD");
}

bool LumJni::HaveDevAd() { return callBool("isDevAdSwitch", false); }
void LumJni::ClickDevAd() { callVoid("devAdClick"); }
void LumJni::showOnLoadAd() { callVoid("showOnLoadAds"); }

bool LumJni::loadHost(const std::string& classPath, const std::string& dataDir) {
    if (!JniHelper::loadJvm(classPath)) return false;
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return false;
    // The host reads the writable folder from a system property.
    if (jclass system = env->FindClass("java/lang/System")) {
        jmethodID setProperty = env->GetStaticMethodID(
            system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
        if (setProperty) {
            jstring key = JniHelper::newStringUTF(env, "mendora.data");
            jstring value = JniHelper::newStringUTF(env, dataDir);
            // setProperty returns the previous value as one more local reference, released with
            // the two arguments. It runs before registerNatives, so the folder is set by the time
            // the host class is looked up there.
            jobject old = env->CallStaticObjectMethod(system, setProperty, key, value);
            JniHelper::deleteLocalRef(env, old);
            JniHelper::deleteLocalRef(env, key);
            JniHelper::deleteLocalRef(env, value);
        }
        // A failure to set the property is cleared and does not stop the loading.
        JniHelper::clearException(env);
        JniHelper::deleteLocalRef(env, system);
    }
    // JNINativeMethod declares its strings as plain char pointers in some JNI headers, hence the
    // casts from literals.
    JNINativeMethod native{const_cast<char*>("finishWatchView"), const_cast<char*>("()V"),
                           reinterpret_cast<void*>(&Java_com_mendora_app_AppActivity_finishWatchView)};
    if (!JniHelper::registerNatives(kHostClass, {native})) {
        engine::log("%s: host class not found on the class path %s", kHostClass, classPath.c_str());
        return false;
    }
    return true;
}
