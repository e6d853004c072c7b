/*
 * Checks how app::Script turns script text into an ordered list of commands, and how it refuses
 * text it can't read. Accepted scripts go through parsed(), and the tests then compare the fields
 * of the resulting commands one by one. Rejected scripts call parse() directly, because there the
 * false return and the text left in `error` are what matters. The last test does the same for
 * load(), with paths that can't be read as a file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Script.h"

namespace {

using Op = app::ScriptCommand::Op;
using Kind = app::ScriptPoint::Kind;

// A failed parse is recorded but doesn't stop the test, and the script is still returned. Callers
// therefore ASSERT the number of commands before they index into the list.
app::Script parsed(const std::string& text) {
    app::Script script;
    std::string error;
    EXPECT_TRUE(app::Script::parse(text, "t.mendora", script, error)) << error;
    return script;
}

TEST(ScriptTest, ReadsEveryCommandWithItsArguments) {
    app::Script s = parsed(
        "# a comment line\n"
        "\n"
        "wait 0.5\n"
        "frames 3\n"
        "   tap 10,20   # trailing comment\n"
        "down @Button_start\n"
        "move #7+-3.5,4\n"
        "up 1.5,-2\n"
        "cancel\n"
        "drag 0,0 @monster-3-1 0.25\n"
        "key back\n"
        "key escape\n"
        "shake\n"
        "video-finished\n"
        "screenshot out/a.png\n"
        "dump\n"
        "quit\n");
    const auto& c = s.commands();
    // The text has 17 lines; the comment and the blank line yield no command, which leaves 15.
    ASSERT_EQ(c.size(), 15u);
    EXPECT_EQ(c[0].op, Op::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[2].op, Op::Tap);
    EXPECT_EQ(c[2].a.kind, Kind::Fixed);
    EXPECT_EQ(c[2].a.point, engine::Vec2(10, 20));
    EXPECT_EQ(c[3].a.kind, Kind::Name);
    EXPECT_EQ(c[3].a.name, "Button_start");
    EXPECT_EQ(c[4].a.kind, Kind::Tag);
    EXPECT_EQ(c[4].a.tag, 7);
    // In `#7+-3.5,4` the plus only separates the tag from the offset; the minus belongs to the
    // number, giving (-3.5, 4).
    EXPECT_EQ(c[4].a.offset, engine::Vec2(-3.5f, 4));
    EXPECT_EQ(c[5].a.point, engine::Vec2(1.5f, -2));
    EXPECT_EQ(c[6].op, Op::Cancel);
    EXPECT_EQ(c[7].op, Op::Drag);
    EXPECT_EQ(c[7].b.name, "monster-3-1");
    EXPECT_DOUBLE_EQ(c[7].seconds, 0.25);
    // `back` and `escape` are two spellings of the same key code.
    EXPECT_EQ(c[8].key, engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(c[9].key, engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(c[10].op, Op::Shake);
    EXPECT_EQ(c[11].op, Op::VideoFinished);
    EXPECT_EQ(c[12].file, "out/a.png");
    EXPECT_EQ(c[13].op, Op::Dump);
    EXPECT_EQ(c[14].op, Op::Quit);
    EXPECT_EQ(c[14].line, 17);
}

TEST(ScriptTest, WindowsLineEndsAndAByteOrderMarkAreFine) {
    // The three leading bytes are the UTF-8 byte order mark. If they stayed in the text, the first
    // word would no longer be `wait` and the parse would fail.
    app::Script s = parsed("\xEF\xBB\xBFwait 1\r\ntap 1,2\r\n\r\n# done\r\n");
    ASSERT_EQ(s.commands().size(), 2u);
    EXPECT_EQ(s.commands()[0].op, Op::Wait);
    EXPECT_EQ(s.commands()[1].a.point, engine::Vec2(1, 2));
    EXPECT_EQ(s.commands()[1].line, 2);
}

TEST(ScriptTest, OffsetsSplitFromNamesOnlyWhereTheyReadAsOffsets) {
    struct Case {
        const char* point;
        Kind kind;
        const char* name;
        engine::Vec2 offset;
    };
    // A plus starts an offset only if a full X,Y pair follows it. `@a+b+1,2` therefore splits at
    // its second plus into the name `a+b` and (1, 2), while `@x+1` has no comma and stays a name
    // as a whole.
    const Case cases[] = {
        {"@a+b", Kind::Name, "a+b", {0, 0}},  {"@a+b+1,2", Kind::Name, "a+b", {1, 2}},
        {"@x+1", Kind::Name, "x+1", {0, 0}},  {"@x+-1,-2", Kind::Name, "x", {-1, -2}},
        {"5,6+1,1", Kind::Fixed, "", {1, 1}},
    };
    for (const Case& c : cases) {
        app::Script s = parsed(std::string("tap ") + c.point + "\n");
        ASSERT_EQ(s.commands().size(), 1u);
        const app::ScriptPoint& p = s.commands()[0].a;
        EXPECT_EQ(p.kind, c.kind) << c.point;
        EXPECT_EQ(p.name, c.name) << c.point;
        // The offset is kept apart from the base: `5,6+1,1` carries (1, 1) here and isn't folded
        // into the point.
        EXPECT_EQ(p.offset, c.offset) << c.point;
        EXPECT_EQ(p.text, c.point);
    }
}

TEST(ScriptTest, OptionalSelectorsAndTraceWaits) {
    app::Script s = parsed(
        "tap ?@monster-5-1\n"
        "move ?#3+0,10\n"
        "drag ?@a+b @c 1\n"
        "wait-for 60 form-open 15 PerfectForm\n"
        "wait-for 2.5 scene # any scene change\n"
        "wait-for 1 notify ?x #comment\n");
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_TRUE(c[0].a.optional);
    EXPECT_EQ(c[0].a.kind, Kind::Name);
    EXPECT_EQ(c[0].a.name, "monster-5-1");
    EXPECT_EQ(c[0].a.text, "?@monster-5-1");
    EXPECT_TRUE(c[1].a.optional);
    EXPECT_EQ(c[1].a.tag, 3);
    EXPECT_EQ(c[1].a.offset, engine::Vec2(0, 10));
    EXPECT_EQ(c[2].a.name, "a+b");
    EXPECT_FALSE(c[2].b.optional) << "each point of a drag says so for itself";
    EXPECT_EQ(c[3].op, Op::WaitFor);
    EXPECT_DOUBLE_EQ(c[3].seconds, 60);
    EXPECT_EQ(c[3].traceKind, "form-open");
    EXPECT_EQ(c[3].traceFields, (std::vector<std::string>{"15", "PerfectForm"}));
    EXPECT_EQ(c[4].traceKind, "scene");
    EXPECT_TRUE(c[4].traceFields.empty());
    // `#comment` is dropped although no space follows its hash, whereas a tap's `#x` is read as a
    // point and refused. What a hash means depends on where it stands in the command.
    EXPECT_EQ(c[5].traceFields, (std::vector<std::string>{"?x"})) << "a field is any word";
}

TEST(ScriptTest, ABadLineStopsTheParseNamingFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Messages are matched as substrings, so many rows give only the telling part. Some rows guard
    // less obvious input: `inf`, which common number parsers accept, a tag too large for a 32-bit
    // int, and a trailing comment that must not count as the missing KIND.
    const Case cases[] = {
        {"jump 1,1", "t.mendora:2: unknown command \"jump\""},
        {"wait", "t.mendora:2: \"wait\" takes 1 argument (wait SECONDS), got 0"},
        {"wait -1", "t.mendora:2: \"-1\" is not a time in seconds"},
        {"wait soon", "\"soon\" is not a time"},
        {"wait inf", "\"inf\" is not a time"},
        {"frames 1.5", "\"1.5\" is not a frame count"},
        {"tap", "\"tap\" takes 1 argument (tap POINT), got 0"},
        {"tap 10", "point 10: expected X,Y, @NAME or #TAG"},
        {"tap 10,", "point 10,:"},
        {"tap 10,20 30,40", "\"tap\" takes 1 argument"},
        {"tap @", "point @: '@' needs a node name"},
        {"tap #x", "point #x: '#' needs a whole-number tag"},
        {"tap #99999999999", "point #99999999999"},
        {"drag 0,0 1,1", "\"drag\" takes 3 arguments (drag POINT POINT SECONDS), got 2"},
        {"key", "\"key\" takes 1 argument"},
        {"key hyper", "unknown key \"hyper\""},
        {"screenshot shot.jpg", "the file name must end in .png"},
        {"dump now", "\"dump\" takes 0 arguments"},
        {"tap ?10,20", "point ?10,20: '?' goes only before @NAME or #TAG"},
        {"tap ?", "point ?: '?' goes only before"},
        {"tap ?@", "point ?@: '@' needs a node name"},
        {"wait-for 5", "\"wait-for\" takes at least 2 arguments (wait-for SECONDS KIND [FIELD ...]), got 1"},
        {"wait-for 5 # no kind", "takes at least 2 arguments"},
        {"wait-for soon scene", "\"soon\" is not a time"},
    };
    // Each bad line stands second, between two valid ones, which is why the full messages say
    // `t.mendora:2`.
    for (const Case& c : cases) {
        app::Script script;
        std::string error;
        EXPECT_FALSE(
            app::Script::parse(std::string("frames 1\n") + c.line + "\nquit\n", "t.mendora", script, error))
            << c.line;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " -> " << error;
    }
}

// A hostile token is shown cut to 80 bytes with its length, and control
// bytes reach the message escaped, never raw.
TEST(ScriptTest, ErrorsShowABadTokenCutAndEscaped) {
    const std::string huge(5 << 20, 'n');
    // The 80-byte limit covers the token as written, marker included: `#` plus 79 letters are
    // shown, and the length is 5242880 + 1 = 5242881 bytes.
    const struct {
        std::string line;
        std::string shown;
    } cases[] = {
        {huge, "unknown command \"" + std::string(80, 'n') + "... (5242880 bytes)\""},
        {"tap #" + huge, "point #" + std::string(79, 'n') + "... (5242881 bytes): '#' needs"},
        {"key \x1b[2J\x07", "unknown key \"\\x1b[2J\\x07\""},
        {"wait \x1b]0;owned\x07", "\"\\x1b]0;owned\\x07\" is not a time"},
        // A multi-byte character is never cut in two.
        {"jump" + std::string(76, 'j') + "\xC3\xA9\xC3\xA9",
         "unknown command \"jump" + std::string(76, 'j') + "..."},
    };
    for (const auto& c : cases) {
        app::Script script;
        std::string error;
        EXPECT_FALSE(app::Script::parse(c.line + "\n", "t.mendora", script, error));
        EXPECT_NE(error.find(c.shown), std::string::npos) << error.substr(0, 300);
        EXPECT_LT(error.size(), 300u);
        // The cast is needed where char is signed, since the bytes of a multi-byte character would
        // otherwise be negative and fail the comparison. The bound also rules out line breaks, so
        // the message stays on one line.
        for (char ch : error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << error;
    }
}

TEST(ScriptTest, LoadReportsAFileThatCannotBeRead) {
    app::Script script;
    std::string error;
    EXPECT_FALSE(app::Script::load("/nonexistent/x.mendora", script, error));
    EXPECT_EQ(error, "/nonexistent/x.mendora: cannot open the script file");
    // A directory exists, and on Linux opening one for reading can succeed with only the read
    // failing. It must still give the same message as a missing file.
    EXPECT_FALSE(app::Script::load("/tmp", script, error));
    EXPECT_EQ(error, "/tmp: cannot open the script file");
}

}  // namespace
