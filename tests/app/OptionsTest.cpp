/*
 * Checks how a list of command line words becomes an app::Options, and what the error says when
 * the list is refused. The parsing tests call parse directly, without starting the program, and
 * then read the filled fields or the error string. Refusals are kept in tables that pair the words
 * with a piece of the expected message, so a change of wording there fails the test too. The last
 * test reads the program's document and holds its option table against the list behind the help.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

TEST(OptionsTest, ReadsEveryOption) {
    app::Options o;
    std::string error;
    // The lone "-" after --trace must be taken as its value although it starts with a dash.
    ASSERT_TRUE(app::Options::parse(
        {"--window", "768x1024", "--headless", "--script", "s.mendora", "--trace", "-", "--assets", "a",
         "--data", "d", "--java-host", "host.jar", "--seed", "42", "--frames", "100", "--validate"},
        o, error))
        << error;
    EXPECT_EQ(o.windowWidth, 768);
    EXPECT_EQ(o.windowHeight, 1024);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scriptFile, "s.mendora");
    EXPECT_EQ(o.traceFile, "-");
    EXPECT_EQ(o.assetDir, "a");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.javaHost, "host.jar");
    // An empty optional is unequal to any number, so this also fails when the seed was not stored
    // at all.
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.frames, 100);
    EXPECT_TRUE(o.validate);
}

TEST(OptionsTest, DefaultsToAPortraitWindowAndNothingElse) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::Options::parse({}, o, error));
    EXPECT_EQ(o.windowWidth, 640);
    EXPECT_EQ(o.windowHeight, 960);
    EXPECT_FALSE(o.headless);
    // Seed and frames are optionals, so "not given" stays apart from every number, 0 included.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_TRUE(o.scriptFile.empty());
}

TEST(OptionsTest, RefusesBadCommandLinesSayingWhy) {
    struct Case {
        std::vector<std::string> args;
        // Searched for inside the error, not compared with the whole of it.
        const char* message;
    };
    // 4294967296 is 2^32, one more than an unsigned 32-bit number can hold. "--window=640" has to
    // give the same message as the two words "--window" and "640".
    const Case cases[] = {
        {{"--fast"}, "unknown option --fast"},
        {{"headless"}, "unknown option headless"},
        {{"--script"}, "option --script needs a value"},
        {{"--trace", ""}, "option --trace needs a non-empty value"},
        {{"--window", "640"}, "--window 640: expected WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "--window 0x960"},
        {{"--window", "-640x960"}, "--window -640x960"},
        {{"--window", "640x960x2"}, "--window 640x960x2"},
        {{"--window", "99999x960"}, "--window 99999x960"},
        {{"--seed", "-1"}, "--seed -1: expected a whole number"},
        {{"--seed", "4294967296"}, "--seed 4294967296"},
        {{"--frames", "0"}, "--frames 0: expected a positive whole number"},
        {{"--frames", "10s"}, "--frames 10s"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--script="}, "option --script needs a non-empty value"},
        {{"--window=640"}, "--window 640: expected WIDTHxHEIGHT"},
        {{"--headless", "--guided"}, "--guided needs --monkey SEED"},
    };
    for (const Case& c : cases) {
        // Both are new for each case, so a message left by the case before cannot satisfy the
        // search.
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::Options::parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

// An error quotes what was typed with its control bytes escaped, as script
// errors do: an escape sequence on the command line cannot drive the terminal.
TEST(OptionsTest, EscapesControlBytesInWhatAnErrorQuotes) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The doubled backslashes expect the escape spelled out as visible characters. The bell and
    // the "1" are separate literals because a hex escape takes in all hex digits that follow:
    // "\x071" would be the single character 0x71. The last argument is 2 dashes and 300 letters,
    // hence 302 bytes.
    const Case cases[] = {
        {{"--fa\x1b[2Jst"}, "unknown option --fa\\x1b[2Jst"},
        {{"--window", "640\nx960"}, "--window 640\\x0ax960: expected"},
        {{"--seed",
          "\x07"
          "1"},
         "--seed \\x071: expected"},
        {{"--headless=\r"}, "option --headless takes no value"},
        {{std::string("--") + std::string(300, 'a')}, "... (302 bytes)"},
    };
    for (const Case& c : cases) {
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::Options::parse(c.args, o, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
        // Read as unsigned char, a byte from 0x80 up passes; as a signed char it would be negative
        // and count as below 0x20.
        for (unsigned char ch : error) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << "got: " << error;
    }
}

TEST(OptionsTest, TakesNameEqualsValueAsTheSameAsTwoWords) {
    app::Options split, joined;
    std::string error;
    ASSERT_TRUE(
        app::Options::parse({"--window", "500x750", "--seed", "7", "--trace", "a=b.txt"}, split, error));
    // Only the first "=" separates name from value: "--trace=a=b.txt" is --trace with "a=b.txt".
    ASSERT_TRUE(app::Options::parse({"--window=500x750", "--seed=7", "--trace=a=b.txt"}, joined, error))
        << error;
    EXPECT_EQ(joined.windowWidth, split.windowWidth);
    EXPECT_EQ(joined.windowHeight, split.windowHeight);
    EXPECT_EQ(joined.seed, split.seed);
    EXPECT_EQ(joined.traceFile, "a=b.txt");
    EXPECT_TRUE(joined.windowGiven);
}

TEST(OptionsTest, VersionAndBothHelpSpellingsAreFlags) {
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::Options::parse({"--version"}, o, error));
    EXPECT_TRUE(o.version);
    ASSERT_TRUE(app::Options::parse({"-h"}, o, error));
    EXPECT_TRUE(o.help);
    // The man page is made from this text; help2man reads it from "Usage:" on.
    EXPECT_EQ(std::string(app::Options::usage()).rfind("Usage: mendora ", 0), 0u);
    EXPECT_NE(std::string(app::Options::usage()).find("-h, --help"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(std::string(app::Options::versionLine()).rfind("mendora ", 0), 0u);
}

// The documented option table and --help come from different hands; each
// option --help lists has its row there and the table lists no other.
TEST(OptionsTest, TheDocumentedTableListsExactlyTheOptionsOfTheHelp) {
    std::ifstream doc(MENDORA_PROGRAM_DOC);
    // Stops here when the document cannot be opened, instead of reporting every option as lacking
    // its row.
    ASSERT_TRUE(doc) << MENDORA_PROGRAM_DOC;
    std::vector<std::string> rows;
    bool inTable = false;
    for (std::string line; std::getline(doc, line);) {
        if (line == "| option | what |") {
            inTable = true;
        } else if (inTable && line.rfind("| `", 0) == 0) {
            // "| `-h`, `--help` | ..." names "-h, --help".
            std::string cell = line.substr(2, line.find(" | ", 2) - 2);
            std::erase(cell, '`');
            rows.push_back(cell);
        } else if (inTable && line.rfind("|---", 0) != 0) {
            // The "|---" line under the header gets past both branches; any other line that is not
            // a row ends the table, so later tables in the document are not read.
            break;
        }
    }
    std::vector<std::string> options = app::Options::synopses();
    // Sorting both sides leaves the order of rows free, while a row listed twice still makes the
    // lists differ.
    std::sort(rows.begin(), rows.end());
    std::sort(options.begin(), options.end());
    EXPECT_EQ(rows, options);
}

}  // namespace
