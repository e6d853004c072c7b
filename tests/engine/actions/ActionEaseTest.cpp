// Eased actions follow the standard curves: a ScaleTo from 1 to 2 under each
// easing, stepped frame by frame, against the closed-form values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/actions/ActionEase.h"
#include "engine/actions/Actions.h"
#include "engine/core/Scene.h"
#include "support/HeadlessDirector.h"

namespace engine {
namespace {

// Runs each easing class around a one-second ScaleTo and compares the node's scale, frame by
// frame, with the same curve written out independently in double precision. The helpers below feed
// the table of cases, where each entry pairs a factory for the eased action with its curve, and
// one loop plays the whole table. The remaining tests call the ease functions directly, reverse an
// eased move, and push an eased sequence past its end. A step counts as 1/60 s, so 60 steps play a
// one-second action.
constexpr double kPi = std::numbers::pi;
constexpr double kS = 1.70158;

// Four parabolas that meet at height 1, the floor the ball hits: at t = 1 / 2.75 the first gives
// 7.5625 / 2.75² = 1 and the second 0.25 + 0.75 = 1. The bounce in and in-out cases are built from
// this one by mirroring and halving.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

// A sine of period p, damped by 2^(-10t), around the target 1. The shift of p / 4 makes the sine
// -1 at t = 0, so the curve starts at exactly 0.
double elasticOut(double t, double p) {
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
}
double elasticIn(double t, double p) { return 1 - elasticOut(1 - t, p); }

struct EaseCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    std::function<double(double)> curve;
};

const EaseCase kCases[] = {
    {"in rate 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, [](double t) { return t * t; }},
    {"out rate 3", [](ActionInterval* a) { return EaseOut::create(a, 3); },
     [](double t) { return std::cbrt(t); }},
    {"in-out rate 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); },
     [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
    {"exponential in", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
     [](double t) { return std::pow(2, 10 * (t - 1)); }},
    {"exponential out", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
     [](double t) { return 1 - std::pow(2, -10 * t); }},
    {"exponential in-out", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
     [](double t) { return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : 1 - std::pow(2, 10 - 20 * t) / 2; }},
    {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); },
     [](double t) { return 1 - std::cos(t * kPi / 2); }},
    {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); },
     [](double t) { return std::sin(t * kPi / 2); }},
    {"sine in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); },
     [](double t) { return (1 - std::cos(kPi * t)) / 2; }},
    {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); },
     [](double t) { return t * t * ((kS + 1) * t - kS); }},
    {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); },
     [](double t) { return 1 + (t - 1) * (t - 1) * ((kS + 1) * (t - 1) + kS); }},
    {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); },
     [](double t) {
         // Each half plays in its own u, with the overshoot scaled by 1.525. At u = 1 both
         // branches give 0.5, so the halves join without a jump.
         double s = kS * 1.525, u = 2 * t;
         if (u < 1) return u * u * ((s + 1) * u - s) / 2;
         u -= 2;
         return (u * u * ((s + 1) * u + s) + 2) / 2;
     }},
    {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }, bounceOut},
    {"bounce in", [](ActionInterval* a) { return EaseBounceIn::create(a); },
     [](double t) { return 1 - bounceOut(1 - t); }},
    {"bounce in-out", [](ActionInterval* a) { return EaseBounceInOut::create(a); },
     [](double t) { return t < 0.5 ? (1 - bounceOut(1 - 2 * t)) / 2 : bounceOut(2 * t - 1) / 2 + 0.5; }},
    {"elastic out 0.3", [](ActionInterval* a) { return EaseElasticOut::create(a); },
     [](double t) { return elasticOut(t, 0.3); }},
    {"elastic out 0.5", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.5f); },
     [](double t) { return elasticOut(t, 0.5); }},
    {"elastic in 0.3", [](ActionInterval* a) { return EaseElasticIn::create(a); },
     [](double t) { return elasticIn(t, 0.3); }},
    {"elastic in-out 0.3", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
     [](double t) {
         // u runs from -1 to 1. At u = 0 the sine is -1, so both branches give 0.5.
         double u = 2 * t - 1, p = 0.3;
         if (u < 0) return -0.5 * std::pow(2, 10 * u) * std::sin((u - p / 4) * 2 * kPi / p);
         return 0.5 * std::pow(2, -10 * u) * std::sin((u - p / 4) * 2 * kPi / p) + 1;
     }},
};

