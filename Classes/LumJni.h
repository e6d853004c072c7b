// The bridge to the Java host activity: ads, videos, sharing, mail, gallery.
// Every call looks up one static method of the host class; when it (or a
// JVM) is missing the call does nothing and returns its fallback. A host
// method that throws is logged and gives the fallback too.
#pragma once

#include <string>

#include "Classes/Singleton.h"
#include "engine/base/Ref.h"

class LumJni : public lum::Singleton<LumJni, engine::Ref> {
public:
    /// JNI name of the host class.
    static constexpr const char* kHostClass = "com/mendora/app/AppActivity";

    void More();
    void showBannerAD();
    void hideBannerAD();
    void share();
    void comment();
    void shareToEmail(const char* path);
    /// The name the next photo is saved under, relative to the writable folder;
    /// "" when the host gives none. Without a host the photo stays in that
    /// folder under a name of the desktop host's kind (photo-YYYYMMDD-HHMMSS.png).
    std::string getCaptureImgPath();
    /// Asks for the pause ad, only when `flag` is false.
    void showPopADBegin(bool flag);
    bool IsNativeWithPop();
    void ExitAD();
    void FlushCapturePicture(const char* path);
    /// Whether the host has the photo in the pictures folder (its copy
    /// landed); false without a host that says so.
    bool isPhotoInAlbum(const char* path);
    void hideOptAD();
    void showParentsMail();
    bool CanShowOptAD();
    /// The rectangle is in design units; the host gets frame pixels (origin kept,
    /// y not flipped, truncated toward zero, saturating at the int range).
    void showOptAD(int x, int y, int width, int height);
    /// Stops the frame loop and starts a reward video; finishWatchView restarts
    /// it. When the host has no video to start (method missing or throwing)
    /// the loop is restarted at once.
    void playVideo();
    bool canPlayVideo();
    /// True (also when the host lacks the method): the photo may be saved and shared.
    bool isrequestEmail();
    bool HaveNativeAd();
    void ShowNativeAd();
    void ShowNativeAdForLoading();
    /// Hides the native ad and brings the banner back, except on the role selection.
    void HideNativeAd();
    bool HaveDevAd();
    void ClickDevAd();
    void showOnLoadAd();

    /// No banner room is left on screen.
    int GetBannerHeight() const { return 0; }
    bool getPopAdShowStatus() const { return true; }

    /// Loads a JVM with the host class on `classPath` and registers
    /// finishWatchView on it; false (logged) when it can't.
    static bool loadHost(const std::string& classPath, const std::string& dataDir);
    /// What the host's finishWatchView does: posts "ENotify_Finish_WatchVideo"
    /// and restarts the frame loop.
    static void onFinishWatchView();

private:
    friend class lum::Singleton<LumJni, engine::Ref>;
    LumJni() = default;
};
