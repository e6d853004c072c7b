// The decoration stage's photo played end to end by the program: the camera,
// the gallery and the mail through the desktop host, and the same play
// without a host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;

// Patient 0 straight to the decoration stage, a stroke and a stamp, the
// photo the return button takes closed again, then the camera, the gallery
// and (after the "saved" notice) the mail; then the menu's next.
const char* const kPhotoScript = R"(frames 2
wait 2
tap @Button_start
wait 1.5
tap @Image_current
wait 5.6
tap @Button_close
wait 1
tap @Button_right
wait 1
tap @Button_right
wait-for 2 form-open 4 DrawForm
wait 1
tap @Button_draw
wait 0.5
drag 120,700 520,700 0.5
wait 0.2
tap @Button_picture
wait 1
tap @Button_1
wait 0.5
tap 320,420
wait 0.3
tap @Button_return
wait-for 2 form-open 5 PhotoForm
wait 1
tap @Button_close
wait-for 2 form-close 5 PhotoForm
tap @Button_xiangji
wait-for 2 form-open 5 PhotoForm
wait 1
tap @Button_photos
wait 1.5
tap ?@Button_yes
wait 0.6
tap @Button_facebook
wait 0.8
answer-gate
frames 3
tap @Button_close
wait 1
tap @Button_open
wait 1.2
tap @Button_next
wait-for 1 form-open 20 WellDoneForm
)";

std::vector<fs::path> pngsIn(const fs::path& dir) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.path().extension() == ".png") found.push_back(entry.path());
    return found;
}

struct Rgb {
    int r, g, b;
};

Rgb at(const engine::Image& image, int x, int yFromBottom) {
    size_t i = (static_cast<size_t>(image.getHeight() - 1 - yFromBottom) * image.getWidth() + x) * 4;
    const auto& d = image.getData();
    return {d[i], d[i + 1], d[i + 2]};
}

}  // namespace

#ifdef MENDORA_HOST_JAR
TEST(PhotoPlayTest, TheDesktopHostNamesSavesShowsAndMailsOnePhoto) {
    if (!builtContent()) GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    ProgramRun p;
    p.write("test.mendora", kPhotoScript);
    fs::create_directories(p.path("pictures"));
    ProgramResult r = p.run(
        {"--headless", "--skip-draws", "--script", "test.mendora", "--trace", "trace.txt", "--assets",
         MENDORA_BUILT_ASSETS, "--data", p.path("data"), "--seed", "1", "--java-host", MENDORA_HOST_JAR},
        "env -u DISPLAY -u WAYLAND_DISPLAY XDG_PICTURES_DIR=" + p.path("pictures"));
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::vector<std::string> named =
        r.tracedWithPrefix("host getCaptureImgPath ()Ljava/lang/String; found -> ");
    ASSERT_EQ(named.size(), 1u) << "one name for one photo";
    std::smatch m;
    ASSERT_TRUE(std::regex_search(named[0], m, std::regex(R"x("(photo-[0-9-]+\.png)")x"))) << named[0];
    const std::string name = m[1];
    std::vector<fs::path> photos = pngsIn(p.path("data"));
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0], fs::path(p.path("data")) / name);
    EXPECT_EQ(pngsIn(p.path("pictures")).size(), 1u) << "the host copied it into the pictures folder";

    // A second after the save the gallery hears of it; the mail goes at once.
    double savedAt = timeOf(r, "host getCaptureImgPath");
    double flushedAt = timeOf(r, "host flushCameraEnviroment (Ljava/lang/String;)V found \"" + name + "\"");
    EXPECT_NEAR(flushedAt - savedAt, 1.0, 0.02);
    EXPECT_EQ(r.tracedWithPrefix("host sendEmail (Ljava/lang/String;)V found \"" + name + "\"").size(), 1u);
    EXPECT_TRUE(r.tracedInOrder({"form-open 9 Dialog_Yes", "form-close 9 Dialog_Yes"}));
    EXPECT_TRUE(r.traced("form-open 20 WellDoneForm"));
    EXPECT_TRUE(r.tracedWithPrefix("assert").empty());

    // The decorated hand, the logo centred at 80 % across and 10 % up: its
    // blue cross between the red heart and the yellow star.
    engine::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(photos[0].string()));
    ASSERT_EQ(photo.getWidth(), 640);
    ASSERT_EQ(photo.getHeight(), 960);
    Rgb cross = at(photo, 512, 96), heart = at(photo, 470, 96), star = at(photo, 557, 96);
    EXPECT_GT(cross.b, cross.r + 60);
    EXPECT_GT(heart.r, heart.b + 60);
    EXPECT_GT(star.r, star.b + 60);
    EXPECT_GT(star.g, star.b + 60);
    Rgb stroke = at(photo, 200, 700);  // the red brush stroke across the fingers
    EXPECT_GT(stroke.r, 200);
    EXPECT_LT(stroke.g, 60);
}
#endif

