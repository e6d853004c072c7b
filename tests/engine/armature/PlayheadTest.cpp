/*
 * Checks the clock that walks a movement's frames. Each advance is cut at the loop ends into spans
 * handed to a callback, with a mark when a span ends a loop or the movement. The callback's result
 * decides whether the walk goes on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/armature/Playhead.h"

namespace engine::armature {
namespace {

// Records the spans of each step as "from-to[+]" and the marks as "L" / "C".
struct Recorder {
    // The "+" shows that the start frame belongs to the span; without it that frame was already
    // covered by the span before.
    std::vector<std::string> spans;
    bool keepGoing = true;
    bool operator()(double from, double to, bool includeFrom, Playhead::Mark mark) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g-%g%s", from, to, includeFrom ? "+" : "");
        spans.push_back(buf);
        if (mark == Playhead::Mark::LoopComplete) spans.push_back("L");
        if (mark == Playhead::Mark::Complete) spans.push_back("C");
        return keepGoing;
    }
};

TEST(PlayheadTest, NonLoopingThirtyFramesEndsOnceAtTheThirtiethSixtiethOfASecond) {
    Playhead p;
    p.start(30, false);
    int completes = 0;
    int completedAtStep = -1;
    const float dt = 1.0f / 60;  // the scheduler's float step, at 60 frames per second
    for (int step = 1; step <= 60; ++step) {
        // The float step times 60 is not exactly 1, so the sum of thirty steps misses 30 by a tiny
        // amount. The end must still fall on step 30, and frame() must read exactly 30.
        p.advance(static_cast<double>(dt) * 60, [&](double, double, bool, Playhead::Mark mark) {
            if (mark == Playhead::Mark::Complete) {
                ++completes;
                completedAtStep = step;
            }
            return true;
        });
    }
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(completedAtStep, 30);
    EXPECT_FALSE(p.running());
    EXPECT_EQ(p.frame(), 30);
}

TEST(PlayheadTest, SpansCoverEveryFrameOnceAcrossLoops) {
    Playhead p;
    p.start(10, true);
    Recorder r;
    // The second step lands on the end, so frame 0 of the next loop is reported at once as "0-0+"
    // and the third step starts without "+". The last step splits 25 into 7 + 10 + 8.
    for (double step : {4.0, 6.0, 3.0, 25.0}) p.advance(step, r);
    const std::vector<std::string> expected = {"0-4+", "4-10", "L",     "0-0+", "0-3",
                                               "3-10", "L",    "0-10+", "L",    "0-8+"};
    EXPECT_EQ(r.spans, expected);
    EXPECT_EQ(p.loopsDone(), 3);
    EXPECT_DOUBLE_EQ(p.frame(), 8);
}

TEST(PlayheadTest, AFalseFromTheSpanStopsTheWalkAndAStoppedPlayheadIgnoresSteps) {
    Playhead p;
    p.start(5, true);
    Recorder r;
    r.keepGoing = false;
    // 12 frames over a length of 5 would give three spans; the false returned for the first ends
    // the walk there.
    p.advance(12, r);
    EXPECT_EQ(r.spans, (std::vector<std::string>{"0-5+", "L"}));
    p.stop();
    r.spans.clear();
    p.advance(1, r);
    EXPECT_TRUE(r.spans.empty());
}

TEST(PlayheadTest, AHugeOrSenselessStepDoesNotWalkEveryLoop) {
    struct Case {
        int duration;
        double frames;
    };
    // One callback per loop would mean a billion calls for the first case. The range checks on
    // frame() also fail for NaN, so a senseless step may not leak into the position.
    for (Case c : {Case{1, 1e9}, Case{30, 1e12}, Case{7, 1e300}, Case{5, INFINITY}, Case{5, NAN}}) {
        SCOPED_TRACE(::testing::Message() << c.duration << " frames, a step of " << c.frames);
        Playhead p;
        p.start(c.duration, true);
        int spans = 0;
        p.advance(c.frames, [&](double, double, bool, Playhead::Mark) {
            ++spans;
            return true;
        });
        EXPECT_LT(spans, 200);
        EXPECT_TRUE(p.running());
        EXPECT_GE(p.frame(), 0);
        EXPECT_LT(p.frame(), c.duration);
    }
}

}  // namespace
}  // namespace engine::armature
