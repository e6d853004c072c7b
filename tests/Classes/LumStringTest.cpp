/*
 * Checks LumString's number formatting, digit test, case change, trimming and replacing on fixed
 * inputs. The functions under test are static, so the tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "Classes/LumString.h"

using lum::LumString;

TEST(LumString, NumbersFormatLikePrintf) {
    EXPECT_EQ(LumString::int2String(9), "9");
    EXPECT_EQ(LumString::int2String(-12), "-12");
    EXPECT_EQ(LumString::int2String(int64_t{1} << 32), "4294967296");
    EXPECT_EQ(LumString::double2String(0.5), "0.500000");
    // 1e300 prints 301 digits before the point; the point and six decimals add the other 7
    // characters.
    EXPECT_EQ(LumString::double2String(1e300).size(), 301u + 7u);
}

TEST(LumString, DigitsCaseAndTrim) {
    EXPECT_FALSE(LumString::isDigit("12a"));
    EXPECT_TRUE(LumString::isDigit(""));
    EXPECT_TRUE(LumString::isDigit("0123"));
    // The two UTF-8 bytes after the Z stay as they are: only ASCII letters change case.
    EXPECT_EQ(LumString::toUpper(std::string("abZ\xc3\xa9")), "ABZ\xc3\xa9");
    std::string s = "MiXeD";
    LumString::toLower(s);
    EXPECT_EQ(s, "mixed");
    // Trimming takes spaces only, so the tab stops it and stays.
    EXPECT_EQ(LumString::trim(std::string("  x\t ")), "x\t");
    EXPECT_EQ(LumString::ltrim(std::string("  x ")), "x ");
    EXPECT_EQ(LumString::rtrim(std::string("   ")), "");
}

TEST(LumString, ReplaceEveryOccurrenceOnce) {
    struct Case {
        const char *text, *from, *to, *expected;
    } cases[] = {
        {"aXa", "a", "b", "bXb"},
        {"aXa", "a", "aa", "aaXaa"},  // a replacement containing the text does not loop
        {"$name$ is $name$", "$name$", "Tom", "Tom is Tom"},
        {"abc", "", "z", "abc"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LumString::replace(std::string(c.text), c.from, c.to), c.expected) << c.text;
        std::string inPlace = c.text;
        LumString::replace(inPlace, std::string(c.from), std::string(c.to));
        EXPECT_EQ(inPlace, c.expected) << c.text;
    }
}
