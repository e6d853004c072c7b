// The bridge over a real embedded JVM: each call's Java method, signature,
// arguments and result against a recording host, the fallbacks against a host
// lacking the methods (and without any JVM), and the reward-video callback.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Classes/LumJni.h"
#include "Classes/Mendora.h"
#include "Classes/Notifications.h"
#include "RecordingHost.h"
#include "engine/base/RefPtr.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/JniHelper.h"
#include "support/HeadlessDirector.h"

using jnitest::BridgeCapture;
using jnitest::inChildProcess;
using jnitest::RecordingHost;
using Strings = std::vector<std::string>;

namespace {

// Commands without arguments and the one host method each calls.
struct Command {
    const char* label;
    // A member pointer, so one loop can run the whole table through (bridge()->*c.run)(); a
    // command that takes arguments does not fit this type and is tested case by case instead.
    void (LumJni::*run)();
    // The Java name is kept apart from the C++ one because they can differ: ClickDevAd reaches
    // devAdClick and showOnLoadAd reaches showOnLoadAds.
    const char* method;
};
// Shared by the fallback and the recording tests, so a row added here is checked against both
// kinds of host. Each row must stand for exactly one call of signature ()V, as the recording test
// compares the full list of calls and trace lines.
const std::vector<Command> kCommands = {
    {"More", &LumJni::More, "More"},
    {"showBannerAD", &LumJni::showBannerAD, "showBannerAD"},
    {"hideBannerAD", &LumJni::hideBannerAD, "hideBannerAD"},
    {"share", &LumJni::share, "share"},
    {"comment", &LumJni::comment, "comment"},
    {"ExitAD", &LumJni::ExitAD, "ExitAD"},
    {"hideOptAD", &LumJni::hideOptAD, "hideOptAD"},
    {"showParentsMail", &LumJni::showParentsMail, "showParentsMail"},
    {"ShowNativeAd", &LumJni::ShowNativeAd, "showNativeAd"},
    {"ShowNativeAdForLoading", &LumJni::ShowNativeAdForLoading, "showNativeAdForLoading"},
    {"ClickDevAd", &LumJni::ClickDevAd, "devAdClick"},
    {"showOnLoadAd", &LumJni::showOnLoadAd, "showOnLoadAds"},
};

// Boolean queries, their host method and their answer when it is missing.
struct Query {
    const char* label;
    bool (LumJni::*ask)();
    const char* method;
    // Also the answer expected when the host method throws, as the exception test shows for
    // isrequestEmail and canPlayVideo.
    bool fallback;
};
// isrequestEmail is the one query whose fallback is true. canPlayVideo is the one that also writes
// a log line, which the log checks further down count on.
const std::vector<Query> kQueries = {
    {"IsNativeWithPop", &LumJni::IsNativeWithPop, "isNativeWithPop", false},
    {"CanShowOptAD", &LumJni::CanShowOptAD, "canShowOptAD", false},
    {"canPlayVideo", &LumJni::canPlayVideo, "canPlayVideo", false},
    {"isrequestEmail", &LumJni::isrequestEmail, "isrequestEmail", true},
    {"HaveNativeAd", &LumJni::HaveNativeAd, "isNativeLoaded", false},
    {"HaveDevAd", &LumJni::HaveDevAd, "isDevAdSwitch", false},
};

LumJni* bridge() { return LumJni::getInstance(); }

// The recording host on a fresh JVM, with finishWatchView registered. It
// writes no files: the writable folder may be any.
bool startRecordingHost() {
    // Callers assert on the returned bool: a gtest ASSERT cannot be used in a function that
    // returns a value, so the failure is recorded here and the test is stopped there.
    bool loaded = LumJni::loadHost(MENDORA_TEST_HOST_RECORDING, "/nonexistent/mendora-data");
    EXPECT_TRUE(loaded) << "cannot load the recording host from " << MENDORA_TEST_HOST_RECORDING;
    return loaded;
}

// Counts "ENotify_Finish_WatchVideo" posts and whether the frame loop was
// running during each.
class WatchObserver : public engine::Ref {
public:
    static engine::RefPtr<WatchObserver> create() {
        return engine::RefPtr<WatchObserver>::adopt(new WatchObserver);
    }
    // The registered lambda holds a bare this, so the registration has to end with the object; a
    // later post would otherwise call into freed memory.
    ~WatchObserver() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

