// The grown-ups' gate played end to end by the program: whatever leaves the
// game reaches the host only once a grown-up answered the sum.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

struct Way {
    const char* action;    // the gate's word for it in the trace
    const char* to;        // the script up to the screen with the button
    const char* button;    // the button that leaves the game
    const char* hostCall;  // the host's call, once the gate is passed
};

const std::string kHome = "frames 2\nwait 2\n";
const std::string kMenu = std::string(kToTreatment) + "tap @Button_open\nwait 1.2\n";
const std::string kPhoto = kMenu + "tap @Button_camera\nwait-for 2 form-open 5 PhotoForm\nwait 1\n";

const Way kWays[] = {
    {"share", kHome.c_str(), "@Button_share", "host share ()V"},
    {"rate", kHome.c_str(), "@Button_rate", "host comment ()V"},
    {"mail", kHome.c_str(), "@Button_ForParent", "host showParentsMail ()V"},
    {"more", kMenu.c_str(), "@Button_more", "host More ()V"},
    // Without a host no photo is named, so the mail stops at its first call.
    {"mail-photo", kPhoto.c_str(), "@Button_facebook", "host getCaptureImgPath ()Ljava/lang/String;"},
};

struct Ending {
    const char* what;
    const char* script;  // after the gate opened
    const char* traced;  // "passed" or "closed"
    int hostCalls;
};

const Ending kEndings[] = {
    {"the right answer", "answer-gate\n", "passed", 1},
    {"a wrong answer", "answer-gate-wrong\n", "closed", 0},
    {"the back key", "key back\n", "closed", 0},
    {"the close button", "tap @Button_close\n", "closed", 0},
};

TEST(GateRunTest, NothingLeavesTheGameUntilAGrownUpAnswersTheSum) {
    REQUIRE_CONTENT();
    for (const Way& way : kWays) {
        for (const Ending& end : kEndings) {
            SCOPED_TRACE(std::string(way.action) + ", " + end.what);
            ProgramRun run;
            std::string script = std::string(way.to) + "tap " + way.button + "\nwait-for 2 gate open " +
                                 way.action + "\nwait 0.8\n" + "# no call while the gate is up\nwait 1\n" +
                                 end.script + "wait 2.5\n";
            ProgramResult r = run.runScript(script, {"--seed", "3"});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            std::vector<std::string> opened =
                r.tracedWithPrefix(std::string("gate open ") + way.action + " ");
            ASSERT_EQ(opened.size(), 1u);
            int answer = std::stoi(opened[0].substr(opened[0].rfind(' ') + 1));
            EXPECT_GE(answer, 10) << "no key shows the answer";
            EXPECT_LE(answer, 18);
            EXPECT_TRUE(r.traced(std::string("gate ") + end.traced + " " + way.action));
            EXPECT_EQ(r.tracedWithPrefix(way.hostCall).size(), static_cast<size_t>(end.hostCalls));
            EXPECT_TRUE(r.tracedWithPrefix("host ExitAD").empty()) << "the back key stayed with the gate";
            EXPECT_TRUE(r.tracedWithPrefix("form-open 9 ").empty()) << "no go-home question either";
            if (end.hostCalls > 0) {
                EXPECT_GE(timeOf(r, way.hostCall), timeOf(r, "gate passed"));
            }
        }
    }
}

TEST(GateRunTest, AnAnswerIsTypedIntoTheGateOpenNowAndNoneWithoutOne) {
    REQUIRE_CONTENT();
    ProgramRun run;
    // Two gates in a row: an answer is read from the gate that is open now;
    // typing once it has closed fails the script.
    ProgramResult r = run.runScript(kHome +
                                        "tap @Button_share\nwait 1\nkey back\nwait 0.5\n"
                                        "tap @Button_rate\nwait 1\nanswer-gate\nwait 1\n"
                                        "answer-gate\n",
                                    {"--seed", "11"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("test.mendora:11: answer-gate: no grown-ups' gate is open"), std::string::npos)
        << r.err;
    EXPECT_TRUE(r.tracedInOrder({"gate closed share", "gate passed rate", "host comment ()V missing"}));
    EXPECT_TRUE(r.tracedWithPrefix("host share").empty());
}

}  // namespace
