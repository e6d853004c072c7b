/*
 * Checks the small text readers that turn braced lists into numbers, points and rectangles. They
 * accept damaged text and give zeros or an empty list for what they cannot read.
 */
#include <gtest/gtest.h>

#include "Classes/Entity/Utils.h"

using engine::Vec2;

TEST(Utils, SplitStringToIntReadsBracedLists) {
    // Without an opening brace nothing is read, but a missing closing brace is tolerated. An empty
    // or unreadable entry counts as 0, so later entries keep their places.
    struct Case {
        const char* text;
        std::vector<int> expected;
    } cases[] = {
        {"{15,0}", {15, 0}},   {"{}", {}},           {"{7}", {7}},      {"7,8", {}},
        {"{1,,2}", {1, 0, 2}}, {"{-3, 4}", {-3, 4}}, {"{x,5}", {0, 5}}, {"{1,2", {1, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::SplitStringToInt(c.text, ","), c.expected) << c.text;
}

TEST(Utils, LongListsAreReadWhole) {
    std::string text = "{";
    std::vector<int> expected;
    // One hundred four-digit numbers, 99 commas and two braces make 501 characters.
    for (int i = 0; i < 100; ++i) {
        text += (i ? "," : "") + std::to_string(1000 + i);
        expected.push_back(1000 + i);
    }
    text += "}";
    ASSERT_GT(text.size(), 127u);
    EXPECT_EQ(Utils::SplitStringToInt(text, ","), expected);
}

TEST(Utils, SplitStringToVec2ReadsPointLists) {
    auto points = Utils::SplitStringToVec2("[{100,200};{300.5,-20};{abc}]", ";");
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], Vec2(100, 200));
    EXPECT_EQ(points[1], Vec2(300.5f, -20));
    // An unreadable point stays in the list as zero, so the count still matches the text.
    EXPECT_EQ(points[2], Vec2(0, 0));
    EXPECT_TRUE(Utils::SplitStringToVec2("[]", ";").empty());
    EXPECT_TRUE(Utils::SplitStringToVec2("{1,2}", ";").empty());
}

TEST(Utils, PointsAndRectsKeepZeroForWhatIsMissing) {
    EXPECT_EQ(Utils::parsePoint("{5}"), Vec2(5, 0));
    EXPECT_EQ(Utils::parsePoint("nonsense"), Vec2(0, 0));
    EXPECT_EQ(Utils::parseRect("{1,2,3,4}"), engine::Rect(1, 2, 3, 4));
    EXPECT_EQ(Utils::parseRect(""), engine::Rect::ZERO);
}