    int posts = 0;
    // Sticky: once a post has seen the loop running it stays true, so a later post with the loop
    // stopped cannot hide the earlier one.
    bool loopRanDuringPost = false;

private:
    WatchObserver() {
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            [this](engine::Ref* object) {
                ++posts;
                loopRanDuringPost =
                    loopRanDuringPost || engine::Director::getInstance()->isAnimationRunning();
                // The notification carries no object, so observers have to work from its name
                // alone.
                EXPECT_EQ(object, nullptr);
            },
            notify::kFinishWatchVideo);
    }
};

// Every operation against a host that answers none of them: each takes its
// fallback, nothing is logged but the two reward-video lines, every trace
// line says "missing", and the frame loop keeps running after playVideo.
void expectEveryFallback() {
    // The director gives playVideo a frame loop to stop and start, and the capture has to exist
    // before the first call so that the trace and log hold everything the calls below write.
    engine::test::HeadlessDirector director;
    BridgeCapture capture;
    for (const auto& q : kQueries) EXPECT_EQ((bridge()->*q.ask)(), q.fallback) << q.label;
    // Without the host's name the photo stays in the writable folder.
    const std::string photo = bridge()->getCaptureImgPath();
    // Matches a name built from date and time, such as photo-20261222-235959.png, or
    // photo-20261222-235959-1.png with a number added. The moment of the call is not known here,
    // so only the shape is compared.
    EXPECT_TRUE(std::regex_match(photo, std::regex(R"(photo-\d{8}-\d{6}(-\d+)?\.png)"))) << photo;
    for (const auto& c : kCommands) (bridge()->*c.run)();
    bridge()->shareToEmail("photo.png");
    bridge()->FlushCapturePicture("photo.png");
    // false is the value that reaches for the host; with true the bridge makes no call at all and
    // this line would test nothing.
    bridge()->showPopADBegin(false);
    bridge()->showOptAD(10, 20, 100, 50);
    // On the home scene HideNativeAd goes on to ask for the banner as well, so both of its host
    // calls are tried against a host that lacks them.
    Mendora::getInstance()->currentSceneId = SCENE_HOME;
    bridge()->HideNativeAd();
    bridge()->playVideo();
    // With a working host the loop stays stopped until finishWatchView comes. Here no video starts
    // and so no callback can follow, which would leave the loop stopped for good.
    EXPECT_TRUE(director.director()->isAnimationRunning()) << "a missing video must not freeze the game";

    Strings trace = capture.takeHostTrace();
    // Guards the loop below, which would pass on an empty trace without having checked a line.
    EXPECT_FALSE(trace.empty());
    for (const auto& line : trace) EXPECT_NE(line.find(" missing"), std::string::npos) << line;
    // The first line comes from the canPlayVideo row of kQueries and the second from playVideo, in
    // the order they ran above. Comparing the whole list also proves that the other operations
    // logged nothing.
    EXPECT_EQ(capture.takeLog(),
              (Strings{"canPlayVideo isHaved = false", "playRewardVideo isHaved = false"}));
    // Drops the scene id set above, so that later tests in the same process do not start out on
    // the home scene.
    Mendora::destroyInstance();
}

}  // namespace

TEST(LumJniWithoutJvm, EveryCallTakesItsFallback) {
    // Runs in the test process itself, which is why the tests that need a JVM start it in a child
    // process: one started here would still be present for this test.
    ASSERT_EQ(engine::JniHelper::getJavaVM(), nullptr) << "this process must never start a JVM";
    expectEveryFallback();
}

