// End-to-end: play-all.mendora (the six patients' play scripts joined) plays
// the whole game from a fresh data folder: every patient from the selection
// through the treatment, the decoration stage, a photo and the well-done
// screen to the next patient, each unlocking the one after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body; in a
// helper it would leave only the helper. The caller writes the closing semicolon.
#define REQUIRE_PLAY_ALL()                                \
    if (!builtContent() || !fs::exists(MENDORA_PLAY_ALL)) \
    GTEST_SKIP() << "the content pack or play-all.mendora is not built"

// The forms each patient opens, from the selection on, in order; the
// decoration stage's are the same for all (the return button's photo,
// closed again, then the adornment and the camera's photo).
std::vector<std::string> expectedForms() {
    // One row a patient, in the order of play. A form named twice in a row has to open that many
    // times: patient 1 opens ShaBuForm three times.
    const std::vector<std::vector<std::string>> treatmentSideForms = {
        {"6 BandAidForm"},
        {"16 ShaBuForm", "16 ShaBuForm", "16 ShaBuForm"},
        {"7 ZoomForm"},
        {"17 BacteriaForm", "17 BacteriaForm", "6 BandAidForm"},
        {"17 BacteriaForm", "17 BacteriaForm", "16 ShaBuForm"},
        {"16 ShaBuForm"}};
    // The selection is opened once here and then closes each patient's block, where it also serves
    // as the start of the next patient. That makes 3 forms, 11 shared ones for each of six
    // patients and 12 side forms: 81 in all.
    std::vector<std::string> forms = {"0 LogoForm", "1 HomeForm", "2 SelectForm"};
    for (const auto& side : treatmentSideForms) {
        forms.insert(forms.end(), {"19 NativeAdForm", "3 GameForm", "11 CaseForm"});
        forms.insert(forms.end(), side.begin(), side.end());
        forms.insert(forms.end(), {"15 PerfectForm", "4 DrawForm", "14 PictureForm", "5 PhotoForm",
                                   "12 AdornForm", "5 PhotoForm", "20 WellDoneForm", "2 SelectForm"});
    }
    return forms;
}

// "form-open ID CLASS" lines as "ID CLASS", without the photo's saved notice
// (a dialog only the host brings).
std::vector<std::string> openedForms(const ProgramResult& r) {
    // Cutting 10 characters removes "form-open ", so "form-open 4 DrawForm" becomes "4 DrawForm".
    // The blank after the 9 in the filter limits it to that one id.
    std::vector<std::string> forms;
    for (const auto& line : r.tracedWithPrefix("form-open "))
        if (line.rfind("form-open 9 ", 0) != 0) forms.push_back(line.substr(10));
    return forms;
}

// The first tool each treatment uses, in order: which patient was in the
// middle of the selection when its card was tapped.
std::vector<std::string> firstToolOfEachTreatment(const ProgramResult& r) {
    std::vector<std::string> tools;
    // Opening the treatment form arms the flag and the first tool use clears it, so later tools of
    // the same treatment are passed over. A treatment without any tool adds no entry, and the list
    // comes out short.
    bool inTreatment = false;
    for (const auto& line : r.trace) {
        if (line == "form-open 3 GameForm") inTreatment = true;
        if (inTreatment && line.rfind("item-use ", 0) == 0) {
            tools.push_back(line);
            inTreatment = false;
        }
    }
    return tools;
}

// Looping sounds started and never stopped, by handle.
std::set<std::string> loopsLeftPlaying(const ProgramResult& r) {
    // The capture group is the sound's handle, the same text that follows "effect-stop ". Sounds
    // traced without loop=1 do not match and are never added.
    static const std::regex looped("effect-play \\S+ handle=([0-9]+) loop=1");
    std::set<std::string> playing;
    for (const auto& line : r.trace) {
        std::smatch m;
        if (std::regex_match(line, m, looped)) playing.insert(m[1]);
        // "effect-stop " is 12 characters long. Erasing a handle that is not in the set does
        // nothing, so stopping a sound that does not loop is harmless. Lines are taken in trace
        // order, so a handle started again after its stop counts as playing again.
        if (line.rfind("effect-stop ", 0) == 0) playing.erase(line.substr(12));
    }
    return playing;
}

