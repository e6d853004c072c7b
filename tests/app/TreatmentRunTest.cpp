// End-to-end runs into the treatment screen: the shipped patient-0 script,
// the loading picture's hand-over, the tray's pages and the way home.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/render/Image.h"

namespace {

// The time of the first trace line that is exactly `event`, or -1.
double timeOfExactly(const ProgramResult& r, const std::string& event) {
    for (const auto& line : r.timedTrace) {
        size_t space = line.find(' ');
        if (space != std::string::npos && line.substr(space + 1) == event)
            return std::stod(line.substr(0, space));
    }
    return -1;
}

// Dump lines (indentation kept) of the n-th dump (0-based).
std::vector<std::string> dumpNumber(const ProgramResult& r, int n) {
    std::vector<std::string> lines;
    int seen = -1;
    for (const auto& line : r.trace) {
        if (line.rfind("dump ", 0) != 0) continue;
        if (line.rfind("dump   ", 0) != 0) ++seen;  // a root line starts a new dump
        if (seen == n) lines.push_back(line);
    }
    return lines;
}

// The x position of the dumped tray picture with `tag`, or NAN when absent.
double trayX(const std::vector<std::string>& dump, int tag) {
    std::regex picture("ImageView name= tag=" + std::to_string(tag) + " pos=(-?[0-9.]+),");
    std::smatch m;
    for (const auto& line : dump)
        if (std::regex_search(line, m, picture)) return std::stod(m[1]);
    return std::nan("");
}

bool dumpShows(const std::vector<std::string>& dump, const std::string& part) {
    for (const auto& line : dump)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST(TreatmentRunTest, PatientZeroScriptReachesTheTreatmentBehindTheLoadingPicture) {
    REQUIRE_CONTENT();
    ProgramRun p;
    // The script goes on through the whole treatment (tested with the hand
    // tools); its start, up to the closed case card, is what is checked here.
    std::string script = ProgramRun::read(std::string(MENDORA_SCRIPTS_DIR) + "/play-0.mendora");
    size_t start = script.find("03-treatment.png");
    ASSERT_NE(start, std::string::npos) << "play-0.mendora no longer shoots the treatment screen";
    script.resize(script.find('\n', start) + 1);
    ProgramResult r = p.runScript(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.tracedInOrder({"status 4", "form-open 19 NativeAdForm", "form-open 3 GameForm",
                                 "form-open 11 CaseForm", "notify NOT_POPAD_SHOW null",
                                 "form-close 19 NativeAdForm", "form-close 11 CaseForm"}))
        << ::testing::PrintToString(r.trace);
    double scene = timeOfExactly(r, "status 4");
    double handOver = timeOfExactly(r, "form-open 3 GameForm");
    ASSERT_GE(scene, 0);
    EXPECT_NEAR(handOver - scene, 4.0, 0.05);
    EXPECT_EQ(r.tracedWithPrefix("form-open 3 ").size(), 1u) << "one hand-over only";
    EXPECT_EQ(r.tracedWithPrefix("notify NOT_POPAD_SHOW").size(), 1u);
    // No host with a native ad: it is never asked to show one.
    EXPECT_TRUE(r.tracedWithPrefix("host showNativeAdForLoading").empty());

    for (const char* shot : {"play-0/01-loading.png", "play-0/02-case.png", "play-0/03-treatment.png"}) {
        engine::Image image;
        image.initWithImageFile(p.path(shot));
        EXPECT_EQ(image.getWidth(), 640) << shot;
    }
}

TEST(TreatmentRunTest, TreatmentScreenShowsPatientMonstersAndATrayThatPages) {
    REQUIRE_CONTENT();
    ProgramRun p;
    ProgramResult r = p.runScript(std::string(kToTreatment) +
                                  "dump\n"
                                  "tap @Button_right\n"
                                  "wait 0.25\n"
                                  "dump\n"
                                  "wait 0.5\n"
                                  "dump\n"
                                  "tap @Button_right\n"
                                  "wait 0.5\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> first = dumpNumber(r, 0);
    EXPECT_TRUE(dumpShows(first, "PlayerControl"));
    // Role 0's main-view monsters in the shipped content, one node each.
    for (const char* monster : {"monster-5-1", "monster-5-2", "monster-6-3", "monster-6-4", "monster-6-5",
                                "monster-4-6", "monster-3-7", "monster-0-8", "monster-1-9"})
        EXPECT_TRUE(dumpShows(first, std::string("MonsterWidget name=") + monster + " ")) << monster;
    // Role 0's tray "ItemID" {5,6,4,3,0,1}, three to a page.
    const std::map<int, double> home = {{5, 120}, {6, 320}, {4, 520}, {3, 760}, {0, 960}, {1, 1160}};
    for (const auto& [tag, x] : home) EXPECT_DOUBLE_EQ(trayX(first, tag), x) << "tool " << tag;
    EXPECT_TRUE(dumpShows(first,
                          "Button name=Button_left tag=-1 pos=62.00,246.00 scale=1.000,1.000 rot=0.00 "
                          "opacity=255 visible=0"));

    // Half-way through the 0.5 s slide, and at its end: one window width.
    std::vector<std::string> sliding = dumpNumber(r, 1);
    std::vector<std::string> paged = dumpNumber(r, 2);
    double midway = trayX(sliding, 5);
    EXPECT_LT(midway, 120);
    EXPECT_GT(midway, 120 - 640);
    for (const auto& [tag, x] : home) EXPECT_DOUBLE_EQ(trayX(paged, tag), x - 640) << "tool " << tag;
    EXPECT_TRUE(dumpShows(paged,
                          "Button name=Button_left tag=-1 pos=62.00,246.00 scale=1.000,1.000 rot=0.00 "
                          "opacity=255 visible=1"));

    // Six tools make two pages: the next button on the last one leaves for decoration.
    EXPECT_TRUE(r.tracedInOrder({"form-open 4 DrawForm", "form-close 3 GameForm"}))
        << ::testing::PrintToString(r.trace);
}

TEST(TreatmentRunTest, OnAWiderWindowTheTrayPagesStillLineUp) {
    REQUIRE_CONTENT();
    ProgramRun p;
    // 768 x 1024 gives a 720-wide window: tool places spread by 1.125.
    ProgramResult r = p.runScript(std::string(kToTreatment) +
                                      "dump\n"
                                      "tap @Button_right\n"
                                      "wait 0.7\n"
                                      "dump\n",
                                  {"--window", "768x1024"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> first = dumpNumber(r, 0);
    std::vector<std::string> second = dumpNumber(r, 1);
    const std::map<int, double> firstPage = {{5, 135}, {6, 360}, {4, 585}};
    const std::map<int, double> secondPage = {{3, 135}, {0, 360}, {1, 585}};
    for (const auto& [tag, x] : firstPage) EXPECT_NEAR(trayX(first, tag), x, 0.01) << "tool " << tag;
    for (const auto& [tag, x] : secondPage) EXPECT_NEAR(trayX(second, tag), x, 0.01) << "tool " << tag;
}

TEST(TreatmentRunTest, BackKeyAsksAndYesGoesHomeWithNoLoopingSoundLeft) {
    REQUIRE_CONTENT();
    ProgramRun p;
    ProgramResult r = p.runScript(std::string(kToTreatment) +
                                  "down #5\n"  // the shower loops its sound while it is held
                                  "wait 0.3\n"
                                  "up #5\n"
                                  "down #5\n"
                                  "wait 0.3\n"
                                  "key back\n"
                                  "wait 0.5\n"
                                  "tap @Button_yes\n"
                                  "wait 1\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.tracedInOrder({"form-close 11 CaseForm", "form-open 9 Dialog_YesNo", "status 2",
                                 "form-open 1 HomeForm", "form-close 3 GameForm"}))
        << ::testing::PrintToString(r.trace);
    // Every looping effect that started was stopped by the end.
    std::regex looping(R"(effect-play \S+ handle=(\d+) loop=1)");
    std::smatch m;
    int loops = 0;
    for (const auto& line : r.trace) {
        if (!std::regex_match(line, m, looping)) continue;
        ++loops;
        EXPECT_TRUE(r.traced("effect-stop " + m[1].str())) << line;
    }
    EXPECT_GT(loops, 0) << "the run should have started a looping sound";
}

}  // namespace
