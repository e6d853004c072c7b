// A trace the program cannot write is an error, not silence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

// /dev/full opens but refuses every byte: the run says so at the first
// line (not only at its end) and exits 1, with a plain run, a monkey (its
// summary still printed) and a script that reads the trace as it goes.
TEST(TraceFileTest, ATraceThatCannotBeWrittenFailsTheRun) {
    REQUIRE_CONTENT();
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        const char* script;
    };
    const Case cases[] = {
        {"frames", {"--frames", "30"}, nullptr},
        {"monkey", {"--monkey", "1", "--frames", "30"}, nullptr},
        {"script that waits for trace lines",
         {"--script", "test.mendora"},
         "frames 2\nwait-for 2 status 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun p;
        if (c.script) p.write("test.mendora", c.script);
        std::vector<std::string> args = {"--headless", "--skip-draws", "--assets", MENDORA_BUILT_ASSETS,
                                         "--data",     p.path("data"), "--trace",  "/dev/full"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ProgramResult r = p.run(args);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("mendora: cannot write the trace: No space left on device"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("mendora: cannot write the trace file /dev/full: No space left on device"),
                  std::string::npos)
            << r.err;
        if (c.extra[0] == "--monkey") {
            EXPECT_NE(r.err.find("events over 30 frames"), std::string::npos) << r.err;
        }
    }
}

}  // namespace