// Log lines other than the program's start and the photo's (its name, or
// the note that a host gave none).
std::vector<std::string> unexpectedLogs(const ProgramResult& r) {
    // regex_match has to cover the whole line, so a known message with anything added to it is
    // still reported.
    static const std::regex expected(
        "log (mendora: headless .*|Mendora native start|photo-[0-9-]+\\.png|"
        "PhotoForm: the host gave no name for the photo; nothing is saved)");
    std::vector<std::string> found;
    for (const auto& line : r.tracedWithPrefix("log "))
        if (!std::regex_match(line, expected)) found.push_back(line);
    return found;
}

// Looks at the top level of the folder only. With the error code given, a folder that cannot be
// opened yields an empty list instead of an exception.
std::vector<fs::path> photosIn(const fs::path& dir) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".png") found.push_back(entry.path());
    return found;
}

// The trace file is named relative to the run's folder, because run() changes into that folder and
// reads trace.txt back from there. The extra options go at the end.
ProgramResult playAll(const ProgramRun& p, const std::vector<std::string>& extra,
                      const std::string& prefix = "env -u DISPLAY -u WAYLAND_DISPLAY") {
    std::vector<std::string> args = {"--headless", "--skip-draws", "--script", MENDORA_PLAY_ALL,
                                     "--trace",    "trace.txt",    "--assets", MENDORA_BUILT_ASSETS,
                                     "--data",     p.path("data")};
    args.insert(args.end(), extra.begin(), extra.end());
    return p.run(args, prefix);
}

void expectWholeGamePlayed(const ProgramResult& r) {
    EXPECT_EQ(openedForms(r), expectedForms());
    std::vector<std::string> unlocks;
    for (const auto& line : r.tracedWithPrefix("setting "))
        if (line.find("IsOpen ") != std::string::npos) unlocks.push_back(line);
    EXPECT_EQ(unlocks, (std::vector<std::string>{"setting girlIsOpen true", "setting waiterIsOpen true",
                                                 "setting negroIsOpen true", "setting manIsOpen true",
                                                 "setting womanIsOpen true"}));
    // Patients 0 to 5: the shower, the potion, the press, the smoke, the tweezers, the shower.
    EXPECT_EQ(firstToolOfEachTreatment(r),
              (std::vector<std::string>{"item-use 5 2", "item-use 9 2", "item-use 2 2", "item-use 1 2",
                                        "item-use 7 2", "item-use 5 2"}));
    EXPECT_TRUE(r.tracedWithPrefix("assert").empty())
        << ::testing::PrintToString(r.tracedWithPrefix("assert"));
    EXPECT_TRUE(unexpectedLogs(r).empty()) << ::testing::PrintToString(unexpectedLogs(r));
    // Every screen of every patient finds its pictures loaded by its scene:
    // none asks for a frame of a sheet released at a scene change, nor one missing.
    EXPECT_TRUE(r.tracedWithPrefix("log sprite sheet").empty())
        << ::testing::PrintToString(r.tracedWithPrefix("log sprite sheet"));
    EXPECT_TRUE(loopsLeftPlaying(r).empty()) << ::testing::PrintToString(loopsLeftPlaying(r));
}

}  // namespace

TEST(PlayThroughTest, TheWholeGamePlaysFromAFreshDataFolderUnlockingEachNextPatientAndReplaysTheSameTrace) {
    REQUIRE_PLAY_ALL();
    ProgramRun a, b;
    // Two runs at once: the second is the replay with the same seed.
    auto replay = std::async(std::launch::async, [&b] { return playAll(b, {"--seed", "7"}); });
    ProgramResult first = playAll(a, {"--seed", "7"});
    ProgramResult second = replay.get();
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    expectWholeGamePlayed(first);
    EXPECT_FALSE(photosIn(a.path("data")).empty()) << "without a host the photos stay in the data folder";
    EXPECT_TRUE(withoutPhotoClock(first.timedTrace) == withoutPhotoClock(second.timedTrace))
        << "the replay's trace differs";
}

