// The typed JSON readers: what each accepts, and that a refused value leaves
// the output alone so the caller can keep its default.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "engine/base/JsonRead.h"

using namespace engine;

namespace {

// Fails the calling test when the text isn't valid JSON, so a typo in a case can't pass as a
// refused value.
rapidjson::Document parse(const char* text) {
    rapidjson::Document doc;
    doc.Parse(text);
    EXPECT_FALSE(doc.HasParseError()) << text;
    return doc;
}

}  // namespace

TEST(JsonRead, NumbersMustBeFiniteAsFloats) {
    const struct {
        const char* json;
        bool ok;
        float value;
    } cases[] = {
        {"1.5", true, 1.5f},       {"-40", true, -40},
        {"3.4e38", true, 3.4e38f}, {"1e39", false, 7},  // finite as a double, infinite as a float
        {"-1e300", false, 7},      {"\"12\"", false, 7},
        {"true", false, 7},        {"null", false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // 7 is the value expected back in the refused cases, so comparing out shows both a correct
        // read and an untouched output.
        float out = 7;
        EXPECT_EQ(json::readNumber(parse(c.json), out), c.ok);
        EXPECT_EQ(out, c.value);
    }
}

TEST(JsonRead, PairsScalesBytesAndColours) {
    Vec2 v{9, 9};
    EXPECT_TRUE(json::readPair(parse("[1, -2]"), v));
    EXPECT_EQ(v, Vec2(1, -2));
    // In "[1, 1e39]" the first number is fine and the second too large for a float. The pair must
    // stay (9, 9), so x may not be written before y has been checked.
    for (const char* bad : {"[1]", "[1, 2, 3]", "[1, \"2\"]", "[1, 1e39]", "{}"}) {
        SCOPED_TRACE(bad);
        Vec2 kept{9, 9};
        EXPECT_FALSE(json::readPair(parse(bad), kept));
        EXPECT_EQ(kept, Vec2(9, 9));
    }

    // A single number sets both axes, a pair sets them one by one.
    EXPECT_TRUE(json::readScale(parse("2"), v));
    EXPECT_EQ(v, Vec2(2, 2));
    EXPECT_TRUE(json::readScale(parse("[2, 0.5]"), v));
    EXPECT_EQ(v, Vec2(2, 0.5f));
    EXPECT_FALSE(json::readScale(parse("1e40"), v));
    EXPECT_EQ(v, Vec2(2, 0.5f));

    int byte = 1;
    EXPECT_TRUE(json::readByte(parse("255"), byte));
    EXPECT_EQ(byte, 255);
    // byte still holds 255 from the read above, so a refused value that was clamped to 0 or cut to
    // 12 would show.
    for (const char* bad : {"256", "-1", "12.5"}) EXPECT_FALSE(json::readByte(parse(bad), byte)) << bad;
    EXPECT_EQ(byte, 255);

    Color4B color;
    // The number is how many channels the array must have: with 3 the alpha becomes 255, with 4 it
    // is read from the array, and a shorter array is refused.
    EXPECT_TRUE(json::readColor(parse("[10, 20, 30]"), 3, color));
    EXPECT_EQ(color, Color4B(10, 20, 30, 255));
    EXPECT_TRUE(json::readColor(parse("[10, 20, 30, 40]"), 4, color));
    EXPECT_EQ(color, Color4B(10, 20, 30, 40));
    EXPECT_FALSE(json::readColor(parse("[10, 20, 300]"), 3, color));
    EXPECT_FALSE(json::readColor(parse("[10, 20, 30]"), 4, color));
    EXPECT_EQ(color, Color4B(10, 20, 30, 40));
}
