// The magnified views' shared pieces, apart from either view: the wander
// paths and the lens outline both views cut their dark screen with.
#include <gtest/gtest.h>

#include "Classes/GUI/Game/MagnifiedView.h"

using engine::Vec2;

TEST(MagnifiedViewTest, EverySelectorInRangeNamesAClosedPathAndNoneOutside) {
    for (int index = 0; index < MagnifiedView::kMovePathCount; ++index) {
        SCOPED_TRACE(index);
        const MagnifiedView::MovePath* path = MagnifiedView::movePath(index);
        ASSERT_NE(path, nullptr);
        // A path that does not close walks its wanderer a little further off every round.
        Vec2 end;
        for (const Vec2& leg : *path) {
            EXPECT_GT(leg.length(), 0.0f);
            end += leg;
        }
        EXPECT_EQ(end, Vec2(0, 0));
    }
    for (int index : {-1, MagnifiedView::kMovePathCount, 1000})
        EXPECT_EQ(MagnifiedView::movePath(index), nullptr);
}

TEST(MagnifiedViewTest, TheLensOutlineGoesRoundJustInsideTheLensPicture) {
    struct Case {
        float width, height;
    } cases[] = {{240, 240}, {300, 180}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::vector<Vec2> outline = MagnifiedView::lensOutline(engine::Size(c.width, c.height));
        ASSERT_EQ(outline.size(), static_cast<size_t>(MagnifiedView::kLensPoints));
        // Inside the picture's ellipse, so the hole never shows past the lens rim, yet close to it.
        for (const Vec2& p : outline) {
            const float rx = p.x / (c.width / 2), ry = p.y / (c.height / 2);
            const float reach = rx * rx + ry * ry;
            EXPECT_LT(reach, 1.0f);
            EXPECT_GT(reach, 0.8f);
        }
    }
}
