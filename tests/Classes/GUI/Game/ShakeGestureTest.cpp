#include <gtest/gtest.h>

#include <vector>

#include "Classes/GUI/Game/ShakeGesture.h"

namespace {

struct Point {
    float x;
    float y;
    double t;
};

// Feeds the moves after a touch at the first point; the index of the move
// that made the shake, or -1.
int shakeAt(const std::vector<Point>& path) {
    ShakeGesture gesture;
    gesture.begin({path.front().x, path.front().y}, path.front().t);
    for (size_t i = 1; i < path.size(); ++i)
        if (gesture.move({path[i].x, path[i].y}, path[i].t)) return static_cast<int>(i);
    return -1;
}

// Back and forth along x between x0 - a and x0 + a, one turn every `step` seconds.
std::vector<Point> swings(float a, double step, int turns, float y = 500) {
    std::vector<Point> path{{300, y, 0}};
    for (int i = 1; i <= turns; ++i) path.push_back({300 + (i % 2 ? a : -a), y, i * step});
    return path;
}

}  // namespace

TEST(ShakeGestureTest, ThreeReversalsWithinASecondOfSwingsOfFortyUnitsAreAShake) {
    struct Case {
        const char* label;
        std::vector<Point> path;
        int shakeAt;
    };
    const Case cases[] = {
        // The first swing (300 to 325) is 25 long: only the turns after it count.
        {"swings of 50, quick", swings(25, 0.05, 6), 5},
        {"swings of 38 never count", swings(19, 0.05, 12), -1},
        {"swings of 40 just do", swings(20, 0.05, 6), 5},
        {"a turn every 0.4 s: three take 0.8 s", swings(30, 0.4, 6), 5},
        {"a turn every 0.6 s: never three in a second", swings(30, 0.6, 12), -1},
        {"up and down counts as well",
         {{300, 400, 0}, {300, 460, 0.05}, {300, 400, 0.1}, {300, 460, 0.15}, {300, 400, 0.2}},
         4},
        {"a tremble on the way does not turn the swing",
         {{300, 500, 0},
          {360, 500, 0.05},
          {350, 500, 0.08},
          {362, 500, 0.1},
          {300, 500, 0.15},
          {360, 500, 0.2},
          {300, 500, 0.25}},
         6},
        {"a slow drag is no shake", {{100, 500, 0}, {200, 500, 0.3}, {300, 500, 0.6}, {400, 500, 0.9}}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(shakeAt(c.path), c.shakeAt) << c.label;
}

TEST(ShakeGestureTest, ANewTouchAndAShakeStartTheCountAfresh) {
    ShakeGesture gesture;
    gesture.begin({300, 500}, 0);
    EXPECT_FALSE(gesture.move({360, 500}, 0.05));
    EXPECT_FALSE(gesture.move({300, 500}, 0.1));   // a turn
    EXPECT_FALSE(gesture.move({360, 500}, 0.15));  // and another
    gesture.begin({300, 500}, 0.2);                // the finger lifted and came back
    EXPECT_FALSE(gesture.move({360, 500}, 0.25));
    EXPECT_FALSE(gesture.move({300, 500}, 0.3));
    EXPECT_FALSE(gesture.move({360, 500}, 0.35));
    EXPECT_TRUE(gesture.move({300, 500}, 0.4));
    EXPECT_FALSE(gesture.move({360, 500}, 0.45)) << "one shake is not the start of the next";
}