TEST(PhotoPlayTest, WithoutAHostThePhotoStaysInTheDataFolderAndNoNoticeShows) {
    if (!builtContent()) GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    ProgramRun p;
    ProgramResult r = p.runScript(kPhotoScript, {"--seed", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<fs::path> photos = pngsIn(p.path("data"));
    ASSERT_EQ(photos.size(), 1u) << "one photo for the gallery and the mail";
    EXPECT_TRUE(std::regex_match(photos[0].filename().string(), std::regex(R"(photo-\d{8}-\d{6}\.png)")))
        << photos[0];
    engine::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(photos[0].string()));
    EXPECT_EQ(photo.getWidth(), 640);
    EXPECT_EQ(photo.getHeight(), 960);
    EXPECT_FALSE(r.traced("form-open 9 Dialog_Yes")) << "nothing reached an album";
    EXPECT_EQ(r.tracedWithPrefix("host getCaptureImgPath ()Ljava/lang/String; missing").size(), 1u);
    EXPECT_TRUE(r.traced("form-open 20 WellDoneForm"));
    EXPECT_TRUE(r.tracedWithPrefix("assert").empty());
}

TEST(PhotoPlayTest, APhotoTakenWhileThePerfectScreenIsDueGoesWithTheTreatment) {
    if (!builtContent()) GTEST_SKIP() << "the content pack is not built at " << MENDORA_BUILT_ASSETS;
    std::string script = ProgramRun::read(std::string(MENDORA_SCRIPTS_DIR) + "/play-0.mendora");
    const std::string due = "wait-for 3.1 form-open 15 PerfectForm";
    size_t at = script.find(due);
    ASSERT_NE(at, std::string::npos) << "play-0.mendora no longer waits for the perfect screen";
    // The menu's camera in the 3 s between the completion and the perfect
    // screen; then the decoration stage's own camera must still work.
    script.insert(at,
                  "wait 0.6\ntap @Button_open\nwait 1\ntap @Button_camera\nwait-for 1 form-open 5 PhotoForm\n"
                  "wait-for 3.1 form-open 15 PerfectForm\nframes 2\nwait 1\ntap @Button_Next\n"
                  "wait-for 2 form-open 4 DrawForm\nwait 1\ntap @Button_xiangji\n"
                  "wait-for 2 form-open 5 PhotoForm\nquit\n");
    ProgramRun p;
    ProgramResult r = p.runScript(script, {"--seed", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.tracedInOrder({"form-open 5 PhotoForm", "form-open 15 PerfectForm", "form-close 3 GameForm",
                                 "form-close 5 PhotoForm", "form-open 4 DrawForm", "form-open 5 PhotoForm"}));
    EXPECT_EQ(timeOf(r, "form-close 5 PhotoForm"), timeOf(r, "form-close 3 GameForm")) << "in the same frame";
    EXPECT_TRUE(r.tracedWithPrefix("assert").empty());
}
