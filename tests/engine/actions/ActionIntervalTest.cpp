// The concrete interval and instant actions on a node, sampled mid-way and at the end.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Actions.h"
#include "engine/base/Assert.h"
#include "engine/core/Scene.h"
#include "support/HeadlessDirector.h"

namespace engine {
namespace {

// Plays each action on a node with known starting values and compares the node's whole visible
// state at half time and at the end, so a property that should stay untouched is checked along
// with the one that moves. A sample is read from the node and compared with a hand-computed one
// from the case table. The later tests cover actions started outside the scene, clones, refused
// reverses and durations, and flips. Those that provoke an assertion make it non-fatal first,
// count it, and restore the setting before they end.
struct Sample {
    float position[2];
    float scale[2];
    float rotation;
    int opacity;
    int color[3];
    bool visible;
};

Sample sample(const Node* n) {
    return {{n->getPositionX(), n->getPositionY()},
            {n->getScaleX(), n->getScaleY()},
            n->getRotation(),
            n->getOpacity(),
            {n->getColor().r, n->getColor().g, n->getColor().b},
            n->isVisible()};
}

// Opacity and colour are whole numbers, so they may differ by 1: FadeIn from 200 to 255 is at
// 227.5 half way, and either rounding passes.
void expectSample(const Sample& a, const Sample& e) {
    EXPECT_NEAR(a.position[0], e.position[0], 1e-2);
    EXPECT_NEAR(a.position[1], e.position[1], 1e-2);
    EXPECT_NEAR(a.scale[0], e.scale[0], 1e-4);
    EXPECT_NEAR(a.scale[1], e.scale[1], 1e-4);
    EXPECT_NEAR(a.rotation, e.rotation, 1e-3);
    EXPECT_NEAR(a.opacity, e.opacity, 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.color[i], e.color[i], 1);
    EXPECT_EQ(a.visible, e.visible);
}

// The starting values differ from a fresh node's, so relative and absolute actions give different
// results. ScaleBy 3 takes scale 2 to 6, while RotateTo 10 goes up from 350 to 370, 20 degrees on,
// instead of 340 degrees back. TintBy adds 200 to a red of 100 and stops at 255.
TEST(ActionIntervalTest, EachActionHalfwayAndAtTheEnd) {
    // Every node starts at (10, 20), scale 2, rotation 350, opacity 200, colour (100, 100, 100).
    const struct {
        const char* name;
        std::function<Action*()> build;
        // State after 30 and after 60 frames.
        Sample half, end;
    } cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(1, {110, -80});
         },
         {{60, -30}, {2, 2}, 350, 200, {100, 100, 100}, true},
         {{110, -80}, {2, 2}, 350, 200, {100, 100, 100}, true}},
        {"JumpTo two hops",
         [] {
             // Half time falls between the two hops, so the node is back at y 20 with half of the
             // x distance done.
             return JumpTo::create(1, {110, 20}, 30, 2);
         },
         {{60, 20}, {2, 2}, 350, 200, {100, 100, 100}, true},
         {{110, 20}, {2, 2}, 350, 200, {100, 100, 100}, true}},
        {"ScaleBy",
         [] { return ScaleBy::create(1, 3, 0.5f); },
         {{10, 20}, {4, 1.5f}, 350, 200, {100, 100, 100}, true},
         {{10, 20}, {6, 1}, 350, 200, {100, 100, 100}, true}},
        {"RotateTo the short way",
         [] { return RotateTo::create(1, 10); },
         {{10, 20}, {2, 2}, 360, 200, {100, 100, 100}, true},
         {{10, 20}, {2, 2}, 370, 200, {100, 100, 100}, true}},
        {"RotateBy",
         [] { return RotateBy::create(1, -720); },
         {{10, 20}, {2, 2}, -10, 200, {100, 100, 100}, true},
         {{10, 20}, {2, 2}, -370, 200, {100, 100, 100}, true}},
        {"FadeOut",
         [] { return FadeOut::create(1); },
         {{10, 20}, {2, 2}, 350, 100, {100, 100, 100}, true},
         {{10, 20}, {2, 2}, 350, 0, {100, 100, 100}, true}},
        {"FadeIn",
         [] { return FadeIn::create(1); },
         {{10, 20}, {2, 2}, 350, 228, {100, 100, 100}, true},
         {{10, 20}, {2, 2}, 350, 255, {100, 100, 100}, true}},
        {"TintTo",
         [] { return TintTo::create(1, 200, 0, 100); },
         {{10, 20}, {2, 2}, 350, 200, {150, 50, 100}, true},
         {{10, 20}, {2, 2}, 350, 200, {200, 0, 100}, true}},
        {"TintBy clamps",
         [] { return TintBy::create(1, 200, -50, 0); },
         {{10, 20}, {2, 2}, 350, 200, {200, 75, 100}, true},
         {{10, 20}, {2, 2}, 350, 200, {255, 50, 100}, true}},
        {"Hide then Place",
         [] {
             // The sequence lasts only 0.25 s and is over by frame 15, so both samples show the
             // same final state.
             return Sequence::create(DelayTime::create(0.25f), Hide::create(), Place::create({1, 2}));
         },
         {{1, 2}, {2, 2}, 350, 200, {100, 100, 100}, false},
         {{1, 2}, {2, 2}, 350, 200, {100, 100, 100}, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::HeadlessDirector headless;
        Node* node = Node::create();
        node->setPosition(10, 20);
        node->setScale(2);
        node->setRotation(350);
        node->setOpacity(200);
        node->setColor({100, 100, 100});
        headless.scene()->addChild(node);
        node->runAction(c.build());
        headless.step(30);
        expectSample(sample(node), c.half);
        headless.step(30);
        expectSample(sample(node), c.end);
    }
}

TEST(ActionIntervalTest, AnActionRunBeforeTheNodeEntersStartsCountingWhenItDoes) {
    test::HeadlessDirector headless;
    Node* node = Node::create();
    // The node has no parent for the first 20 frames, so this reference keeps it alive until the
    // scene takes it.
    RefPtr<Node> holder(node);
    node->runAction(MoveBy::create(0.5f, {100, 0}));
    headless.step(20);
    // Had the time counted, 20 of the 30 frames would have moved it to about 66.7.
    EXPECT_EQ(node->getPositionX(), 0);
    headless.scene()->addChild(node);
    headless.step(15);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    headless.step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

TEST(ActionIntervalTest, CloneIsIndependentAndAbsoluteReversesAreRefused) {
    test::HeadlessDirector headless;
    Node* a = Node::create();
    Node* b = Node::create();
    headless.scene()->addChild(a);
    headless.scene()->addChild(b);
    auto* move = MoveBy::create(0.5f, {10, 0});
    a->runAction(move);
    // The clone is taken after the original was started, yet it must keep its own target and
    // elapsed time for both nodes to arrive at 10.
    b->runAction(move->clone());
    headless.step(30);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10);
    EXPECT_FLOAT_EQ(b->getPositionX(), 10);

    // The refused reverse raises an assertion, which is only counted while fatal is off. The
    // checks up to the restore are EXPECTs, which don't leave the test early, so the setting is
    // put back even if one fails.
    setAssertFatal(false);
    int before = assertCount();
    // A MoveTo knows its target but not where it will start, so it has no opposite. The call
    // asserts once and still returns a MoveTo, not null.
    auto* reversed = MoveTo::create(1, {5, 5})->reverse();
    EXPECT_EQ(assertCount() - before, 1);
    EXPECT_STREQ(reversed->className(), "MoveTo");
    setAssertFatal(true);
}

TEST(ActionIntervalDuration, ANonFiniteDurationIsRefusedAndTheActionTakesNoTime) {
    setAssertFatal(false);
    for (float seconds : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        const int before = assertCount();
        auto* move = MoveBy::create(seconds, {10, 0});
        EXPECT_EQ(assertCount() - before, 1) << seconds;
        // This also rules out a stored NaN, which equals nothing, not even itself.
        EXPECT_EQ(move->getDuration(), 0.f) << seconds;
    }
    setAssertFatal(true);
}

TEST(ActionIntervalTest, FlipReachesTheVirtualOfTheNode) {
    struct Flippable : Node {
        bool x = false, y = false;
        void setFlippedX(bool f) override { x = f; }
        void setFlippedY(bool f) override { y = f; }
    };
    test::HeadlessDirector headless;
    auto* node = new Flippable();
    // Gives the reference from new to the autorelease pool, leaving the scene as the owner once
    // the node is added.
    node->autorelease();
    headless.scene()->addChild(node);
    // All three steps are instant and run in order within one frame. The reversed FlipX(true) sets
    // false, so it undoes the first step while y stays flipped.
    node->runAction(
        Sequence::create(FlipX::create(true), FlipY::create(true), FlipX::create(true)->reverse()));
    headless.step();
    EXPECT_FALSE(node->x);
    EXPECT_TRUE(node->y);
}

}  // namespace
}  // namespace engine
