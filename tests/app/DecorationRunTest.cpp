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

// "undo=N redo=M" of the drawing board's dump line: the steps it can take
// back and bring again; "" when the run dumped no board.
std::string boardSteps(const ProgramResult& r) {
    for (const auto& line : r.trace) {
        size_t at = line.find("GraphicsBoard ");
        size_t undo = at == std::string::npos ? at : line.find(" undo=", at);
        if (undo != std::string::npos) return line.substr(undo + 1);
    }
    return "";
}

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
    // The heart's own deep red, not the pen's pure red.
    EXPECT_GT(heart.r, 150);
    EXPECT_LT(heart.r, 230) << "the stamp's own colour";
    EXPECT_GT(heart.g, 15) << "the stamp's own colour";

    // After the undo the cut is gone and the rest is as it was.
    for (int x : {300, 320, 340}) EXPECT_TRUE(red(shotPixel(undone, x, 700))) << x;
    EXPECT_EQ(shotPixel(undone, 320, 420), heart);
    EXPECT_EQ(boardSteps(r), "undo=2 redo=1");
}

class DecorationShapeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DecorationShapeTest, TheShippedScriptPlaysOnThisScreen) {
    REQUIRE_CONTENT();
    ProgramRun run;
    ProgramResult r = run.runScript(shippedScript("decorate-0.mendora"), {"--window", GetParam()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.traced("form-open 4 DrawForm"));
    EXPECT_TRUE(r.tracedWithPrefix("assert").empty())
        << ::testing::PrintToString(r.tracedWithPrefix("assert"));
    EXPECT_EQ(boardSteps(r), "undo=2 redo=1");
}

INSTANTIATE_TEST_SUITE_P(Screens, DecorationShapeTest,
                         ::testing::Values("640x960", "768x1024", "1080x1920", "1080x2400", "1536x2048"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

namespace {

// decorate-0.mendora up to the stage with its tool panel closed.
std::string toTheStage() {
    std::string script = shippedScript("decorate-0.mendora");
    const size_t draw = script.find("tap @Button_draw");
    return draw == std::string::npos ? std::string() : script.substr(0, draw);
}

// The "visible=" of the dump line of the node named `name`, or -1.
int dumpedVisible(const ProgramResult& r, const std::string& name) {
    for (const auto& line : r.trace) {
        if (line.find(" name=" + name + " ") == std::string::npos) continue;
        size_t visible = line.find(" visible=");
        if (visible != std::string::npos) return line[visible + 9] - '0';
    }
    return -1;
}

}  // namespace

TEST(DecorationRunTest, AStrokeStartsAnywhereOnTheWindowOfEveryShape) {
    REQUIRE_CONTENT();
    const std::string start = toTheStage();
    ASSERT_FALSE(start.empty()) << "decorate-0.mendora no longer opens the tool panel";
    struct Case {
        const char* window;
        const char* stroke;  // starting where a 640 x 960 panel would end
    } cases[] = {{"768x1024", "drag 700,600 660,700 0.4"}, {"1080x2400", "drag 320,1300 360,1200 0.4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ProgramRun run;
        ProgramResult r = run.runScript(
            start + "tap @Button_draw\nwait 0.5\n" + c.stroke + "\nwait 0.5\ndump\n", {"--window", c.window});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(boardSteps(r), "undo=1 redo=0") << "the stroke was not drawn";
    }
}

TEST(DecorationRunTest, DrawingRightAfterTheCameraKeepsTheStageButtonsHiddenUnderTheToolPanel) {
    REQUIRE_CONTENT();
    const std::string start = toTheStage();
    ASSERT_FALSE(start.empty());
    ProgramRun run;
    // The flash lasts 0.4 s; the tool panel is opened during it, before the photo is taken.
    ProgramResult r = run.runScript(start +
                                    "tap @Button_xiangji\nwait 0.1\ntap @Button_draw\nwait 1\n"
                                    "dump\ntap @Button_close\nwait 1\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(r.traced("form-open 5 PhotoForm"));
    for (const char* button : {"Button_xiangji", "Button_draw", "Button_ornament"})
        EXPECT_EQ(dumpedVisible(r, button), 0) << button;
}
