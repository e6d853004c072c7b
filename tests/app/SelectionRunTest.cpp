// End-to-end runs of the patient selection: a treatment skipped to the
// decoration stage, then the menu's next and the well-done screen's next,
// land on a patient that can be picked; a locked card answers a tap.
#include <gtest/gtest.h>

#include <string>

#include "ProgramRun.h"

namespace {

// Patient 0 from a fresh data folder, the tray's next button twice (the
// hand untreated) to the decoration stage, then on to the selection.
const std::string kSkipToTheSelection = std::string(kToTreatment) +
                                        "tap @Button_right\n"
                                        "wait 1\n"
                                        "tap @Button_right\n"
                                        "wait 1.5\n"
                                        "tap @Button_open\n"  // the menu
                                        "wait 1.5\n"
                                        "tap @Button_next\n"  // the menu's next: the well-done screen
                                        "wait 1.5\n"
                                        "tap @Button_next\n"  // the well-done screen's next: the selection
                                        "wait 1.5\n";

}  // namespace

TEST(SelectionRunTest, AfterASkippedTreatmentTheSelectionOffersThePatientJustPlayed) {
    REQUIRE_CONTENT();
    ProgramRun p;
    ProgramResult r = p.runScript(kSkipToTheSelection +
                                  "tap @Image_current\n"
                                  "wait 1.5\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.tracedWithPrefix("setting girlIsOpen").empty()) << "nothing was treated, nothing opens";
    // The second pick starts a game: the middle card was one that takes a tap.
    EXPECT_TRUE(r.tracedInOrder({"status 4", "form-open 4 DrawForm", "form-open 20 WellDoneForm", "status 3",
                                 "form-open 2 SelectForm", "status 4"}))
        << ::testing::PrintToString(r.trace);
}

TEST(SelectionRunTest, ALockedCardAnswersATapWithASoftSoundAndPicksNothing) {
    REQUIRE_CONTENT();
    ProgramRun p;
    ProgramResult r = p.runScript(
        "frames 2\nwait 2\ntap @Button_start\nwait 1.5\n"
        "tap @Button_right\nwait 1\n"  // patient 1, locked on a fresh install
        "tap @Image_current\nwait 1.5\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.tracedWithPrefix("effect-play Sound/android/not_yet.ogg").size(), 1u)
        << ::testing::PrintToString(r.trace);
    EXPECT_TRUE(r.tracedWithPrefix("effect-play Sound/android/select_role.ogg").empty());
    EXPECT_FALSE(r.traced("status 4"));
}
