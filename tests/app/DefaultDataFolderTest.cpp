// The data folder the program picks when none is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// XDG_DATA_HOME counts only as an absolute path: a relative one would put
// the settings wherever the program happened to start.
TEST(DefaultDataFolderTest, ARelativeXdgDataHomeIsIgnored) {
    REQUIRE_CONTENT();
    struct Case {
        const char* name;
        std::string xdg;  // XDG_DATA_HOME, "" for unset
        const char* expected;
    };
    ProgramRun p;
    const Case cases[] = {
        {"absolute", p.path("xdg"), "xdg/mendora"},
        {"relative", "rel/share", "home/.local/share/mendora"},
        {"unset", "", "home/.local/share/mendora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(p.path("home"));
        fs::remove_all(p.path("xdg"));
        std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME=" + p.path("home") +
                          (c.xdg.empty() ? "" : " XDG_DATA_HOME=" + c.xdg);
        ProgramResult r =
            p.run({"--headless", "--skip-draws", "--assets", MENDORA_BUILT_ASSETS, "--frames", "30"}, env);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::exists(p.path(std::string(c.expected) + "/UserDefault.sqlite")));
        EXPECT_FALSE(fs::exists(p.path("rel")));
    }
}

}  // namespace
