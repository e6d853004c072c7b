// The record text formats: what the game would read as written is accepted,
// anything it would read differently is refused.
#include <gtest/gtest.h>

#include "Classes/Entity/TextFormat.h"

namespace {

// A space is accepted after the comma but not before it or ahead of the brace. Exponents and a
// missing leading zero are fine; hexadecimal and infinity are refused although C's strtod would
// take them.
TEST(TextFormatTest, PointsAcceptExactlyTwoNumbersInBraces) {
    struct Case {
        const char* text;
        bool ok;
        double x, y;
    };
    const Case cases[] = {
        {"{100,200}", true, 100, 200}, {"{-20.5, 3e2}", true, -20.5, 300},
        {"{0,0}", true, 0, 0},         {"{.5,-.25}", true, 0.5, -0.25},
        {"{1;2}", false, 0, 0},        {"{1,2", false, 0, 0},
        {"{1,2}x", false, 0, 0},       {"{1,2,3}", false, 0, 0},
        {"{1 ,2}", false, 0, 0},       {" {1,2}", false, 0, 0},
        {"{abc}", false, 0, 0},        {"", false, 0, 0},
        {"{0x10,2}", false, 0, 0},     {"{inf,2}", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::optional<engine::Vec2> p = TextFormat::point(c.text);
        EXPECT_EQ(p.has_value(), c.ok) << c.text;
        // Values are compared only for cases meant to parse: an empty optional must not be
        // dereferenced, and the zeros in refused cases are fillers.
        if (p && c.ok) {
            EXPECT_FLOAT_EQ(p->x, static_cast<float>(c.x)) << c.text;
            EXPECT_FLOAT_EQ(p->y, static_cast<float>(c.y)) << c.text;
        }
    }
}

TEST(TextFormatTest, RectanglesNeedFourNumbers) {
    std::optional<engine::Rect> r = TextFormat::rect("{30,20,100,-1.5}");
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->origin.x, 30);
    EXPECT_FLOAT_EQ(r->size.height, -1.5f);
    // 1e39 is well formed but exceeds the largest float, about 3.4e38, so it is refused. A
    // negative height, as above, is accepted.
    for (const char* bad :
         {"{30,20,100}", "{30,20,100,1,2}", "{1e39,0,1,1}", "{{30,20},{100,1}}", "[30,20,100,1]"})
        EXPECT_FALSE(TextFormat::rect(bad)) << bad;
}

TEST(TextFormatTest, IntListsAreDecimalIntegersOrEmpty) {
    struct Case {
        const char* text;
        // Comparing whole optionals keeps "{}", an accepted empty list, apart from refused text,
        // which is nullopt. 99999999999 is refused because it does not fit a 32-bit int.
        std::optional<std::vector<int>> want;
    };
    const Case cases[] = {
        {"{15,0}", std::vector<int>{15, 0}},
        {"{7}", std::vector<int>{7}},
        {"{}", std::vector<int>{}},
        {"{-1, 2,3}", std::vector<int>{-1, 2, 3}},
        {"{1.5}", std::nullopt},
        {"{1,,2}", std::nullopt},
        {"{1,2,}", std::nullopt},
        {"{1;2}", std::nullopt},
        {"1,2", std::nullopt},
        {"{1}{2}", std::nullopt},
        {"{99999999999}", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFormat::intList(c.text), c.want) << c.text;
}

TEST(TextFormatTest, PointListsAreSemicolonSeparatedPointsInBrackets) {
    std::optional<std::vector<engine::Vec2>> list = TextFormat::pointList("[{100,200};{300.5,-20}]");
    ASSERT_TRUE(list);
    // The size is asserted before element 1 is read, as indexing past the end would be undefined.
    ASSERT_EQ(list->size(), 2u);
    EXPECT_FLOAT_EQ((*list)[1].x, 300.5f);
    EXPECT_FLOAT_EQ((*list)[1].y, -20);
    // value() throws if the text was refused, so an empty list and a refusal cannot be confused.
    EXPECT_TRUE(TextFormat::pointList("[]").value().empty());
    for (const char* bad :
         {"[{100,200},{300,1}]", "[{-90;-110}]", "[{abc}]", "[{1,2};]", "{1,2}", "[{1,2}];"})
        EXPECT_FALSE(TextFormat::pointList(bad)) << bad;
}

}  // namespace
