// The parents' page played end to end by the program: reached by holding
// the home screen's corner and passing the gate; "open everything" opens
// patient 5 and every chooser tile for good, "start again" locks them again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProgramRun.h"

namespace {

// Home, the corner held 2 s (a quick tap first does nothing), the gate answered.
const std::string kToParents =
    "frames 2\nwait 2\ntap @Button_grownups\nwait 2.5\n"
    "down @Button_grownups\nwait-for 2.5 gate open parents\nup @Button_grownups\n"
    "wait 0.8\nanswer-gate\nwait-for 1 form-open 22 ParentsForm\nwait 0.8\n";

// The newest patient opened, straight to treatment, the scene dumped; then the
// decoration stage's adornments and their last tile.
const std::string kPlayNewest =
    "frames 2\nwait 2\ntap @Button_start\nwait 1.5\ntap @Image_current\nwait 5.6\n"
    "tap @Button_close\nwait 1\ndump\n"
    "tap @Button_right\nwait 1\ntap @Button_right\nwait-for 2 form-open 4 DrawForm\nwait 1\n"
    "tap @Button_ornament\nwait 1\ntap @Button_08\nwait 1\n";

// Matches a dump line by its whole name: the space after it keeps monster-14-7 from matching a
// longer name such as monster-14-70. It looks through the whole trace and ignores visibility, so a
// hidden node counts too.
bool dumped(const ProgramResult& r, const std::string& name) {
    for (const auto& line : r.trace)
        if (line.find(" name=" + name + " ") != std::string::npos) return true;
    return false;
}

TEST(ParentsRunTest, OpenEverythingLastsAcrossARestartAndStartAgainLocksItAgain) {
    REQUIRE_CONTENT();
    ProgramRun run;  // one data folder for all four runs

    // The back key comes last so that the page closes by itself and leaves its form-close line
    // before the script ends.
    ProgramResult open = run.runScript(kToParents + "tap @Button_open_all\nwait 0.5\nkey back\nwait 0.5\n");
    ASSERT_EQ(open.exitCode, 0) << open.err;
    // The script taps the corner and waits 2.5 s before it holds it, so a tap that opened the gate
    // would add a second line here.
    EXPECT_EQ(open.tracedWithPrefix("gate open parents ").size(), 1u) << "the quick tap opened nothing";
    EXPECT_TRUE(
        open.tracedInOrder({"gate passed parents", "form-open 22 ParentsForm", "setting OPEN_EVERYTHING true",
                            "setting womanIsOpen true", "form-close 22 ParentsForm"}));
    EXPECT_TRUE(open.tracedWithPrefix("host ExitAD").empty());

    // This is a new process on the same data folder, so it can know that everything was opened
    // only from what the first run left there.
    ProgramResult played = run.runScript(kPlayNewest);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    EXPECT_TRUE(dumped(played, "monster-14-7")) << "patient 5's treatment started";
    EXPECT_TRUE(played.tracedInOrder(
        {"form-open 12 AdornForm", "notify SetAdornImg null", "form-close 12 AdornForm"}));
    // The script taps the same tile in the last run, where the video form must open; only the
    // saved setting differs.
    EXPECT_TRUE(played.tracedWithPrefix("form-open 18 VideoForm").empty()) << "tile 8 needed no video";

    ProgramResult again = run.runScript(kToParents +
                                        "tap @Button_start_again\nwait 1\n"
                                        "tap @Button_yes\nwait 1\nkey back\nwait 0.5\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(again.tracedInOrder({"form-open 9 Dialog_YesNo", "setting OPEN_EVERYTHING false",
                                     "setting womanIsOpen false", "form-close 9 Dialog_YesNo"}));
    // traced compares whole lines, so only a write of exactly this value would fail the check.
    EXPECT_FALSE(again.traced("setting boyIsOpen false")) << "the first patient stays open";
    EXPECT_FALSE(again.traced("setting FirstGame false"));

    ProgramResult locked = run.runScript(kPlayNewest);
    ASSERT_EQ(locked.exitCode, 0) << locked.err;
    EXPECT_FALSE(dumped(locked, "monster-14-7"));
    EXPECT_TRUE(dumped(locked, "monster-3-7")) << "patient 0 again";
    EXPECT_TRUE(locked.tracedInOrder({"form-open 12 AdornForm", "form-open 18 VideoForm"}))
        << "tile 8 is behind its video again";
}

TEST(ParentsRunTest, NoAnswerNoPage) {
    REQUIRE_CONTENT();
    ProgramRun run;
    std::string wrong = kToParents;
    // The wait for the page is replaced along with the answer, because a wrong answer must never
    // bring the page. The searched text has to stay identical to the end of kToParents: if it is
    // not found, replace throws and the test fails instead of playing the right answer.
    wrong.replace(wrong.find("answer-gate\nwait-for 1 form-open 22 ParentsForm\n"),
                  std::string("answer-gate\nwait-for 1 form-open 22 ParentsForm\n").size(),
                  "answer-gate-wrong\nwait 1\n");
    ProgramResult r = run.runScript(wrong);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Shows that the gate did come up and was turned down; without this, the missing page below
    // could also mean that the corner never reacted.
    EXPECT_TRUE(r.traced("gate closed parents"));
    EXPECT_TRUE(r.tracedWithPrefix("form-open 22").empty());
}

}  // namespace

