/*
 * Checks rectangle edges and the direction and inverse of 2D matrix transforms.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "engine/base/Mat4.h"
#include "engine/base/Rect.h"

using namespace engine;

// The last two arguments are a size, so the far corner is (40, 60), and it counts as inside.
TEST(Rect, ContainsPointIncludesEveryEdge) {
    Rect r(10, 20, 30, 40);
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{10, 20}, true},     {{40, 60}, true},      {{25, 20}, true},      {{10, 45}, true},
        {{9.99f, 30}, false}, {{40.01f, 30}, false}, {{25, 60.01f}, false}, {{25, 19.99f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Mat4, InverseUndoesAnAffineTransform) {
    Mat4 t =
        Mat4::translation(100, -50) * Mat4::rotationZ(std::numbers::pi_v<float> / 3) * Mat4::scaling(2, 0.5f);
    Vec2 p{7, 11};
    // There and back must give the same point; the tolerance absorbs float rounding.
    Vec2 back = t.inverse().transformPoint(t.transformPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

TEST(Mat4, RotationTurnsCounterClockwise) {
    Vec2 p = Mat4::rotationZ(std::numbers::pi_v<float> / 2).transformPoint({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
}
