// End-to-end runs of the decoration stage: reached from the perfect screen
// after patient 0's whole treatment, with the next patient's unlock kept for
// the next run; and the shipped script's stroke, stamp, erase and undo as the
// screenshots show them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProgramRun.h"
#include "engine/base/Color.h"
#include "engine/render/Image.h"

namespace {

std::string shippedScript(const char* name) {
    return ProgramRun::read(std::string(MENDORA_SCRIPTS_DIR) + "/" + name);
}

// The screenshot's pixel at (x, y) counted from the bottom left, as the script's points are.
engine::Color4B shotPixel(const engine::Image& shot, int x, int y) {
    const uint8_t* p =
        &shot.getData()[(static_cast<size_t>(shot.getHeight() - 1 - y) * shot.getWidth() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool red(const engine::Color4B& c) { return c.r > 230 && c.g < 30 && c.b < 30; }

}  // namespace

TEST(DecorationRunTest, ThePerfectScreenLeadsToTheStageAndTheNextRunFindsTheNextPatientOpen) {
    REQUIRE_CONTENT();
    ProgramRun run;
    // play-0 goes on through the stage to the next patient; up to the perfect screen is what is needed.
    std::string script = shippedScript("play-0.mendora");
    const size_t stage = script.find("# ---- The decoration stage");
    ASSERT_NE(stage, std::string::npos) << "play-0.mendora no longer marks its decoration stage";
    script.resize(stage);
    ProgramResult first = run.runScript(script + "\nwait 1\ntap @Button_Next\nwait 1\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(
        first.tracedInOrder({"form-open 15 PerfectForm", "form-open 4 DrawForm", "setting girlIsOpen true"}));
    EXPECT_EQ(first.tracedWithPrefix("setting girlIsOpen").size(), 1u);
    EXPECT_TRUE(first.tracedWithPrefix("setting waiterIsOpen").empty()) << "only the next patient opens";

    // The same data folder: the selection opens on patient 1, the newest one
    // open, who starts a game when tapped.
    ProgramResult second =
        run.runScript("frames 2\nwait 2\ntap @Button_start\nwait 1.5\ntap @Image_current\nwait 1\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(second.tracedInOrder({"status 3", "form-open 2 SelectForm", "status 4", "scene GameScene"}));
    EXPECT_TRUE(second.tracedWithPrefix("setting girlIsOpen").empty()) << "read, not written again";
}

TEST(DecorationRunTest, TheShippedScriptsStrokeStampEraseAndUndoShowOnTheHand) {
    REQUIRE_CONTENT();
    ProgramRun run;
    ProgramResult r = run.runScript(shippedScript("decorate-0.mendora"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.traced("form-open 4 DrawForm"));
    engine::Image painted, undone;
    ASSERT_TRUE(painted.initWithImageFile(run.path("decorate-0/02-painted.png")));
    ASSERT_TRUE(undone.initWithImageFile(run.path("decorate-0/03-undone.png")));

    // The band at y 700 from x 120 to 520, 36 across, in the first red.
    for (int x : {130, 200, 280, 360, 440, 510}) EXPECT_TRUE(red(shotPixel(painted, x, 700))) << x;
    EXPECT_TRUE(red(shotPixel(painted, 200, 715)));
    EXPECT_FALSE(red(shotPixel(painted, 200, 725)));
    // The eraser's 48-unit cut at x 320.
    for (int x : {300, 320, 340}) EXPECT_FALSE(red(shotPixel(painted, x, 700))) << x;
    // The heart stamped at (320, 420), the red of its picture, not of the brush.
    const engine::Color4B heart = shotPixel(painted, 320, 420);
    EXPECT_GT(heart.r, 200);
    EXPECT_GT(heart.g, 40) << "the stamp's own colour";

    // After the undo the cut is gone and the rest is as it was.
    for (int x : {300, 320, 340}) EXPECT_TRUE(red(shotPixel(undone, x, 700))) << x;
    EXPECT_EQ(shotPixel(undone, 320, 420), heart);
    bool dumped = false;
    for (const auto& line : r.trace)
        if (line.find("GraphicsBoard ") != std::string::npos) {
            dumped = true;
            EXPECT_NE(line.find(" undo=2 redo=1"), std::string::npos) << line;
        }
    EXPECT_TRUE(dumped);
}
