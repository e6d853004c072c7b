// End-to-end runs for the shake of the device (the `s` key in a window, the
// script's `shake` headless) and for replays under --seed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "ProgramRun.h"
#include "engine/render/Image.h"

namespace {

struct Sample {
    double time;
    double x, y, z;
};

// The `accel` lines of a trace, in order.
std::vector<Sample> samples(const ProgramResult& r) {
    static const std::regex line(R"((-?[\d.]+) accel (-?[\d.]+) (-?[\d.]+) (-?[\d.]+))");
    std::vector<Sample> found;
    for (const auto& l : r.timedTrace) {
        std::smatch m;
        if (l.find(" accel ") == std::string::npos) continue;
        EXPECT_TRUE(std::regex_match(l, m, line)) << l;
        if (m.empty()) continue;
        found.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return found;
}

// One shake: six samples in six different frames, y swinging by more than
// 1 g from each to the next, x and z still.
void expectOneShake(const std::vector<Sample>& s) {
    ASSERT_EQ(s.size(), 6u);
    for (size_t i = 1; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(s[i].time, s[i - 1].time) << "two samples in one frame";
        EXPECT_GT(std::fabs(s[i].y - s[i - 1].y), 1.0);
        EXPECT_EQ(s[i].x, 0.0);
        EXPECT_EQ(s[i].z, 0.0);
    }
}

TEST(ShakeTest, AScriptShakeFeedsOneSampleAFrame) {
    REQUIRE_CONTENT();
    ProgramRun p;
    ProgramResult r = p.runScript("wait 1\nshake\nframes 2\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Sample> s = samples(r);
    expectOneShake(s);
    // On the script's clock: a frame of 1/60 s apart, starting after the wait.
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_NEAR(s[i].time, 1.0 + static_cast<double>(i) / 60, 0.0015) << i;
}

// The real keyboard: `s` sent through the X server once the home screen is
// up. The run has no script, so it ends with SIGTERM once the burst is traced.
TEST(ShakeTest, InAWindowTheSKeyShakesTheDevice) {
    REQUIRE_CONTENT();
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    ProgramRun p;
    p.write("shake.sh",
            "\"$@\" &\n"
            "pid=$!\n"
            "n=0\n"
            "until grep -q 'scene HomeScene' trace.txt 2>/dev/null || [ $n -ge 300 ]; do n=$((n+1)); "
            "sleep 0.1; done\n"
            "sleep 0.3\n"
            "xdotool search --sync --name '^Mendora$' >/dev/null\n"
            "xdotool key s\n"
            "n=0\n"
            "until [ \"$(grep -c ' accel ' trace.txt)\" -ge 6 ] || [ $n -ge 100 ]; do n=$((n+1)); "
            "sleep 0.1; done\n"
            "sleep 0.2\n"
            "kill -TERM $pid\n"
            "wait $pid\n");
    ProgramResult r = p.run({"--frames", "100000000", "--trace", "trace.txt", "--assets",
                             MENDORA_BUILT_ASSETS, "--data", p.path("data")},
                            std::string(ProgramRun::kVirtualDisplay) + " sh shake.sh");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.traced("scene HomeScene"));
    // One press, one burst: the key's release and the frames after it add nothing.
    expectOneShake(samples(r));
}

// The selection sparkle is the first thing drawn with the engine's generator: the same seed
// draws it the same, another seed elsewhere.
TEST(SeedTest, TheSameSeedReplaysTheSameRunAndAnotherSeedDrawsOtherwise) {
    REQUIRE_CONTENT();
    const std::string script =
        "wait 1\n"
        "tap @Button_start\n"
        "wait 1\n"
        "tap @Image_current  # the sparkle of the chosen patient\n"
        "frames 12\n"
        "screenshot pick.png\n";
    struct Run {
        ProgramResult result;
        std::vector<uint8_t> pixels;
    };
    auto run = [&script](const char* seed) {
        ProgramRun p;
        Run out;
        out.result = p.runScript(script, {"--seed", seed});
        engine::Image shot;
        shot.initWithImageFile(p.path("pick.png"));
        out.pixels = shot.getData();
        return out;
    };
    // The repeat runs last, seconds after the first: a seed that were ignored
    // for the time would show.
    Run first = run("7");
    Run other = run("8");
    Run again = run("7");
    for (const Run* r : {&first, &again, &other}) {
        ASSERT_EQ(r->result.exitCode, 0) << r->result.err;
        ASSERT_FALSE(r->pixels.empty());
    }
    EXPECT_TRUE(first.result.traced("scene SelectScene"));
    EXPECT_EQ(first.result.timedTrace, again.result.timedTrace);
    EXPECT_TRUE(first.pixels == again.pixels) << "the same seed drew a different frame";
    EXPECT_FALSE(first.pixels == other.pixels) << "another seed drew the same sparkle";
    // The seed changes what is drawn, not what happens.
    EXPECT_EQ(first.result.timedTrace, other.result.timedTrace);
}

}  // namespace
