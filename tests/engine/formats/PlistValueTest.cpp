/*
 * Checks PlistValue::parse and the forgiving accessors of the tree it returns. A failed parse
 * shows in two places at once: the value that comes back is null, and the error string says what
 * went wrong. On a good tree, number() answers a missing or unsuitable value with the caller's
 * fallback, and find() gives null for an absent key.
 */
#include <gtest/gtest.h>

#include "engine/formats/PlistValue.h"

namespace engine {
namespace {

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

TEST(PlistValue, ReadsNestedValuesOfEveryKind) {
    std::string error;
    PlistValue v = PlistValue::parse(wrap(R"(
        <dict>
          <key>name</key><string>spark</string>
          <key>count</key><integer>12</integer>
          <key>scale</key><real>-0.25</real>
          <key>on</key><true/>
          <key>off</key><false/>
          <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
          <key>inner</key><dict><key>x</key><string>3.5</string></dict>
        </dict>)"),
                                     error);
    ASSERT_TRUE(v.isDict()) << error;
    EXPECT_EQ(v.string("name"), "spark");
    EXPECT_EQ(v.number("count", 0), 12);
    EXPECT_EQ(v.number("scale", 0), -0.25);
    // The fallback passed in is the opposite of the stored value here and in the next check, so an
    // accessor that merely returned its fallback would fail.
    EXPECT_TRUE(v.find("on")->toBool(false));
    EXPECT_FALSE(v.find("off")->toBool(true));
    ASSERT_TRUE(v.find("list")->isArray());
    ASSERT_EQ(v.find("list")->array().size(), 3u);
    EXPECT_EQ(v.find("list")->array()[1].toString(""), "two");
    EXPECT_TRUE(v.find("list")->array()[2].isDict());
    // Numbers written as strings, as some tools do, still read as numbers.
    EXPECT_EQ(v.find("inner")->number("x", 0), 3.5);
    // Missing keys and wrong kinds fall back.
    EXPECT_EQ(v.number("absent", 7), 7);
    // Text is read as a number only when it is one, so spark gives the fallback 7. The other
    // direction is not converted at all: the integer under count reads as an empty string.
    EXPECT_EQ(v.number("name", 7), 7);
    EXPECT_EQ(v.string("count"), "");
    EXPECT_EQ(v.find("absent"), nullptr);
}

TEST(PlistValue, ReportsWhatIsWrongAndWhere) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;  // part of the error
    };
    const Case cases[] = {
        {"not xml", "<plist><dict><key>a</key>", "line 1"},
        {"key without value", wrap("<dict>\n<key>a</key>\n</dict>"), "key \"a\" has no value"},
        {"two keys in a row", wrap("<dict><key>a</key><key>b</key><string/></dict>"),
         "key \"a\" has no value"},
        {"value where a key belongs", wrap("<dict><string>x</string></dict>"), "where a <key> belongs"},
        {"integer that is not a number", wrap("<dict><key>n</key><integer>12x</integer></dict>"),
         "not a number"},
        {"empty real", wrap("<dict><key>n</key><real></real></dict>"), "not a number"},
        {"unknown element", wrap("<dict><key>n</key><blob/></dict>"), "unknown element <blob>"},
        {"empty plist", "<plist></plist>", "holds no value"},
        {"line of the fault",
         wrap("<dict>\n<key>a</key>\n<integer>1</integer>\n<key>b</key>\n<integer>q</integer></dict>"),
         "line 6"},
    };
    for (const Case& c : cases) {
        std::string error;
        PlistValue v = PlistValue::parse(c.text, error);
        EXPECT_TRUE(v.isNull()) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST(PlistValue, LaterDuplicateKeyWins) {
    std::string error;
    PlistValue v = PlistValue::parse(
        wrap("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"), error);
    EXPECT_EQ(v.number("a", 0), 2);
}

TEST(PlistValue, DeepNestingIsRefusedNotRecursedIntoForever) {
    std::string body;
    // Each array is closed again, so the XML is well-formed and its depth is the only thing left
    // to refuse.
    for (int i = 0; i < 200; ++i) body += "<array>";
    for (int i = 0; i < 200; ++i) body += "</array>";
    std::string error;
    EXPECT_TRUE(PlistValue::parse(wrap(body), error).isNull());
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