TEST(LumJniFallbacks, HostLackingTheMethodsOrTheClass) {
    struct Case {
        const char* label;
        const char* classPath;
        // Tells whether there is a host class that can be asked for its recorded calls; without
        // one only the bridge's own trace and log can be checked.
        bool hasClass;
    };
    const std::vector<Case> cases = {
        {"class with other signatures", MENDORA_TEST_HOST_LACKING, true},
        {"no host class at all", "/nonexistent/mendora-host", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A child for each case, since a process cannot drop its JVM and start another on a
        // different class path.
        inChildProcess([&] {
            ASSERT_TRUE(engine::JniHelper::loadJvm(c.classPath));
            expectEveryFallback();
            // Same-named methods of other signatures were never called.
            if (c.hasClass) {
                EXPECT_EQ(RecordingHost::takeCalls(), Strings{});
            }
            // A failed JNI class or method lookup leaves a Java exception pending, and most JNI
            // functions must not be called in that state. The bridge has to clear it after each
            // miss, or the next call from this thread would go wrong.
            EXPECT_FALSE(engine::JniHelper::getEnv()->ExceptionCheck());
        });
    }
}

TEST(LumJniRecordingHost, EachCommandCallsItsMethod) {
    inChildProcess([] {
        ASSERT_TRUE(startRecordingHost());
        engine::test::HeadlessDirector director;
        BridgeCapture capture;
        for (const auto& c : kCommands) {
            SCOPED_TRACE(c.label);
            (bridge()->*c.run)();
            // takeCalls empties the record as it returns it, so each pass sees its own call alone.
            // A command that called a second method, or the same one twice, would fail here.
            EXPECT_EQ(RecordingHost::takeCalls(), Strings{c.method});
            // For the first row this reads "More ()V found": the name, the JNI signature for no
            // arguments and no result, and the outcome of the lookup.
            EXPECT_EQ(capture.takeHostTrace(), Strings{std::string(c.method) + " ()V found"});
        }
        EXPECT_EQ(capture.takeLog(), Strings{});
    });
}

TEST(LumJniRecordingHost, CallsWithArguments) {
    struct Case {
        const char* label;
        std::function<void()> run;
        // What the Java side received. Together with the trace, which is written on the C++ side,
        // it shows whether an argument survived the crossing.
        Strings calls;
        Strings trace;
    };
    const std::vector<Case> cases = {
        {"photo to mail",
         [] { bridge()->shareToEmail("photo-20261222-235959.png"); },
         {R"(sendEmail "photo-20261222-235959.png")"},
         {R"(sendEmail (Ljava/lang/String;)V found "photo-20261222-235959.png")"}},
        {"null photo to mail",
         [] { bridge()->shareToEmail(nullptr); },
         {R"(sendEmail "")"},
         {R"(sendEmail (Ljava/lang/String;)V found "")"}},
        {"non-ASCII photo to the gallery",
         [] { bridge()->FlushCapturePicture("Zoë 日本 \xF0\x9F\x98\x80.png"); },
         {R"(flushCameraEnviroment "Zo\u{eb} \u{65e5}\u{672c} \u{1f600}.png")"},
         {"flushCameraEnviroment (Ljava/lang/String;)V found \"Zoë 日本 \xF0\x9F\x98\x80.png\""}},
        {"empty photo to the gallery",
         [] { bridge()->FlushCapturePicture(""); },
         {R"(flushCameraEnviroment "")"},
         {R"(flushCameraEnviroment (Ljava/lang/String;)V found "")"}},
        {"pause ad asked for",
         [] { bridge()->showPopADBegin(false); },
         {"showPAUSEAdBegin"},
         {"showPAUSEAdBegin ()V found"}},
        {"pause ad not asked for", [] { bridge()->showPopADBegin(true); }, {}, {}},
        {"native ad hidden at home",
         [] {
             // HideNativeAd reads the scene id when it runs, so the id is set first. At home the
             // banner comes back once the native ad is hidden, in that order.
             Mendora::getInstance()->currentSceneId = SCENE_HOME;
             bridge()->HideNativeAd();
         },
         {"hideNativeAd", "showBannerAD"},
         {"hideNativeAd ()V found", "showBannerAD ()V found"}},
        {"native ad hidden in the game",
         [] {
             Mendora::getInstance()->currentSceneId = SCENE_GAME;
             bridge()->HideNativeAd();
         },
         {"hideNativeAd", "showBannerAD"},
         {"hideNativeAd ()V found", "showBannerAD ()V found"}},
        {"native ad hidden on the role selection",
         [] {
             // The role selection gets no banner back, unlike home and the game, so hideNativeAd
             // must be the only call.
             Mendora::getInstance()->currentSceneId = SCENE_SELECT;
             bridge()->HideNativeAd();
         },
         {"hideNativeAd"},
         {"hideNativeAd ()V found"}},
    };
    inChildProcess([&] {
        ASSERT_TRUE(startRecordingHost());
        engine::test::HeadlessDirector director;
        BridgeCapture capture;
        // All cases share one JVM and one bridge; taking the calls and the trace after each run is
        // what keeps them apart.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            c.run();
            EXPECT_EQ(RecordingHost::takeCalls(), c.calls);
            EXPECT_EQ(capture.takeHostTrace(), c.trace);
        }
        Mendora::destroyInstance();
    });
}

