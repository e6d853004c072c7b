// End-to-end runs of the choosers and the screens after a treatment: after
// patient 0's visit the well-done screen leads to patient 1, treated with
// three gauzes; a locked band-aid or adornment is won by a watched video
// only; the well-done screen's replay starts the same patient afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

// From a fresh data folder to patient 0's band-aid chooser: the treatment
// screen, the tray's second page, the band-aid dragged onto the cut.
const std::string kToBandAidChooser = std::string(kToTreatment) +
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

std::string shipped(const char* name) {
    return ProgramRun::read(std::string(MENDORA_SCRIPTS_DIR) + "/" + name);
}

int count(const ProgramResult& r, const std::string& line) {
    int n = 0;
    for (const auto& l : r.trace) n += l == line;
    return n;
}

}  // namespace

#ifdef MENDORA_HOST_JAR
TEST(ChooserRunTest, OnTheDrawFormTheChoosersPickAndAWatchedVideoUnlocksAnAdornment) {
    REQUIRE_CONTENT();
    ProgramRun p;
    // Decorating patient 0 at once: the tray's next button twice.
    std::string script =
        "frames 2\nwait 2\ntap @Button_start\nwait 1.5\ntap @Image_current\nwait 5.6\n"
        "tap @Button_close\nwait 1\ntap @Button_right\nwait 1\ntap @Button_right\nwait 1.5\n"
        "tap @Button_ornament\nwait 1\n"
        "tap @Button_05\nwait 0.5\ntap @Button_video\nwait 1\n"  // a locked adornment, its video watched
        "tap @Button_05\nwait 1.5\n"
        "tap @Button_draw\nwait 0.8\n"
        "tap @Button_brushes\nwait 1\ntap @Button_2\nwait 0.5\n"
        "tap @Button_picture\nwait 1\ntap @Button_4\nwait 0.5\n"  // a locked stamp: the offer, closed
        "tap @Button_close\nwait 0.5\ntap @Button_close\nwait 1\n"
        "tap @Button_picture\nwait 1\ntap @Button_2\nwait 0.5\n";
    ProgramResult r = p.runScript(script, {"--java-host", MENDORA_HOST_JAR});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.tracedInOrder(
        {"form-open 12 AdornForm", "form-open 18 VideoForm", "notify ENotify_Finish_WatchVideo null",
         "form-close 18 VideoForm", "notify SetAdornImg null", "form-close 12 AdornForm",
         "notify setDrawFormBtnVisible null", "form-open 13 BrushForm", "notify SetBrushColor null",
         "form-close 13 BrushForm", "form-open 14 PictureForm", "form-open 18 VideoForm",
         "form-close 18 VideoForm", "notify setDrawFormBtnVisible null", "form-close 14 PictureForm",
         "form-open 14 PictureForm", "notify SetPictureImg null", "form-close 14 PictureForm"}))
        << ::testing::PrintToString(r.trace);
    EXPECT_EQ(count(r, "notify ENotify_Finish_WatchVideo null"), 1) << "the stamp's offer was closed";
}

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

TEST(ChooserRunTest, AfterPatientZerosVisitTheWellDoneScreenLeadsToPatientOneAndThreeGauzes) {
    REQUIRE_CONTENT();
    ProgramRun p;
    std::string first = shipped("play-0.mendora");
    std::string second = shipped("next-1.mendora");
    ASSERT_FALSE(first.empty() || second.empty());
    ProgramResult r = p.runScript(first + second);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> gauze = {"form-open 16 ShaBuForm", "notify SetShaBuImg null",
                                      "form-close 16 ShaBuForm"};
    std::vector<std::string> order = {"form-open 6 BandAidForm",
                                      "notify SetBandAidImg null",
                                      "form-open 15 PerfectForm",
                                      "form-open 4 DrawForm",
                                      "setting girlIsOpen true",
                                      "form-open 20 WellDoneForm",
                                      "music-play Sound/android/music-play.ogg loop=1",
                                      "status 3",
                                      "status 4",
                                      "item-use 9 2"};  // the potion: patient 1's tools
    for (int i = 0; i < 3; ++i) order.insert(order.end(), gauze.begin(), gauze.end());
    order.push_back("form-open 15 PerfectForm");
    EXPECT_TRUE(r.tracedInOrder(order)) << ::testing::PrintToString(r.trace);
    EXPECT_EQ(count(r, "form-open 18 VideoForm"), 0) << "free tiles only";
    for (const char* shot : {"next-1/04-gauze-on.png", "next-1/05-gauze-on.png", "next-1/06-perfect.png"})
        EXPECT_TRUE(std::filesystem::exists(p.path(shot))) << shot;
}

TEST(ChooserRunTest, ReplayStartsTheSamePatientAfreshBehindTheLoadingPicture) {
    REQUIRE_CONTENT();
    ProgramRun p;
    // The cut covered, then on to decorating by the tray's next button, the
    // menu's next, and the well-done screen's replay.
    std::string script = std::string(kToBandAidChooser) +
                         "tap @Button_02\n"
                         "wait 7\n"
                         "dump\n"
                         "tap @Button_right\n"
                         "wait 1\n"
                         "tap @Button_open\n"
                         "wait 1.5\n"
                         "tap @Button_next\n"
                         "wait 1.5\n"
                         "tap @Button_reset\n"
                         "wait-for 6 form-open 11 CaseForm\n"
                         "wait 1\n"
                         "dump\n";
    ProgramResult r = p.runScript(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(
        r.tracedInOrder({"item-use 3 2", "form-open 4 DrawForm", "form-open 20 WellDoneForm",
                         "form-close 4 DrawForm", "form-close 20 WellDoneForm", "form-open 19 NativeAdForm",
                         "form-open 3 GameForm", "form-open 11 CaseForm"}))
        << ::testing::PrintToString(r.trace);
    EXPECT_EQ(r.tracedWithPrefix("status ").size(), 3u) << "home, selection, game: no scene change after";
    // The covered cut is missing from the first dump and back in the second.
    std::vector<int> dumpsWithTheCut;
    int dumps = 0;
    for (const auto& line : r.trace) {
        if (line.rfind("dump GameScene ", 0) == 0) ++dumps;
        if (line.find("MonsterWidget name=monster-3-7 ") != std::string::npos)
            dumpsWithTheCut.push_back(dumps);
    }
    EXPECT_EQ(dumps, 2);
    EXPECT_EQ(dumpsWithTheCut, std::vector<int>{2});
}