// The screens children hold beside 640 x 960 (played above): a 4:3 tablet,
// tall phones and a large tablet. Each plays the whole game alike: the same
// forms, the same unlocks, no assert.
class PlayThroughShapeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayThroughShapeTest, TheWholeGamePlaysAlikeOnThisScreen) {
    REQUIRE_PLAY_ALL();
    ProgramRun p;
    ProgramResult r = playAll(p, {"--seed", "7", "--window", GetParam()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectWholeGamePlayed(r);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayThroughShapeTest,
                         ::testing::Values("768x1024", "1080x1920", "1080x2400", "1536x2048"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

#ifdef MENDORA_HOST_JAR
TEST(PlayThroughTest, WithTheDesktopHostEachPatientLeavesOnePhotoInTheGallery) {
    REQUIRE_PLAY_ALL();
    ProgramRun p;
    fs::create_directories(p.path("pictures"));
    ProgramResult r = playAll(p, {"--seed", "1", "--java-host", MENDORA_HOST_JAR},
                              "env -u DISPLAY -u WAYLAND_DISPLAY XDG_PICTURES_DIR=" + p.path("pictures"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectWholeGamePlayed(r);
    EXPECT_EQ(photosIn(p.path("data")).size(), 6u);
    EXPECT_EQ(photosIn(p.path("pictures")).size(), 6u) << "each copied into the pictures folder";
    EXPECT_EQ(r.tracedWithPrefix("form-open 9 Dialog_Yes").size(), 6u) << "each saved photo is told";
}
#endif

TEST(PlayThroughTest, TheDemoPlaysPatientZeroThroughToTheNextPatientPicturingEveryScreen) {
    REQUIRE_PLAY_ALL();
    ProgramRun p;
    // Names neither a script nor --headless. With no display in the environment the program plays
    // its own demo and puts the pictures in mendora-demo.
    ProgramResult r =
        p.run({"--assets", MENDORA_BUILT_ASSETS, "--data", p.path("data"), "--trace", "trace.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Other lines may come between these. The selection stands at both ends, and one trace line
    // cannot serve for two entries, so it has to open a second time after the well-done screen.
    EXPECT_TRUE(
        r.tracedInOrder({"form-open 2 SelectForm", "form-open 3 GameForm", "form-open 6 BandAidForm",
                         "form-open 15 PerfectForm", "form-open 4 DrawForm", "setting girlIsOpen true",
                         "form-open 14 PictureForm", "form-open 12 AdornForm", "form-open 5 PhotoForm",
                         "form-open 20 WellDoneForm", "form-open 2 SelectForm"}));
    EXPECT_TRUE(r.tracedWithPrefix("assert").empty());
    EXPECT_TRUE(unexpectedLogs(r).empty()) << ::testing::PrintToString(unexpectedLogs(r));
    std::set<std::string> shots;
    // Without an error code this throws when the folder is missing, which fails the test.
    for (const auto& entry : fs::directory_iterator(p.path("mendora-demo")))
        shots.insert(entry.path().filename().string());
    // These pictures must be there; further ones in the folder are no failure.
    for (const char* screen :
         {"02-home.png", "03-select.png", "patient-0-01-loading.png", "patient-0-02-case.png",
          "patient-0-06b-band-aid-chooser.png", "patient-0-07-perfect.png",
          "patient-0-22-picture-chooser.png", "patient-0-24-adorn-chooser.png",
          "patient-0-26-photo-saved.png", "patient-0-27-menu.png", "patient-0-28-welldone.png",
          "patient-0-29-selection.png"})
        EXPECT_TRUE(shots.count(screen)) << screen;
}

TEST(PlayThroughTest, TheGalleryPicturesEveryFormAndTheDialogs) {
    REQUIRE_PLAY_ALL();
    ProgramRun p;
    const std::string command = std::string("sh '") + MENDORA_GALLERY_TOOL + "' '" + MENDORA_PROGRAM + "' '" +
                                p.path("gallery") + "' >" + p.path("out.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ProgramRun::read(p.path("out.txt"));
    for (const char* form : {"00-LogoForm",
                             "01-HomeForm",
                             "02-SelectForm",
                             "03-GameForm",
                             "04-DrawForm",
                             "05-PhotoForm",
                             "06-BandAidForm",
                             "07-ZoomForm",
                             "09-Dialog_YesNo-back-key",
                             "09-Dialog_YesNo-menu-home",
                             "09-Dialog_Yes-no-video",
                             "11-CaseForm",
                             "12-AdornForm",
                             "13-BrushForm",
                             "14-PictureForm",
                             "15-PerfectForm",
                             "16-ShaBuForm",
                             "17-BacteriaForm",
                             "18-VideoForm",
                             "19-NativeAdForm",
                             "20-WellDoneForm"}) {
        // A missing file counts as 0 bytes, so it fails the same comparison and is named, where
        // file_size would throw and end the loop.
        const std::string file = p.path("gallery/" + std::string(form) + ".png");
        EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 10000u) << file;
    }
}