namespace {

// Three photos the game saved and a picture that is not one of them.
// A node the dump lists as drawn.
bool shown(const ProgramResult& r, const std::string& name) {
    // Needs visible=1 at the very end of the dump line, so false means either that the node is
    // hidden or that it was not dumped at all.
    for (const auto& line : r.trace)
        if (line.find(" name=" + name + " ") != std::string::npos && line.ends_with(" visible=1"))
            return true;
    return false;
}

// Must run before the program does, as the album is filled from files already in the data folder;
// write creates that folder when it is missing.
void writePhotos(const ProgramRun& run) {
    // All four files hold the same picture, so only their names can tell a photo from the drawing.
    const std::string png = ProgramRun::read(std::string(MENDORA_BUILT_ASSETS) + "/Picture/grownups.png");
    for (const char* name : {"photo-20270101-090000.png", "photo-20270102-090000.png",
                             "photo-20270103-090000.png", "drawing.png"})
        run.write(std::string("data/") + name, png);
}

// Adds up the cards of every dump in the trace, not just the last: a script that dumps with three
// photos and again with two gives 5.
int cards(const ProgramResult& r) {
    int n = 0;
    for (const auto& line : r.trace) n += line.find(" name=Button_photo_") != std::string::npos;
    return n;
}

TEST(ParentsRunTest, TheAlbumShowsTheSavedPhotosHandsOneOverAndDeletesItOnlyWhenAskedTwice) {
    REQUIRE_CONTENT();
    ProgramRun run;
    writePhotos(run);
    // The newest first: photo 1 is the one of 2 January.
    const std::string toPhoto =
        kToParents + "tap @Button_album\nwait 1\ndump\ntap @Button_photo_1\nwait 0.5\n";
    // Counting from 0 with the newest first, 3 January is photo 0 and 1 January photo 2. Taking
    // the middle one shows that the tapped card decides, not simply the first or last file.
    const std::string middle = "photo-20270102-090000.png";

    ProgramResult kept =
        run.runScript(toPhoto +
                      "tap @Button_mail\nwait 0.3\ntap @Button_gallery\nwait 0.3\n"
                      "tap @Button_delete\nwait 1\ntap @Button_yes\nwait 1\ntap @Button_no\nwait 1\n");
    ASSERT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(cards(kept), 3) << "only the game's photos";
    // These runs have no Java host, so the calls are traced as missing, yet the line still carries
    // the argument: the bare file name, without its folder.
    EXPECT_TRUE(
        kept.tracedInOrder({"host sendEmail (Ljava/lang/String;)V missing \"" + middle + "\"",
                            "host flushCameraEnviroment (Ljava/lang/String;)V missing \"" + middle + "\""}));
    EXPECT_EQ(kept.tracedWithPrefix("form-open 9 Dialog_YesNo").size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(run.path("data/" + middle))) << "the second question said no";

    // Starts from the folder the first run left, with all three photos still in it, and differs in
    // the answer to the second question.
    ProgramResult gone =
        run.runScript(toPhoto +
                      "tap @Button_delete\nwait 1\ntap @Button_yes\nwait 1\ntap @Button_yes\n"
                      "wait 1\ndump\n");
    ASSERT_EQ(gone.exitCode, 0) << gone.err;
    EXPECT_FALSE(std::filesystem::exists(run.path("data/" + middle)));
    EXPECT_TRUE(std::filesystem::exists(run.path("data/photo-20270101-090000.png")));
    EXPECT_TRUE(std::filesystem::exists(run.path("data/drawing.png")));
    EXPECT_EQ(cards(gone), 3 + 2) << "three before, two after";
}

TEST(ParentsRunTest, AnEmptyAlbumSaysWherePhotosComeFromAndAPhotoTakesItsPlace) {
    REQUIRE_CONTENT();
    ProgramRun run;
    const std::string toAlbum = kToParents + "tap @Button_album\nwait 1\ndump\n";
    // Nothing has been written to the data folder yet, so the album has no photo to list.
    ProgramResult empty = run.runScript(toAlbum);
    ASSERT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_TRUE(shown(empty, "Panel_empty")) << "no photo yet: the camera and its words";

    writePhotos(run);
    // The same script again, so the photos written in between are what makes the panel give way to
    // cards.
    ProgramResult some = run.runScript(toAlbum);
    ASSERT_EQ(some.exitCode, 0) << some.err;
    EXPECT_FALSE(shown(some, "Panel_empty"));
    EXPECT_EQ(cards(some), 3);
}

}  // namespace
