// The program laid out as the package installs it: <prefix>/games/mendora
// beside <prefix>/share/mendora with the assets and, or not, the host jar.
// Started from the menu it is given no options, so it finds both on its own,
// and a host that is missing or does not load never keeps the game from playing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "ProgramRun.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;

namespace {

enum class Jar { Built, Missing, NotAJar };

struct Case {
    const char* what;
    Jar jar;
    const char* hostLine;  ///< the trace's answer to the back key's exit ad
    const char* says;      ///< on standard error; null: nothing about the host
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class InstallationTest : public ::testing::TestWithParam<Case> {};

// Hard-links the built program into `prefix`/games (copies it across file
// systems): the program finds its files from the path it was started by.
void install(const fs::path& prefix, Jar jar) {
    fs::create_directories(prefix / "games");
    fs::create_directories(prefix / "share/mendora");
    std::error_code ec;
    fs::create_hard_link(MENDORA_PROGRAM, prefix / "games/mendora", ec);
    if (ec) fs::copy_file(MENDORA_PROGRAM, prefix / "games/mendora");
    fs::create_directory_symlink(MENDORA_BUILT_ASSETS, prefix / "share/mendora/assets");
    if (jar == Jar::Built) fs::copy_file(MENDORA_HOST_JAR, prefix / "share/mendora/mendora-host.jar");
    if (jar == Jar::NotAJar) std::ofstream(prefix / "share/mendora/mendora-host.jar") << "not a jar\n";
}

}  // namespace

#ifdef MENDORA_HOST_JAR
TEST_P(InstallationTest, FindsItsAssetsAndHostBesideItself) {
    REQUIRE_CONTENT();
    const Case& c = GetParam();
    ProgramRun p;
    install(p.path("usr"), c.jar);
    p.useProgram(p.path("usr/games/mendora"));
    p.write("test.mendora", "wait 1\nkey back\nframes 2\n");
    ProgramResult r = p.run({"--headless", "--skip-draws", "--script", "test.mendora", "--trace", "trace.txt",
                             "--data", p.path("data")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.traced(c.hostLine)) << ::testing::PrintToString(r.tracedWithPrefix("host"));
    if (c.says)
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    else
        EXPECT_EQ(r.err.find("playing without it"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Jars, InstallationTest,
                         ::testing::Values(Case{"built", Jar::Built, "host ExitAD ()V found", nullptr},
                                           Case{"missing", Jar::Missing, "host ExitAD ()V missing",
                                                "usr/share/mendora/mendora-host.jar; playing without it"},
                                           Case{"notAJar", Jar::NotAJar, "host ExitAD ()V missing",
                                                "did not start"}),
                         engine::testing::CaseName());
#endif