TEST(LumJniRecordingHost, QueriesReturnTheHostsAnswer) {
    inChildProcess([] {
        ASSERT_TRUE(startRecordingHost());
        BridgeCapture capture;
        for (const auto& q : kQueries) {
            // Both answers are needed: one of them equals the query's fallback and would pass even
            // if the host's result were ignored. For isrequestEmail only false tells the two
            // apart, for the others only true.
            for (bool answer : {true, false}) {
                SCOPED_TRACE(std::string(q.label) + (answer ? " true" : " false"));
                RecordingHost::setAnswer(q.method, answer);
                EXPECT_EQ((bridge()->*q.ask)(), answer);
                EXPECT_EQ(RecordingHost::takeCalls(), Strings{q.method});
                // For example "canPlayVideo ()Z found -> true", where Z is the JNI letter for a
                // boolean result.
                EXPECT_EQ(capture.takeHostTrace(),
                          Strings{std::string(q.method) + " ()Z found -> " + (answer ? "true" : "false")});
            }
        }
        // Only the video query says whether the host has the method.
        Strings log = capture.takeLog();
        // Two equal lines, one for each answer canPlayVideo was given: isHaved stays true even
        // when the host answers false, because it reports the method and not its result.
        EXPECT_EQ(log, Strings(2, "canPlayVideo isHaved = true"));
    });
}

TEST(LumJniRecordingHost, PhotoNameFromTheHost) {
    struct Case {
        const char* label;
        // An empty optional makes the host return a Java null, as opposed to an empty string; both
        // must come out as "".
        std::optional<std::string> fromHost;
        std::string expected;
        bool refused;  // logged as unsafe
    };
    // The refused names could lead outside the writable folder: "photos/../../photo.png" goes down
    // one level and up two. The NUL case passes its length, 9 + 1 + 4 = 14, because a plain
    // literal would end at the NUL and turn into the acceptable "photo.png".
    const std::vector<Case> cases = {
        {"plain name", "photo-20261222-235959.png", "photo-20261222-235959.png", false},
        {"inside a sub-folder", "photos/a.png", "photos/a.png", false},
        {"empty", "", "", false},
        {"null", std::nullopt, "", false},
        {"absolute", "/tmp/photo.png", "", true},
        {"climbing out", "../photo.png", "", true},
        {"climbing out from a sub-folder", "photos/../../photo.png", "", true},
        {"only a parent", "..", "", true},
        {"backslash", "photos\\a.png", "", true},
        {"NUL inside", std::string("photo.png\0.txt", 14), "", true},
    };
    inChildProcess([&] {
        ASSERT_TRUE(startRecordingHost());
        BridgeCapture capture;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            RecordingHost::setPhotoName(c.fromHost);
            // A refused name gives an empty string, the same as a host that returned none, so
            // callers cannot tell the two apart from the result; the log line is the only
            // difference.
            EXPECT_EQ(bridge()->getCaptureImgPath(), c.expected);
            EXPECT_EQ(RecordingHost::takeCalls(), Strings{"getCaptureImgPath"});
            Strings log = capture.takeLog();
            if (c.refused) {
                // Asserted, not merely expected, because log[0] is read next.
                ASSERT_EQ(log.size(), 1u);
                EXPECT_NE(log[0].find("refusing photo name"), std::string::npos) << log[0];
            } else {
                EXPECT_EQ(log, Strings{});
            }
        }
        // Throws away the trace lines the cases left behind, so that the single-line comparisons
        // below start from an empty trace.
        capture.takeHostTrace();

        // Bytes of characters beyond ASCII, one beyond the basic plane, made on the Java side.
        RecordingHost::setPhotoNameWithNonAscii();
        // Standard UTF-8 is expected, with the last character in four bytes, F0 9F 98 80. JNI's
        // own modified UTF-8 would write it as two surrogates of three bytes each, so handing
        // those bytes on unchanged would fail here.
        EXPECT_EQ(bridge()->getCaptureImgPath(), "Zo\xC3\xAB-\xE6\x97\xA5\xE6\x9C\xAC-\xF0\x9F\x98\x80.png");
        EXPECT_EQ(capture.takeHostTrace(),
                  Strings{"getCaptureImgPath ()Ljava/lang/String; found -> "
                          "\"Zo\xC3\xAB-\xE6\x97\xA5\xE6\x9C\xAC-\xF0\x9F\x98\x80.png\""});

        // A line break from the host stays inside its trace line.
        RecordingHost::setPhotoName("a\nb.png");
        EXPECT_EQ(bridge()->getCaptureImgPath(), "a\nb.png");
        // The raw string holds a backslash, x, 0 and a, not a line feed: the trace escapes the
        // control character while the name returned to the game keeps it.
        EXPECT_EQ(capture.takeHostTrace(),
                  Strings{R"(getCaptureImgPath ()Ljava/lang/String; found -> "a\x0ab.png")"});
    });
}

