// The monkey as a player: what a seed replays, and how far a guided one gets.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

ProgramResult playMonkey(const std::string& seed, const std::vector<std::string>& extra) {
    ProgramRun p;
    std::vector<std::string> args = {"--headless", "--assets",     MENDORA_BUILT_ASSETS,
                                     "--data",     p.path("data"), "--trace",
                                     "trace.txt",  "--monkey",     seed};
    args.insert(args.end(), extra.begin(), extra.end());
    ProgramResult r = p.run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r;
}

// Drawing sorts each node's children by their order on screen; a run that
// skips drawing must still pick among them in that order, or the same seed
// taps other nodes and plays another game. These seeds went apart within
// their first seconds when the monkey took the children as they were.
TEST(MonkeyTest, ASeedPlaysTheSameGameWithAndWithoutDrawing) {
    REQUIRE_CONTENT();
    const std::vector<std::vector<std::string>> runs = {
        {"4", "--frames", "600"},
        {"6", "--frames", "600"},
        {"2", "--frames", "600", "--guided"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE("seed " + run[0] + (run.size() > 3 ? " guided" : ""));
        std::vector<std::string> options(run.begin() + 1, run.end());
        ProgramResult drawn = playMonkey(run[0], options);
        options.push_back("--skip-draws");
        ProgramResult skipped = playMonkey(run[0], options);
        EXPECT_GT(drawn.timedTrace.size(), 20u);
        EXPECT_EQ(withoutPhotoClock(skipped.timedTrace), withoutPhotoClock(drawn.timedTrace));
    }
}

// A guided seed finishes a patient: the perfect screen, the decoration, a
// photo, the well-done screen, the next patient unlocked. The summary counts
// each screen as often as the trace shows it opening, and measures memory
// after that first patient rather than after the warm-up. (Which seed gets
// that far depends on every picture the screens show: the random taps pick
// among them.)
TEST(MonkeyTest, AGuidedSeedFinishesAPatientAndCountsTheScreensItReached) {
    REQUIRE_CONTENT();
    ProgramResult r = playMonkey("5", {"--guided", "--skip-draws", "--frames", "30000"});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.err, m,
                                  std::regex("monkey seed 5 \\(guided\\): .* screens reached: perfect=(\\d+) "
                                             "decoration=(\\d+) photo=(\\d+) well-done=(\\d+); resident "
                                             "memory [0-9.]+ MiB after (\\d+) frames \\(([^)]*)\\)")))
        << r.err;
    const char* forms[] = {"15 PerfectForm", "4 DrawForm", "5 PhotoForm", "20 WellDoneForm"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(forms[i]);
        size_t opened = r.tracedWithPrefix(std::string("form-open ") + forms[i]).size();
        EXPECT_GE(opened, 1u);
        EXPECT_EQ(std::stoul(m[i + 1].str()), opened);
    }
    EXPECT_TRUE(r.traced("setting girlIsOpen true"));
    EXPECT_EQ(m[6].str(), "the first full patient");
    double wellDoneAt = timeOf(r, "form-open 20 WellDoneForm");
    double perfectAt = timeOf(r, "form-open 15 PerfectForm");
    ASSERT_GT(perfectAt, 0);
    // Memory is read on the first frame after the first well-done screen that follows a perfect one.
    long long settled = std::stoll(m[5].str());
    EXPECT_GT(static_cast<double>(settled) / 60.0, perfectAt);
    EXPECT_GT(static_cast<double>(settled) / 60.0 + 0.05, wellDoneAt > perfectAt ? wellDoneAt : perfectAt);
}

}  // namespace
