// End-to-end runs of the built program, headless unless a case says otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "ProgramRun.h"
#include "engine/render/Image.h"

namespace {

// Distinct colours in a picture, counted up to a small limit.
size_t colours(const engine::Image& image) {
    // Keeps red, green and blue packed into one number and leaves the fourth byte out, so pixels
    // that differ only there count as one colour. An image without data gives 0, which fails the
    // callers' "more than 8" checks.
    std::set<uint32_t> seen;
    const auto& d = image.getData();
    // Looks at one pixel in 97 at four bytes a pixel, so a 640 x 960 picture costs at most 6335
    // samples. As 640 is not a multiple of 97, the sampled columns shift from row to row: 0, 97 up
    // to 582 in the first row, then 39 in the second. The bound i + 3 < d.size() keeps all reads
    // inside the data.
    for (size_t i = 0; i + 3 < d.size() && seen.size() < 64; i += 4 * 97)
        seen.insert(static_cast<uint32_t>(d[i]) << 16 | static_cast<uint32_t>(d[i + 1]) << 8 | d[i + 2]);
    return seen.size();
}

// Reports no failure itself: callers learn of a picture that did not load from isEmpty(), the size
// or the colour count of what comes back.
engine::Image loadPng(const std::string& path) {
    engine::Image image;
    image.initWithImageFile(path);
    return image;
}

TEST(ProgramTest, WalksFromLoadingThroughHomeToSelection) {
    REQUIRE_CONTENT();
    ProgramRun p;
    ProgramResult r = p.runScript(
        "# loading, home, then the start button\n"
        "wait 1\n"
        "screenshot shots/home.png\n"
        "tap @Button_start\n"
        "wait 1\n"
        "screenshot shots/select.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The order checked here is that of a scene change: the new form opens and its scene starts
    // before the old form closes. The status line comes ahead of both, except for the loading
    // scene, which has none.
    EXPECT_TRUE(
        r.tracedInOrder({"design 640.0000 960.0000 1.0000 1.0000", "form-open 0 LogoForm", "scene LogoScene",
                         "status 2", "form-open 1 HomeForm", "scene HomeScene", "form-close 0 LogoForm",
                         "status 3", "form-open 2 SelectForm", "scene SelectScene", "form-close 1 HomeForm"}))
        << ::testing::PrintToString(r.trace);
    // The loading scene comes first, with no status change (the launch runs it).
    EXPECT_EQ(r.tracedWithPrefix("status 1").size(), 0u);

    // The script's relative paths and p.path() meet in the same folder, so a file the program
    // wrote as shots/home.png is read back from there.
    engine::Image home = loadPng(p.path("shots/home.png"));
    engine::Image select = loadPng(p.path("shots/select.png"));
    ASSERT_FALSE(home.isEmpty());
    ASSERT_FALSE(select.isEmpty());
    EXPECT_EQ(home.getWidth(), 640);
    EXPECT_EQ(home.getHeight(), 960);
    EXPECT_GT(colours(home), 8u) << "the home screenshot is (nearly) one colour";
    // Compares the whole pixel data: a tap that led nowhere would leave the home picture on screen
    // twice.
    EXPECT_NE(home.getData(), select.getData());
}

TEST(ProgramTest, TraceTimesFollowTheVirtualClock) {
    REQUIRE_CONTENT();
    ProgramRun p;
    // Stopped after 30 frames: the wait never ends and the dump never runs.
    ProgramResult r = p.runScript("wait 10\ndump\n", {"--frames", "30"});
    // Reaching the --frames limit counts as a normal end, even with the script still waiting. A
    // signal in the same situation gives exit code 1, see ASignalEndsTheRunInOrder.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.tracedWithPrefix("dump").empty());
    // Has to be an ASSERT, since front() and back() below are undefined on an empty vector.
    ASSERT_FALSE(r.timedTrace.empty());
    // A timed line starts with the seconds to three decimals and a space, six characters while the
    // time is below 10. Frame 30 reads 0.500, so the virtual clock moves 1/60 second a frame
    // however long the run really takes.
    EXPECT_EQ(r.timedTrace.front().substr(0, 6), "0.000 ");
    // The scene leaves when the program ends, at frame 30.
    EXPECT_EQ(r.timedTrace.back().substr(0, 6), "0.500 ") << r.timedTrace.back();
}

// The design area never gets smaller than 640 x 960 in these cases: the tighter side of the window
// sets the scale and the other side gains room. The last two numbers of the trace line are the
// design size divided by 640 and by 960.
TEST(ProgramTest, WindowSizeDecidesTheDesignSize) {
    REQUIRE_CONTENT();
    struct Case {
        const char* window;
        const char* design;
        int width, height;
    };
    // For 768x1024 the scales are 768/640 = 1.2 and 1024/960 = 1.0667. The smaller one wins, so
    // the width becomes 768/1.0667 = 720, which is 1.125 times 640. For 540x960 the width is the
    // tighter side: 540/640 = 0.84375 and 960/0.84375 = 1137.7778, which is 1.1852 times 960.
    const Case cases[] = {
        {"768x1024", "design 720.0000 960.0000 1.1250 1.0000", 768, 1024},
        {"540x960", "design 640.0000 1137.7778 1.0000 1.1852", 540, 960},
        {"960x640", "design 1440.0000 960.0000 2.2500 1.0000", 960, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ProgramRun p;
        ProgramResult r = p.runScript("frames 1\nscreenshot frame.png\n", {"--window", c.window});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.traced(c.design)) << ::testing::PrintToString(r.tracedWithPrefix("design"));
        engine::Image frame = loadPng(p.path("frame.png"));
        // A screenshot has the size of the window, not of the design area: 768 pixels across in
        // the first case, where the design is 720 wide.
        EXPECT_EQ(frame.getWidth(), c.width);
        EXPECT_EQ(frame.getHeight(), c.height);
    }
}

TEST(ProgramTest, DumpListsTheShownNodesWithTheirFields) {
    REQUIRE_CONTENT();
    ProgramRun p;
    ProgramResult r = p.runScript("wait 1\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> dump = r.tracedWithPrefix("dump ");
    ASSERT_FALSE(dump.empty());
    // rfind(text, 0) can match only at position 0, so comparing it with 0 is a starts-with test.
    // The first line has to be the running scene itself, unnamed, with tag -1 and at the origin.
    EXPECT_EQ(dump.front().rfind("dump HomeScene name= tag=-1 pos=0.00,0.00", 0), 0u) << dump.front();
    // The indentation is two spaces a level after the one that separates "dump" from the type. The
    // scene has one space, a child three: one pair for ( {2})* and one for the optional space. As
    // name=\S* takes no blanks, a node name with a space in it would fail the match.
    const std::regex line(
        R"(dump( {2})* ?\S+ name=\S* tag=-?\d+ pos=-?[\d.]+,-?[\d.]+ scale=-?[\d.]+,-?[\d.]+ rot=-?[\d.]+ opacity=\d+ visible=[01])");
    for (const auto& l : dump) EXPECT_TRUE(std::regex_match(l, line)) << l;
    bool start = false;
    // The blank after Button_start ends the name, so a longer name with the same beginning does
    // not count. One hit anywhere in the dump is enough.
    for (const auto& l : dump) start |= l.find("Button name=Button_start ") != std::string::npos;
    EXPECT_TRUE(start);
}

TEST(ProgramTest, HostFacingCommandsReachTheGame) {
    REQUIRE_CONTENT();
    ProgramRun p;
    // The two frames after the key let the game run on before the script, and with it the program,
    // ends.
    ProgramResult r = p.runScript("wait 1\nvideo-finished\nkey back\nframes 2\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The word after the notification's name is its payload, none here. In the host line below,
    // ()V is the JNI signature of a method without arguments that returns nothing, and "missing"
    // is the answer when the run has no Java host.
    EXPECT_TRUE(r.traced("notify ENotify_Finish_WatchVideo null"));
    // The back key on the home screen asks the host for its exit ad.
    EXPECT_TRUE(r.traced("host ExitAD ()V missing"));
}

#ifdef MENDORA_HOST_JAR
TEST(ProgramTest, TheJavaHostAnswersTheBridge) {
    REQUIRE_CONTENT();
    ProgramRun p;
    // The same back key as in HostFacingCommandsReachTheGame, now with a jar to answer it, so the
    // trace has to end in "found" where that test expects "missing".
    ProgramResult r = p.runScript("wait 1\nkey back\nframes 2\n", {"--java-host", MENDORA_HOST_JAR});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.traced("host ExitAD ()V found")) << ::testing::PrintToString(r.tracedWithPrefix("host"));
    EXPECT_FALSE(r.traced("host ExitAD ()V missing"));

    // A jar that does not exist stops the program with exit code 1, the code for a failure while
    // running, and not with 2, which the bad options in BadInputIsReportedWithWhereAndExitsNonZero
    // give.
    ProgramResult missing = p.runScript("frames 1\n", {"--java-host", p.path("no-such-host.jar")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot load the Java host from the class path"), std::string::npos)
        << missing.err;
}
#endif

TEST(ProgramTest, ASignalEndsTheRunInOrder) {
    REQUIRE_CONTENT();
    struct Case {
        const char* signal;
        const char* script;  // null: no script, run "for ever"
        int exitCode;
        const char* message;
    };
    // The exit code depends on whether a script was cut short, not on which signal came: 0 when
    // there was none to finish, 1 with the place it had reached otherwise. The last case has a
    // null script too, but its exit code of 1 marks it for the generated one below.
    const Case cases[] = {
        {"TERM", nullptr, 0, ""},
        {"INT", nullptr, 0, ""},
        {"TERM", "frames 5\nwait 100000\n", 1, "stopped before the script ended (at test.mendora:2)"},
        // Thousands of commands in one frame: the stop comes before the next
        // of them, not after all (the last is line 3002; the signal is sent
        // once the home scene shows, while the first ones run).
        {"INT", nullptr, 1, "stopped before the script ended (at test.mendora:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signal) + (c.script ? " during a script" : ""));
        // The shell script written next polls for at most 300 times 0.1 s, about 30 seconds, and
        // then sends the signal anyway, so a program that never reaches the home scene cannot hang
        // the test there. Its last command is wait, which hands on the program's own exit code.
        ProgramRun p;
        // Starts the program given as arguments, signals it once the home
        // scene is traced, and ends with the program's exit code.
        p.write("signal.sh",
                std::string("\"$@\" &\n"
                            "pid=$!\n"
                            "n=0\n"
                            "until grep -q 'scene HomeScene' trace.txt 2>/dev/null || [ $n -ge 300 ]; "
                            "do n=$((n+1)); sleep 0.1; done\n"
                            "kill -") +
                    c.signal + " $pid\nwait $pid\n");
        // The trace has to be called trace.txt and lie in the run's folder, because signal.sh
        // greps that very name to learn when to send the signal.
        std::vector<std::string> args = {"--headless",         "--trace", "trace.txt",   "--assets",
                                         MENDORA_BUILT_ASSETS, "--data",  p.path("data")};
        // Picks out the fourth case: no script of its own, yet a run expected to stop inside one.
        bool burst = !c.script && c.exitCode == 1;
        if (c.script || burst) {
            std::string script = c.script ? c.script : "wait-for 60 scene HomeScene\nframes 1\n";
            if (burst)
                for (int i = 0; i < 3000; ++i) script += "screenshot shots/s.png\n";
            p.write("test.mendora", script);
            args.insert(args.end(), {"--script", "test.mendora"});
        } else {
            // A limit far beyond what is reached before the signal, so the signal is what ends the
            // run. With no script there is nothing left unfinished, and the exit code is 0.
            args.insert(args.end(), {"--frames", "100000000"});
        }
        // The program and its arguments follow this prefix on the command line and reach signal.sh
        // as "$@". Taking both display variables away keeps the run off the desktop of whoever
        // starts the tests.
        ProgramResult r = p.run(args, "env -u DISPLAY -u WAYLAND_DISPLAY sh signal.sh");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        // An empty message is found at position 0 of any text, so the first two cases check
        // nothing here.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (burst) {
            // The expected message stops before the line number, so it would also fit a run that
            // got to the last command. This rules that out; the closing bracket makes the number
            // end there.
            EXPECT_EQ(r.err.find("test.mendora:3002)"), std::string::npos) << r.err;
        }
        // The scene left the stage and its forms closed: the game ended, it was not cut off.
        EXPECT_TRUE(r.tracedInOrder({"scene HomeScene", "scene none", "form-close 1 HomeForm"}))
            << ::testing::PrintToString(r.trace);
    }
}

// Two exit codes are told apart: 2 when the options, the folders they name or the script's text
// are wrong, and 1 when a script that parsed fails at one of its commands.
TEST(ProgramTest, BadInputIsReportedWithWhereAndExitsNonZero) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* script;  // written to test.mendora when not null
        int exitCode;
        const char* message;
    };
    const std::string assets = MENDORA_BUILT_ASSETS;
    const Case cases[] = {
        {"unknown option", {"--fullscreen"}, nullptr, 2, "unknown option --fullscreen"},
        {"window without a size", {"--window"}, nullptr, 2, "option --window needs a value"},
        {"window malformed", {"--window", "640by960"}, nullptr, 2, "--window 640by960"},
        {"missing asset folder",
         {"--headless", "--assets", "/nonexistent/assets"},
         nullptr,
         2,
         "the asset folder /nonexistent/assets does not exist"},
        {"folder that is not an asset folder",
         {"--headless", "--assets", "notassets", "--frames", "1"},
         nullptr,
         2,
         "notassets is not an asset folder: it needs Config/ and UI/"},
        {"validate of a folder that is not an asset folder",
         {"--validate", "--assets", "notassets"},
         nullptr,
         2,
         "notassets is not an asset folder"},
        {"trace that cannot be written",
         {"--headless", "--assets", assets, "--trace", "/proc/no/trace.txt", "--frames", "1"},
         nullptr,
         2,
         "cannot write the trace file /proc/no/trace.txt"},
        {"monkey with a script",
         {"--headless", "--assets", assets, "--monkey", "1", "--script", "test.mendora"},
         nullptr,
         2,
         "--monkey and --script cannot be used together"},
        {"monkey without a seed", {"--monkey", "many"}, nullptr, 2, "--monkey many: expected a seed"},
        {"missing script",
         {"--headless", "--assets", assets, "--script", "nope.mendora"},
         nullptr,
         2,
         "nope.mendora: cannot open the script file"},
        {"script line that does not parse",
         {"--headless", "--assets", assets, "--script", "test.mendora"},
         "wait 1\n# fine\ntapp 10,10\n",
         2,
         "test.mendora:3: unknown command \"tapp\""},
        {"selector that finds nothing",
         {"--headless", "--assets", assets, "--data", "data", "--script", "test.mendora"},
         "frames 1\ntap @NoSuchButton+4,4\n",
         1,
         "test.mendora:2: @NoSuchButton+4,4: no visible node named \"NoSuchButton\" in the running scene "
         "(LogoScene)"},
        {"screenshot that cannot be written",
         {"--headless", "--assets", assets, "--data", "data", "--script", "test.mendora"},
         "screenshot /proc/no/such/place.png\n",
         1,
         "test.mendora:1: screenshot /proc/no/such/place.png: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun p;
        p.write("notassets/notes.txt", "a folder, but no content in it\n");
        // The case that joins --monkey with --script has no file written for it: the program must
        // object to the pair of options, not to a script it cannot open.
        if (c.script) p.write("test.mendora", c.script);
        ProgramResult r = p.run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// Whatever is wrong with the data folder, the program says which folder and
// why, and exits 1: it never aborts on an uncaught error.
TEST(ProgramTest, ADataFolderThatCannotBeUsedIsNamedWithTheReason) {
    struct Case {
        const char* name;
        std::string data;    // --data, "" for none
        std::string prefix;  // before the program on the shell line
        const char* message;
    };
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";
    // Each round adds 201 characters, so the loop ends after 25 of them at 4 + 25 * 201 = 5029,
    // beyond Linux's path limit of 4096. The single names stay at 200, below the usual 255, so it
    // is the path as a whole that is too long.
    std::string tooLong = "deep";
    while (tooLong.size() < 5000) tooLong += "/" + std::string(200, 'a');
    const Case cases[] = {
        {"cannot be made", "/proc/no/data", noDisplay, "cannot use the data folder /proc/no/data: "},
        {"a file in the way", "file/data", noDisplay, "cannot use the data folder file/data: "},
        {"longer than a path may be", tooLong, noDisplay, "File name too long"},
        // Root reads any folder; without its override a folder of mode 000 cannot be searched.
        {"cannot be searched", "locked/data",
         noDisplay + " setpriv --bounding-set -dac_override,-dac_read_search",
         "cannot use the data folder locked/data: Permission denied"},
        {"no home and the current folder deleted", "",
         "env -u DISPLAY -u WAYLAND_DISPLAY -u HOME -u XDG_DATA_HOME sh gone.sh",
         "cannot use the data folder ./data: the current folder cannot be found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun p;
        // A plain file called "file" makes file/data impossible, since a file cannot hold a
        // folder.
        p.write("file", "x");
        std::filesystem::create_directories(p.path("locked"));
        std::filesystem::permissions(p.path("locked"), std::filesystem::perms::none);
        // Steps into a new folder, deletes it and starts the program there, so the current folder
        // no longer has a path. With HOME and XDG_DATA_HOME unset as well, ./data is what the
        // program falls back on. The exec replaces the shell, which leaves the program's exit code
        // as the result.
        p.write("gone.sh", "mkdir gone && cd gone && rmdir ../gone && exec \"$@\"\n");
        std::vector<std::string> args = {"--headless", "--assets", MENDORA_BUILT_ASSETS, "--frames", "1"};
        // The option is left out for an empty name, not passed with an empty value: the last case
        // is about the folder the program picks by itself.
        if (!c.data.empty()) args.insert(args.end(), {"--data", c.data});
        ProgramResult r = p.run(args, c.prefix);
        // Given back before the checks, so that the folder can be listed and removed again
        // whatever they find.
        std::filesystem::permissions(p.path("locked"), std::filesystem::perms::owner_all);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Leaves room for the 5029 character path once, but not twice.
        EXPECT_LT(r.err.size(), 8000u) << "the reason, not a dump";
    }
}

// The monkey says its seed, and the seed replays the run: the same trace,
// line for line, while another seed plays another game.
TEST(ProgramTest, AMonkeySeedReplaysTheSameRun) {
    REQUIRE_CONTENT();
    // Every call gets its own ProgramRun and with it an empty data folder. Progress saved by one
    // run would otherwise change the next, and equal seeds would no longer give equal traces.
    auto play = [](const char* seed) {
        ProgramRun p;
        ProgramResult r = p.run({"--headless", "--assets", MENDORA_BUILT_ASSETS, "--data", p.path("data"),
                                 "--trace", "trace.txt", "--monkey", seed, "--frames", "600"});
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this lambda returns the trace.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("monkey seed ") + seed), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("events over 600 frames"), std::string::npos) << r.err;
        // The timed trace is compared, so the replay has to match in the moment of each line as
        // well as in its text.
        return r.timedTrace;
    };
    std::vector<std::string> first = play("5");
    EXPECT_EQ(play("5"), first);
    EXPECT_NE(play("6"), first);
    // Two runs that traced next to nothing would also be equal; this makes the comparison above
    // mean something.
    EXPECT_GT(first.size(), 20u) << "the monkey reached the game";
}

TEST(ProgramTest, ValidateReportsEachContentProblemAsFileKeyMessage) {
    REQUIRE_CONTENT();
    ProgramRun p;
    // Works on a copy because the test damages a layout file, and the built assets are shared with
    // the other tests.
    std::filesystem::copy(MENDORA_BUILT_ASSETS, p.path("assets"), std::filesystem::copy_options::recursive);
    // Collects the report lines about the home layout, those that begin with its path relative to
    // the asset folder. Problems in other files are left aside.
    auto homeLines = [](const ProgramResult& r) {
        std::vector<std::string> found;
        std::istringstream lines(r.out);
        for (std::string l; std::getline(lines, l);)
            if (l.rfind("UI/UI_Home.json", 0) == 0) found.push_back(l);
        return found;
    };
    // The exit code is not checked here, since the shipped content may have findings elsewhere;
    // what matters is that the home layout has none before it is damaged.
    ProgramResult before = p.run({"--validate", "--assets", "assets"});
    EXPECT_TRUE(homeLines(before).empty()) << before.out;

    p.write("assets/UI/UI_Home.json", "{\"size\": [640, 960],\n \"root\": ");
    ProgramResult after = p.run({"--validate", "--assets", "assets"});
    EXPECT_EQ(after.exitCode, 1);
    ASSERT_FALSE(homeLines(after).empty()) << after.out;
    EXPECT_EQ(homeLines(after)[0].rfind("UI/UI_Home.json:2:10: not valid JSON (layout): ", 0), 0u)
        << after.out;
    // Every line on the standard output has to be a path, perhaps with line and column, then a
    // colon, a space and a message. The position is optional, as a problem need not have one. The
    // summary goes to the error output, so it cannot upset this check.
    std::istringstream lines(after.out);
    for (std::string l; std::getline(lines, l);)
        EXPECT_TRUE(std::regex_match(l, std::regex(R"([^ :]+(:[0-9]+:[0-9]+)?: .+)"))) << l;
    EXPECT_NE(after.err.find("problem"), std::string::npos) << "err: " << after.err << " out: " << after.out;
}

TEST(ProgramTest, HelpDescribesTheOptions) {
    ProgramRun p;
    ProgramResult r = p.run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--window", "--headless", "--script", "--trace", "--assets", "--data",
                               "--java-host", "--seed", "--frames", "--validate", "--monkey", "--guided"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// Skipping the drawing of frames changes nothing a script can see: the same
// trace, and screenshots identical to those of a run that drew every frame.
TEST(ProgramTest, SkippingDrawsKeepsTheTraceAndTheScreenshots) {
    REQUIRE_CONTENT();
    const std::string script = "wait 2\ntap @Button_start\nwait 1\nscreenshot shot.png\n";
    // Two separate folders, as both runs write trace.txt, shot.png and a data folder under the
    // same names.
    ProgramRun drawn, skipped;
    drawn.write("s.mendora", script);
    skipped.write("s.mendora", script);
    std::vector<std::string> args = {"--headless", "--script",           "s.mendora", "--trace", "trace.txt",
                                     "--assets",   MENDORA_BUILT_ASSETS, "--seed",    "3"};
    // Extends a copy of the shared arguments, so --skip-draws from one call cannot leak into
    // another. Script and seed are the same for both, which leaves drawing as the one difference.
    auto withData = [&](const ProgramRun& p, bool skip) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--data", p.path("data")});
        if (skip) a.push_back("--skip-draws");
        return p.run(a);
    };
    ProgramResult a = withData(drawn, false);
    ProgramResult b = withData(skipped, true);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(withoutPhotoClock(a.timedTrace), withoutPhotoClock(b.timedTrace));
    // Compares the PNG files as they were written, not decoded pixels, so size and encoding have
    // to agree too.
    EXPECT_EQ(ProgramRun::read(drawn.path("shot.png")), ProgramRun::read(skipped.path("shot.png")));
}

TEST(ProgramTest, WithoutDisplayOrScriptTheDemoWritesItsScreenshots) {
    REQUIRE_CONTENT();
    ProgramRun p;
    ProgramResult r = p.run({"--assets", MENDORA_BUILT_ASSETS, "--data", p.path("data")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string folder = p.dir() + "/mendora-demo";
    EXPECT_NE(r.out.find(folder), std::string::npos) << r.out;
    // Every screenshot the shipped script takes is there.
    std::filesystem::path script = std::filesystem::path(MENDORA_PROGRAM).parent_path() / "demo.mendora";
    // Takes the list of pictures from the demo script beside the program, so screenshots added to
    // that script are checked without a change here.
    std::istringstream lines(ProgramRun::read(script.string()));
    int shots = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("screenshot ", 0) != 0) continue;
        ++shots;
        // The file is the command's one word; a "# comment" may follow it.
        std::istringstream words(line.substr(11));
        std::string name;
        words >> name;
        std::string file = p.path(name);
        engine::Image image = loadPng(file);
        EXPECT_FALSE(image.isEmpty()) << file;
        EXPECT_GT(colours(image), 8u) << file;
    }
    // An unreadable script would give no lines and the loop would check nothing; the count turns
    // that into a failure.
    EXPECT_GE(shots, 3);
}

// Without --data the demo keeps off the player's own folder: it would find
// their progress there (and the selection open on another patient than the
// one its script plays), and it would change it.
TEST(ProgramTest, TheDemoWithoutADataFolderLeavesThePlayersSaveAloneAndPlaysAgain) {
    REQUIRE_CONTENT();
    ProgramRun p;
    // Both runs share this folder, so anything the first one saved in the player's place would be
    // met by the second.
    const std::string home = p.path("xdg");
    for (int run = 1; run <= 2; ++run) {
        ProgramResult r = p.run({"--assets", MENDORA_BUILT_ASSETS},
                                "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + home);
        ASSERT_EQ(r.exitCode, 0) << "run " << run << ":\n" << r.err;
    }
    // This is where the player's save would lie under XDG_DATA_HOME. Neither run may have created
    // it.
    EXPECT_FALSE(std::filesystem::exists(home + "/mendora/UserDefault.sqlite"));
}

// A real window on a virtual display: the mouse path, not the offscreen one.
TEST(ProgramTest, InAWindowTheStartButtonLeadsToTheSelection) {
    REQUIRE_CONTENT();
    // The shell's command -v fails when the tool is not installed, and the test is then skipped,
    // not failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    ProgramRun p;
    p.write("window.mendora", "wait 1\ntap @Button_start\nwait 1\nscreenshot window.png\n");
    // Asked for, the window is 640 x 960 even where the default would fit a smaller screen.
    ProgramResult r = p.run({"--window", "640x960", "--script", "window.mendora", "--trace", "trace.txt",
                             "--assets", MENDORA_BUILT_ASSETS, "--data", p.path("data")},
                            ProgramRun::kVirtualDisplay);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The size and the driver have to stand in the same log line; "(x11)" shows that a real window
    // was opened.
    bool window = false;
    for (const auto& l : r.tracedWithPrefix("log mendora: window 640x960"))
        window |= l.find("(x11)") != std::string::npos;
    EXPECT_TRUE(window) << ::testing::PrintToString(r.tracedWithPrefix("log mendora:"));
    EXPECT_TRUE(r.tracedInOrder({"status 2", "scene HomeScene", "status 3", "scene SelectScene"}));
    engine::Image shot = loadPng(p.path("window.png"));
    EXPECT_EQ(shot.getWidth(), 640);
    EXPECT_EQ(shot.getHeight(), 960);
    EXPECT_GT(colours(shot), 8u);
}

// Not asked for a size, the window fits the screen (a 1024-high virtual
// display: 90 % of it, 2:3) and the next start opens it as it was left.
TEST(ProgramTest, InAWindowTheDefaultFitsTheScreenAndIsRemembered) {
    REQUIRE_CONTENT();
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    ProgramRun p;
    p.write("short.mendora", "wait 0.2\n");
    // No --window here, so the program has to choose the size. Both runs use the same data folder,
    // where the size is remembered.
    std::vector<std::string> args = {"--script", "short.mendora",      "--trace", "trace.txt",
                                     "--assets", MENDORA_BUILT_ASSETS, "--data",  p.path("data")};
    ProgramResult first = p.run(args, ProgramRun::kVirtualDisplay);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // 90 % of 1024 is 921.6, cut to 921, and two thirds of that is 614.
    EXPECT_EQ(first.tracedWithPrefix("log mendora: window 614x921").size(), 1u)
        << ::testing::PrintToString(first.tracedWithPrefix("log mendora:"));
    // 614/640 and 921/960 are both 0.959375, so neither side gains room and the design keeps its
    // plain 640 x 960.
    EXPECT_EQ(first.tracedWithPrefix("design 640.0000 960.0000").size(), 1u);
    // Stands in for a player who resized the window: the size differs from the default, so the
    // second run can get 500x750 from nowhere but this file.
    p.write("data/window.txt", "500x750 0\n");
    ProgramResult second = p.run(args, ProgramRun::kVirtualDisplay);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.tracedWithPrefix("log mendora: window 500x750").size(), 1u)
        << ::testing::PrintToString(second.tracedWithPrefix("log mendora:"));
}

// The real mouse and keyboard: a click sent to the window through the X
// server once the home screen is up, then Escape (the back key) once the
// selection is; the script only waits and takes the picture.
TEST(ProgramTest, InAWindowTheMouseAndTheEscapeKeyDriveTheGame) {
    REQUIRE_CONTENT();
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    ProgramRun p;
    // The wait has to outlast the click, the change to the selection and the Escape key, as the
    // script's end is also the end of the program.
    p.write("click.mendora", "wait 6\nscreenshot window.png\n");
    // The start button sits at design 320,500 of a 640 x 960 window: 460 from the top.
    p.write("click.sh",
            "\"$@\" &\n"
            "pid=$!\n"
            "waitfor() { n=0; until grep -q \"$1\" trace.txt 2>/dev/null || [ $n -ge 300 ]; do n=$((n+1)); "
            "sleep 0.1; done; }\n"
            "waitfor 'scene HomeScene'\n"
            "sleep 0.3\n"
            "win=$(xdotool search --sync --name '^Mendora$' | head -n 1)\n"
            "xdotool mousemove --window \"$win\" 320 460 click 1\n"
            "waitfor 'scene SelectScene'\n"
            "xdotool key Escape\n"
            "wait $pid\n");
    // The shell script runs inside the virtual display, so the program and xdotool talk to the
    // same X server.
    ProgramResult r = p.run({"--window", "640x960", "--script", "click.mendora", "--trace", "trace.txt",
                             "--assets", MENDORA_BUILT_ASSETS, "--data", p.path("data")},
                            std::string(ProgramRun::kVirtualDisplay) + " sh click.sh");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The second "status 2" and HomeScene are the work of the Escape key: from the selection, back
    // leads home. On the home screen the same key asks the host for an ad instead.
    EXPECT_TRUE(
        r.tracedInOrder({"scene HomeScene", "status 3", "scene SelectScene", "status 2", "scene HomeScene"}))
        << ::testing::PrintToString(r.trace);
    engine::Image shot = loadPng(p.path("window.png"));
    EXPECT_EQ(shot.getWidth(), 640);
    EXPECT_GT(colours(shot), 8u);
}

}  // namespace