TEST(LumJniRecordingHost, OptAdRectangleInFramePixels) {
    constexpr auto kShowAll = engine::ResolutionPolicy::SHOW_ALL;
    constexpr auto kExactFit = engine::ResolutionPolicy::EXACT_FIT;
    struct Case {
        const char* label;
        float frameW, frameH, designW, designH;
        engine::ResolutionPolicy policy;
        int x, y, w, h;
        const char* reached;
    };
    // Each value is multiplied by frame size over design size, then cut toward zero. 1280 / 640 =
    // 2 turns 10 into 20; EXACT_FIT scales x by 2 and y by 960 / 960 = 1. At 576 / 640 = 0.9, 1
    // becomes 0.9 and then 0, while -3 becomes -2.7 and then -2, not -3. 2000000000 * 2 does not
    // fit an int and is held at the limit, as converting such a float directly is undefined in
    // C++.
    const std::vector<Case> cases = {
        {"twice the design", 1280, 1920, 640, 960, kShowAll, 10, 20, 100, 50, "showOptAD 20 40 200 100"},
        {"same size", 640, 960, 640, 960, kShowAll, 10, 20, 100, 50, "showOptAD 10 20 100 50"},
        {"each axis its own scale", 1280, 960, 640, 960, kExactFit, 10, 20, 100, 50,
         "showOptAD 20 20 200 50"},
        {"0.9 pixel truncates", 576, 864, 640, 960, kShowAll, 1, 1, 1, 1, "showOptAD 0 0 0 0"},
        {"toward zero when negative", 576, 864, 640, 960, kShowAll, -1, -3, 3, 2, "showOptAD 0 -2 2 1"},
        {"beyond the int range saturates", 1280, 1920, 640, 960, kShowAll, 2000000000, -2000000000, 1, 1,
         "showOptAD 2147483647 -2147483648 2 2"},
    };
    inChildProcess([&] {
        ASSERT_TRUE(startRecordingHost());
        engine::test::HeadlessDirector director;
        BridgeCapture capture;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            // The scale depends on the frame, the design size and the policy together, so all
            // three are set afresh before each call and no case inherits the scale of the one
            // before.
            director.director()->setFrameSize(c.frameW, c.frameH);
            director.director()->setDesignResolutionSize(c.designW, c.designH, c.policy);
            bridge()->showOptAD(c.x, c.y, c.w, c.h);
            EXPECT_EQ(RecordingHost::takeCalls(), Strings{c.reached});
        }
        // The trace is not taken inside the loop, so its first line still belongs to the first
        // case, "twice the design". It shows the scaled numbers, not the 10 20 100 50 passed in.
        EXPECT_EQ(capture.takeHostTrace()[0], "showOptAD (IIII)V found 20 40 200 100");
        EXPECT_EQ(capture.takeLog(), Strings{});
    });
}

TEST(LumJniRecordingHost, HostExceptionsGiveTheFallback) {
    inChildProcess([] {
        ASSERT_TRUE(startRecordingHost());
        engine::test::HeadlessDirector director;
        BridgeCapture capture;
        JNIEnv* env = engine::JniHelper::getEnv();
        for (const char* method : {"isrequestEmail", "canPlayVideo", "getCaptureImgPath", "sendEmail",
                                   "showOptAD", "playRewardVideo"})
            RecordingHost::setThrowing(method);
        // Both answers are the opposite of the query's fallback, false against true and true
        // against false. The results expected below can therefore come only from the fallback and
        // not from the answer set here.
        RecordingHost::setAnswer("isrequestEmail", false);
        RecordingHost::setAnswer("canPlayVideo", true);

        struct Case {
            const char* method;
            std::function<void()> run;
        };
        // getCaptureImgPath gives "" when the host throws, whereas a host lacking the method gets
        // a name made up by the bridge. The two failures must not be merged into one fallback.
        const std::vector<Case> cases = {
            {"isrequestEmail", [] { EXPECT_TRUE(bridge()->isrequestEmail()); }},
            {"canPlayVideo", [] { EXPECT_FALSE(bridge()->canPlayVideo()); }},
            {"getCaptureImgPath", [] { EXPECT_EQ(bridge()->getCaptureImgPath(), ""); }},
            {"sendEmail", [] { bridge()->shareToEmail("photo.png"); }},
            {"showOptAD", [] { bridge()->showOptAD(1, 2, 3, 4); }},
            {"playRewardVideo",
             [] {
                 bridge()->playVideo();
                 EXPECT_TRUE(engine::Director::getInstance()->isAnimationRunning())
                     << "a video that fails to start must not freeze the game";
             }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.method);
            c.run();
            EXPECT_FALSE(env->ExceptionCheck());
            bool logged = false;
            // The log is searched, not compared as a whole, since canPlayVideo and playVideo also
            // write their isHaved lines. The line sought names both the method and the Java
            // exception, as in "host sendEmail threw java.lang.IllegalStateException: sendEmail
            // fails on purpose".
            for (const auto& line : capture.takeLog())
                logged = logged || line == std::string("host ") + c.method +
                                               " threw java.lang.IllegalStateException: " + c.method +
                                               " fails on purpose";
            EXPECT_TRUE(logged) << "no log line names the failing host method";
            // The next call goes through as usual.
            bridge()->More();
            Strings calls = RecordingHost::takeCalls();
            ASSERT_FALSE(calls.empty());
            // Only the last entry is compared, so whatever the failing call recorded before More
            // does not matter.
            EXPECT_EQ(calls.back(), "More");
        }
    });
}

