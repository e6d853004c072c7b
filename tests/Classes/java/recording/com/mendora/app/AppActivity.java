// A host for the bridge tests: every call is recorded with its arguments, and
// the answers are set by the test. String arguments are recorded quoted, with
// every character outside printable ASCII written as a backslash, "u" and its
// code point in hex within braces, so the C++ side sees what Java decoded
// without a second conversion.
package com.mendora.app;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

public final class AppActivity {
    private AppActivity() {}

    static native void finishWatchView();

    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Boolean> answers = new HashMap<>();
    private static final Set<String> throwing = new HashSet<>();
    private static String photoName = "photo.png";
    private static boolean videoCallsBack = false;

    // --- What the test sets and reads ---

    /** The calls so far, oldest first; the record starts empty again. */
    public static String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    public static void setAnswer(String method, boolean value) {
        answers.put(method, value);
    }

    /** The method throws an IllegalStateException (after recording the call). */
    public static void setThrowing(String method) {
        throwing.add(method);
    }

    /** What getCaptureImgPath returns; null is allowed. */
    public static void setPhotoName(String name) {
        photoName = name;
    }

    public static void setPhotoNameWithNonAscii() {
        photoName = "Zo\u00eb-\u65e5\u672c-\uD83D\uDE00.png";
    }

    /** playRewardVideo calls finishWatchView before it returns. */
    public static void setVideoCallsBack(boolean value) {
        videoCallsBack = value;
    }

    // --- The host methods ---

    public static void More() { record("More"); }
    public static void showBannerAD() { record("showBannerAD"); }
    public static void hideBannerAD() { record("hideBannerAD"); }
    public static void share() { record("share"); }
    public static void comment() { record("comment"); }
    public static void sendEmail(String path) { record("sendEmail", describe(path)); }
    public static void showPAUSEAdBegin() { record("showPAUSEAdBegin"); }
    public static boolean isNativeWithPop() { return answer("isNativeWithPop"); }
    public static void ExitAD() { record("ExitAD"); }
    public static void flushCameraEnviroment(String path) { record("flushCameraEnviroment", describe(path)); }
    /** Not recorded: it is how the copy went, asked right after it. True unless the test sets it. */
    public static boolean isPhotoInAlbum(String path) {
        Boolean value = answers.get("isPhotoInAlbum");
        return value == null || value;
    }
    public static void hideOptAD() { record("hideOptAD"); }
    public static void showParentsMail() { record("showParentsMail"); }
    public static boolean canShowOptAD() { return answer("canShowOptAD"); }
    public static void showOptAD(int x, int y, int w, int h) { record("showOptAD", x + " " + y + " " + w + " " + h); }
    public static boolean canPlayVideo() { return answer("canPlayVideo"); }
    public static boolean isrequestEmail() { return answer("isrequestEmail"); }
    public static boolean isNativeLoaded() { return answer("isNativeLoaded"); }
    public static void showNativeAd() { record("showNativeAd"); }
    public static void showNativeAdForLoading() { record("showNativeAdForLoading"); }
    public static void hideNativeAd() { record("hideNativeAd"); }
    public static boolean isDevAdSwitch() { return answer("isDevAdSwitch"); }
    public static void devAdClick() { record("devAdClick"); }
    public static void showOnLoadAds() { record("showOnLoadAds"); }

    public static String getCaptureImgPath() {
        record("getCaptureImgPath");
        return photoName;
    }

    public static void playRewardVideo() {
        record("playRewardVideo");
        if (videoCallsBack) {
            finishWatchView();
            record("finishWatchView returned");
        }
    }

    // --- Helpers ---

    private static void record(String method) {
        record(method, null);
    }

    private static void record(String method, String args) {
        calls.add(args == null ? method : method + " " + args);
        if (throwing.contains(method)) throw new IllegalStateException(method + " fails on purpose");
    }

    private static boolean answer(String method) {
        Boolean value = answers.get(method);
        record(method);
        return value != null && value;
    }

    private static String describe(String text) {
        if (text == null) return "null";
        StringBuilder out = new StringBuilder("\"");
        text.codePoints().forEach(cp -> {
            if (cp >= 0x20 && cp < 0x7f) {
                out.appendCodePoint(cp);
            } else {
                out.append("\\u{").append(Integer.toHexString(cp)).append('}');
            }
        });
        return out.append('"').toString();
    }
}
