// The remembered window: the default fitted to the screen, a remembered size
// shrunk to fit, and a state file from elsewhere never trusted.
#include <gtest/gtest.h>

#include <fstream>

#include "app/WindowState.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

TEST(WindowStateTest, FitsTheWindowIntoTheUsableScreen) {
    struct Case {
        app::WindowState state;
        int usableW, usableH;
        int width, height;
    };
    const Case cases[] = {
        {{}, 1920, 1200, 640, 960},  // room enough: the design size, no larger
        {{}, 1366, 738, 442, 663},   // a laptop: 2:3, 90 % of the usable height
        {{}, 0, 0, 640, 960},        // no display figures: the default
        {{900, 700, false}, 1920, 1080, 900, 700},
        {{900, 700, false}, 1366, 500, 578, 450},  // shrunk, keeping its shape
        {{2000, 3000, true}, 1366, 738, 442, 663},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        c.state.fitInto(c.usableW, c.usableH, w, h);
        EXPECT_EQ(w, c.width) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.height) << c.usableW << "x" << c.usableH;
    }
}

TEST(WindowStateTest, RemembersSizeAndFullscreenAndIgnoresWhatIsNotOurs) {
    engine::testing::TempDir dir;
    app::WindowState saved{700, 500, true};
    ASSERT_TRUE(saved.save(dir.path()));
    app::WindowState loaded = app::WindowState::load(dir.path());
    EXPECT_EQ(loaded.width, 700);
    EXPECT_EQ(loaded.height, 500);
    EXPECT_TRUE(loaded.fullscreen);

    for (const char* text : {"", "700x500", "700x500 2", "-5x500 0", "99999x500 0", "700x500 0 extra",
                             "\xff\xfe\x00", "700 500 0"}) {
        std::ofstream(dir / app::WindowState::kFileName, std::ios::trunc) << text;
        app::WindowState broken = app::WindowState::load(dir.path());
        EXPECT_EQ(broken.width, 0) << text;
        EXPECT_FALSE(broken.fullscreen) << text;
    }
    std::ofstream(dir / app::WindowState::kFileName, std::ios::trunc) << std::string(100000, '7');
    EXPECT_EQ(app::WindowState::load(dir.path()).width, 0);
}

// A window too small to play in (a 1 x 1 left by a window manager) is not
// opened again, and is never written over a usable remembered size.
TEST(WindowStateTest, ASizeBelowTheSmallestUsableIsNeitherUsedNorSaved) {
    engine::testing::TempDir dir;
    engine::testing::LogCapture log;
    for (const char* text : {"1x1 0", "159x500 0", "700x239 1"}) {
        std::ofstream(dir / app::WindowState::kFileName, std::ios::trunc) << text;
        app::WindowState loaded = app::WindowState::load(dir.path());
        EXPECT_EQ(loaded.width, 0) << text;
        EXPECT_FALSE(loaded.fullscreen) << text;
    }
    EXPECT_TRUE(log.has({app::WindowState::kFileName, "below the smallest usable window"})) << log.all();

    ASSERT_TRUE((app::WindowState{160, 240, false}.save(dir.path())));
    EXPECT_EQ(app::WindowState::load(dir.path()).width, 160) << "the smallest usable size itself is kept";
    EXPECT_FALSE((app::WindowState{1, 1, false}.save(dir.path())));
    EXPECT_EQ(dir.read(app::WindowState::kFileName), "160x240 0\n");
}

}  // namespace