TEST(LumJniRecordingHost, WatchedVideoPostsThenRestartsTheFrameLoop) {
    inChildProcess([] {
        ASSERT_TRUE(startRecordingHost());
        engine::test::HeadlessDirector director;
        BridgeCapture capture;
        auto observer = WatchObserver::create();

        // The host plays its video later: the loop stays stopped until it calls back.
        bridge()->playVideo();
        // playVideo returns at once with the loop stopped. Nothing in the bridge restarts it by
        // itself, so a host that accepted the call has to call back.
        EXPECT_FALSE(director.director()->isAnimationRunning());
        EXPECT_EQ(observer->posts, 0);
        EXPECT_EQ(RecordingHost::takeCalls(), Strings{"playRewardVideo"});
        uint64_t frames = director.director()->getTotalFrames();
        director.step(3);
        EXPECT_EQ(director.director()->getTotalFrames(), frames) << "frames ran while the video played";
        // No callback came for the first video, so the loop is started by hand; the second half
        // then begins from the normal running state.
        director.director()->startAnimation();

        // The host calls finishWatchView before playRewardVideo returns.
        RecordingHost::setVideoCallsBack(true);
        // The callback arrives while playVideo is still inside the host call. The loop must
        // therefore be stopped before that call: stopping it afterwards would undo the restart and
        // leave the game frozen.
        bridge()->playVideo();
        EXPECT_EQ(observer->posts, 1);
        EXPECT_FALSE(observer->loopRanDuringPost) << "observers must run before the frame loop restarts";
        EXPECT_TRUE(director.director()->isAnimationRunning());
        // The second entry shows that the native method came back to the Java side normally, after
        // the observers had run and the loop had been restarted.
        EXPECT_EQ(RecordingHost::takeCalls(), (Strings{"playRewardVideo", "finishWatchView returned"}));
        Strings log = capture.takeLog();
        // The log is taken once for both videos: one line for each playVideo and one from the
        // callback of the second.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "playRewardVideo isHaved = true");
        EXPECT_EQ(log[1], "playRewardVideo isHaved = true");
        frames = director.director()->getTotalFrames();
        director.step(3);
        EXPECT_EQ(director.director()->getTotalFrames(), frames + 3);
    });
}

TEST(LumJniNative, ExportedUnderTheJniNameOfTheHostClass) {
    // What a JVM looks for when the game is a library it loaded itself.
    void* symbol = ::dlsym(RTLD_DEFAULT, "Java_com_mendora_app_AppActivity_finishWatchView");
    ASSERT_NE(symbol, nullptr);
    engine::test::HeadlessDirector director;
    BridgeCapture capture;
    auto observer = WatchObserver::create();
    // Puts the loop in the state playVideo leaves it in, so that the restart by the callback can
    // be seen.
    director.director()->stopAnimation();
    // Called as a static native method, with a class as second argument. Both arguments are null,
    // so the function must do its work without touching either; this also lets the test run
    // without a JVM.
    reinterpret_cast<void (*)(JNIEnv*, jclass)>(symbol)(nullptr, nullptr);
    EXPECT_EQ(observer->posts, 1);
    EXPECT_FALSE(observer->loopRanDuringPost);
    EXPECT_TRUE(director.director()->isAnimationRunning());
    EXPECT_EQ(capture.takeLog(), Strings{"finishWatchView: reward video watched"});
}
