// End-to-end: the shipped play scripts of the patients with side views (2:
// the zoom view; 3 and 4: the two germ views) reach the perfect screen, and
// a replay with the same seed writes the same trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/platform/UserDefault.h"

namespace {

// Plays shipped scripts through the real program and judges each run by its trace. A Patient ties
// a script to the unlock flag it needs and the trace lines expected of it; play() sets that flag
// in the run's data folder, runs the script under a given seed and returns the result. The first
// two tests check the order of events and the seconds between them, while the last plays a script
// twice with one seed and compares the traces.
struct Patient {
    const char* script;
    const char* unlockKey;
    /// Lines that must come in this order (others may come between).
    std::vector<std::string> flow;
};

const Patient kWaiter = {
    "play-2.mendora",
    "waiterIsOpen",
    {"notify ZoomFormOpen null", "form-open 7 ZoomForm", "item-use 19 2", "item-use 20 2", "item-use 17 2",
     "form-open 15 PerfectForm", "form-close 3 GameForm", "form-close 7 ZoomForm"}};

// Both germ views, one after the other; the microscope counts only after the second.
std::vector<std::string> germViewsFlow() {
    // Matching is in order, so the repeated open, notify and close lines need two separate passes
    // through the view.
    return {"notify BacteriaFormOpen null",
            "form-open 17 BacteriaForm",
            "notify removeDingWei null",
            "form-close 17 BacteriaForm",
            "notify BacteriaFormOpen null",
            "form-open 17 BacteriaForm",
            "item-use 18 2",
            "notify removeDingWei null",
            "form-close 17 BacteriaForm",
            "item-use 11 2",
            "form-open 15 PerfectForm"};
}

// The lines of the run that tell its story, for a failure's message.
std::string story(const ProgramResult& r) {
    // Each kind begins with a space, so it matches a word after the time stamp; " form-" takes in
    // both opening and closing.
    std::string lines;
    for (const auto& line : r.timedTrace)
        for (const char* kind :
             {" form-", " notify ", " item-use ", " effect-play Sound/android/menu_complete"})
            if (line.find(kind) != std::string::npos) {
                lines += line + "\n";
                // A line that fits several kinds is added once.
                break;
            }
    return lines;
}

ProgramResult play(const ProgramRun& p, const Patient& patient, const std::string& seed,
                   std::string* trace = nullptr) {
    // The store must point at this run's folder before the flag is set, and is let go before the
    // program starts.
    engine::UserDefault::resetForPath(p.path("data"));
    engine::UserDefault::getInstance()->setBoolForKey(patient.unlockKey, true);
    engine::UserDefault::destroyInstance();
    std::string script = ProgramRun::read(std::string(MENDORA_SCRIPTS_DIR) + "/" + patient.script);
    // ASSERT_ cannot be used in a function that returns a value, so a missing script is recorded
    // as a failure and the run still goes ahead.
    EXPECT_FALSE(script.empty()) << patient.script;
    ProgramResult r = p.runScript(script, {"--seed", seed});
    if (trace) *trace = ProgramRun::read(p.path("trace.txt"));
    return r;
}

}  // namespace

TEST(SideViewsRunTest, TheWaiterIsTreatedThroughTheZoomViewWhichHandsOverOneSecondAfterItsLastMonster) {
    if (!builtContent()) GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    ProgramRun p;
    ProgramResult r = play(p, kWaiter, "1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.tracedInOrder(kWaiter.flow)) << story(r);
    // The flow names only tools 19, 20 and 17; here all eight must appear, in whatever order.
    for (int tool : {2, 13, 12, 19, 20, 21, 22, 17})
        EXPECT_TRUE(r.traced("item-use " + std::to_string(tool) + " 2")) << "tool " << tool;
    EXPECT_NEAR(
        timeOf(r, "form-open 15 PerfectForm") - timeOf(r, "effect-play Sound/android/menu_complete.ogg"), 1.0,
        0.02);
    EXPECT_EQ(r.tracedWithPrefix("form-open 7 ZoomForm").size(), 1u);
    EXPECT_TRUE(r.tracedWithPrefix("assert").empty());
}

TEST(SideViewsRunTest, PatientsThreeAndFourCleanBothGermViewsEachClosingOneAndAHalfSecondsAfterItsLastGerm) {
    if (!builtContent()) GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    const Patient patients[] = {{"play-3.mendora", "negroIsOpen", germViewsFlow()},
                                {"play-4.mendora", "manIsOpen", germViewsFlow()}};
    for (const Patient& patient : patients) {
        SCOPED_TRACE(patient.script);
        ProgramRun p;
        ProgramResult r = play(p, patient, "1");
        // A failed run ends the whole test, so patient 4 is not played if patient 3 fails.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.tracedInOrder(patient.flow)) << story(r);
        // The index pairs the first close with the first notify, then the second with the second.
        for (int view = 0; view < 2; ++view)
            EXPECT_NEAR(
                timeOf(r, "form-close 17 BacteriaForm", view) - timeOf(r, "notify removeDingWei null", view),
                1.5, 0.02);
        // Three taps a germ, four germs: each ends with its own sound.
        EXPECT_EQ(r.tracedWithPrefix("effect-play Sound/android/siwang.ogg").size(), 4u);
        // Index 2 is the third completion sound, counting from 0.
        EXPECT_NEAR(timeOf(r, "form-open 15 PerfectForm") -
                        timeOf(r, "effect-play Sound/android/menu_complete.ogg", 2),
                    3.0, 0.02);
        EXPECT_TRUE(r.tracedWithPrefix("assert").empty());
    }
}

TEST(SideViewsRunTest, TheSameSeedReplaysTheSameTraceByteForByte) {
    if (!builtContent()) GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    // The flows are not read in this test, so the second one stays empty.
    const Patient patients[] = {kWaiter, {"play-3.mendora", "negroIsOpen", {}}};
    for (const Patient& patient : patients) {
        SCOPED_TRACE(patient.script);
        std::string first, second;
        ProgramRun a, b;
        ASSERT_EQ(play(a, patient, "20261224", &first).exitCode, 0);
        ASSERT_EQ(play(b, patient, "20261224", &second).exitCode, 0);
        // Two empty traces would compare equal and pass without proving anything.
        EXPECT_FALSE(first.empty());
        // Both texts go through withoutPhotoClock first, so the comparison is of what it returns,
        // not of the raw files.
        EXPECT_TRUE(withoutPhotoClock(first) == withoutPhotoClock(second)) << "the replay's trace differs";
    }
}