TEST(ActionEaseTest, EasedScaleFollowsTheCurveFrameByFrame) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new director for each case, so no node, action or elapsed time carries over from the
        // case before.
        test::HeadlessDirector headless;
        Node* node = Node::create();
        headless.scene()->addChild(node);
        node->runAction(c.wrap(ScaleTo::create(1, 2)));
        for (int frame = 1; frame <= 60; ++frame) {
            headless.step();
            double t = frame / 60.0;
            // The last frame expects the target itself, because some formulas miss it: exponential
            // out gives 1 - 2^-10, about 0.99902, at t = 1, which is further off than the
            // tolerance allows.
            double expected = 1 + (frame == 60 ? 1 : c.curve(t));
            ASSERT_NEAR(node->getScaleX(), expected, 2e-4) << "frame " << frame;
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(node->getScaleX(), 2);  // lands exactly on the target
    }
}

TEST(ActionEaseTest, KnownValuesOfTheCurves) {
    // Values worth knowing by heart, independent of any formula above.
    EXPECT_NEAR(ease::bounceOut(0.5f), 0.765625, 1e-6);
    // 2^(10 * (0.5 - 1)) = 2^-5.
    EXPECT_NEAR(ease::exponentialIn(0.5f), 1.0 / 32, 1e-6);
    EXPECT_NEAR(ease::sineInOut(0.5f), 0.5, 1e-6);
    EXPECT_NEAR(ease::powerInOut(0.5f, 3), 0.5, 1e-6);
    EXPECT_LT(ease::backIn(0.3f), 0);   // backs up first
    EXPECT_GT(ease::backOut(0.7f), 1);  // overshoots, then settles
    // Half the amplitude is left at t = 0.1 and the sine stands at 30 degrees, so the value is 1 +
    // 0.5 * 0.5 = 1.25.
    EXPECT_GT(ease::elasticOut(0.1f, 0.3f), 1);
    // Both ends must be exact, with no tolerance. The plain elastic formula would end at about
    // 1.0005, and a node would come to rest beside its target.
    for (float t : {0.0f, 1.0f}) {
        EXPECT_EQ(ease::elasticOut(t, 0.3f), t);
        EXPECT_EQ(ease::elasticInOut(t, 0.3f), t);
        EXPECT_EQ(ease::exponentialOut(t), t);
    }
}

TEST(ActionEaseTest, ReverseUsesTheMirroredCurveOnTheReversedAction) {
    test::HeadlessDirector headless;
    Node* node = Node::create();
    headless.scene()->addChild(node);
    auto* reversed = EaseExponentialIn::create(MoveBy::create(1, {100, 0}))->reverse();
    EXPECT_STREQ(reversed->className(), "EaseExponentialOut");
    node->runAction(reversed);
    headless.step(30);
    // Exponential out has covered 1 - 2^-5 = 0.96875 of the way at half time, so x is -96.875. The
    // unmirrored curve would have covered only 1/32.
    EXPECT_NEAR(node->getPositionX(), -100 * (1 - std::pow(2, -5)), 1e-2);
    headless.step(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), -100);
}

TEST(ActionEaseTest, OvershootReachesTheLastActionOfAnEasedSequence) {
    test::HeadlessDirector headless;
    Node* node = Node::create();
    headless.scene()->addChild(node);
    int calls = 0;
    node->runAction(EaseBackOut::create(Sequence::create(
        MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {100, 0}), CallFunc::create([&] { ++calls; }))));
    float highest = 0;
    // Eased progress passes 1 from frame 23 on and peaks near 1.1, so the sequence is told it is
    // beyond its end long before frame 60. These 59 frames stop one short of the real end.
    for (int i = 0; i < 59; ++i) {
        headless.step();
        highest = std::max(highest, node->getPositionX());
    }
    EXPECT_GT(highest, 200);  // overshoots past the end
    EXPECT_EQ(calls, 0);      // the trailing call waits for the real end
    headless.step();
    EXPECT_FLOAT_EQ(node->getPositionX(), 200);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
