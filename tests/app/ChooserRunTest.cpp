// End-to-end runs of the band-aid chooser on patient 0: a locked band-aid
// is won by a watched video only, through the desktop host or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

bool builtContent() {
    return std::filesystem::exists(std::string(MENDORA_BUILT_ASSETS) + "/UI/UI_Home.json");
}

#define REQUIRE_CONTENT() \
    if (!builtContent()) GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS

// From a fresh data folder to patient 0's band-aid chooser: the treatment
// screen, the tray's second page, the band-aid dragged onto the cut.
const char* const kToBandAidChooser =
    "frames 2\n"
    "wait 2\n"
    "tap @Button_start\n"
    "wait 1.5\n"
    "tap @Image_current\n"
    "wait 5.6\n"
    "tap @Button_close\n"
    "wait 1\n"
    "tap @Button_right\n"
    "wait 1\n"
    "drag #3 @monster-3-7 0.6\n"
    "wait 1\n";

// The band-aid tool dragged onto the cut again after the chooser was closed.
const char* const kChooserAgain =
    "wait 1.5\n"
    "drag #3 @monster-3-7 0.6\n"
    "wait 1\n";

const char* const kTapLockedTile =
    "tap @Button_06\n"
    "wait 0.5\n";

int count(const ProgramResult& r, const std::string& line) {
    int n = 0;
    for (const auto& l : r.trace) n += l == line;
    return n;
}

}  // namespace

#ifdef MENDORA_HOST_JAR
TEST(ChooserRunTest, WithTheDesktopHostTheVideoUnlocksTheBandAidForTheRestOfTheRun) {
    REQUIRE_CONTENT();
    ProgramRun p;
    std::string script = std::string(kToBandAidChooser) + kTapLockedTile +
                         "tap @Button_video\n"
                         "wait 1\n"
                         "tap @Button_close\n"  // the chooser: nothing picked yet
                         + kChooserAgain + "tap @Button_06\nwait 1\n";
    ProgramResult r = p.runScript(script, {"--java-host", MENDORA_HOST_JAR});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.tracedInOrder(
        {"form-open 6 BandAidForm", "form-open 18 VideoForm", "host canPlayVideo ()Z found -> true",
         "host playRewardVideo ()V found", "notify ENotify_Finish_WatchVideo null", "form-close 18 VideoForm",
         "notify ItemMoveUP null", "form-close 6 BandAidForm", "form-open 6 BandAidForm",
         "notify SetBandAidImg null", "form-close 6 BandAidForm"}))
        << ::testing::PrintToString(r.trace);
    EXPECT_EQ(count(r, "form-open 18 VideoForm"), 1) << "the second chooser offers no video for it";
}
#endif

TEST(ChooserRunTest, WithoutAHostTheOfferSaysNoVideoAndTheBandAidStaysLocked) {
    REQUIRE_CONTENT();
    ProgramRun p;
    std::string script = std::string(kToBandAidChooser) + kTapLockedTile +
                         "tap @Button_video\n"
                         "wait 0.5\n"
                         "tap @Button_yes\n"  // the message that no video is ready
                         "wait 1\n" +
                         kTapLockedTile;
    ProgramResult r = p.runScript(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.tracedInOrder({"form-open 18 VideoForm", "host canPlayVideo ()Z missing -> false",
                                 "form-open 9 Dialog_Yes", "form-close 18 VideoForm",
                                 "form-close 9 Dialog_Yes", "form-open 18 VideoForm"}))
        << ::testing::PrintToString(r.trace);
    EXPECT_TRUE(r.tracedWithPrefix("host playRewardVideo").empty());
    EXPECT_EQ(count(r, "notify SetBandAidImg null"), 0);
}

TEST(ChooserRunTest, AReportOfAVideoNobodyStartedUnlocksNothing) {
    REQUIRE_CONTENT();
    ProgramRun p;
    // Reports with the chooser open, then with the offer open; the offer is
    // then closed and the tile tried again.
    std::string script = std::string(kToBandAidChooser) + "video-finished\nframes 2\n" + kTapLockedTile +
                         "video-finished\n"
                         "frames 2\n"
                         "tap @Button_close\n"  // the offer's, in front
                         "wait 0.5\n" +
                         kTapLockedTile;
    ProgramResult r = p.runScript(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(count(r, "notify ENotify_Finish_WatchVideo null"), 2);
    EXPECT_TRUE(r.tracedInOrder({"form-open 18 VideoForm", "notify ENotify_Finish_WatchVideo null",
                                 "form-close 18 VideoForm", "form-open 18 VideoForm"}))
        << ::testing::PrintToString(r.trace);
    EXPECT_EQ(count(r, "notify SetBandAidImg null"), 0);
    EXPECT_EQ(count(r, "form-close 6 BandAidForm"), 1) << "only when the program ends";
}
