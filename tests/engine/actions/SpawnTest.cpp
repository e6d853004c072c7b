// Spawn: side-by-side actions, each finishing on its own time.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Scene.h"
#include "support/HeadlessDirector.h"

namespace engine {
namespace {

// Checks that a spawn lasts as long as its longest child, while each child starts in the first
// frame and lets go of its property once its own time is up.
TEST(SpawnTest, ChildrenRunTogetherAndShortOnesFinishFirst) {
    test::HeadlessDirector headless;
    Node* node = Node::create();
    headless.scene()->addChild(node);
    int calls = 0;
    auto* spawn = Spawn::create(MoveBy::create(1, {100, 0}), ScaleTo::create(0.5f, 3),
                                RotateBy::create(0.25f, 90), CallFunc::create([&] { ++calls; }));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node->runAction(spawn);
    headless.step();
    EXPECT_EQ(calls, 1);
    // After 30 frames the rotation has been over for 15 and the scaling has just finished, while
    // the move is half way.
    headless.step(29);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    node->setScale(1);  // a finished child no longer holds the scale
    headless.step(30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(calls, 1);
}

TEST(SpawnTest, MovesAndJumpsAddUp) {
    test::HeadlessDirector headless;
    Node* node = Node::create();
    headless.scene()->addChild(node);
    // Both children change the position, so each must add its own share instead of overwriting the
    // other's: half way, x comes from the move and y from the jump.
    node->runAction(Spawn::create(MoveBy::create(1, {100, 0}), JumpBy::create(1, {0, 0}, 40, 1)));
    headless.step(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3);  // top of the hop
    headless.step(30);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
}

}  // namespace
}  // namespace engine
