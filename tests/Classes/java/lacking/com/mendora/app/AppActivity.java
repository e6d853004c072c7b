// A host for the bridge tests that has none of the methods the game calls:
// a few carry the right name with another signature, so a lookup by name
// alone would find them. Each records a call, which must never happen.
package com.mendora.app;

import java.util.ArrayList;
import java.util.List;

public final class AppActivity {
    private AppActivity() {}

    private static final List<String> calls = new ArrayList<>();

    public static String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    public static int canPlayVideo() {
        calls.add("canPlayVideo");
        return 1;
    }

    public static void isrequestEmail(int unused) {
        calls.add("isrequestEmail");
    }

    public static void sendEmail() {
        calls.add("sendEmail");
    }

    public static String showBannerAD() {
        calls.add("showBannerAD");
        return "";
    }

    public static void showOptAD(float x, float y, float w, float h) {
        calls.add("showOptAD");
    }

    public static Object getCaptureImgPath() {
        calls.add("getCaptureImgPath");
        return "photo.png";
    }

    public void playRewardVideo() {
        calls.add("playRewardVideo");
    }
}
