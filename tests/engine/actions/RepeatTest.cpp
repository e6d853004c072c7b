// Repeat and RepeatForever: one run of the inner action per round.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Repeat.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/HeadlessDirector.h"

namespace engine {
namespace {

// Counts in which frames a repeated action reaches its callback. Each test starts one action on
// the node, steps the director, and compares the collected frame numbers or the position with
// whole rounds, where 0.1 s is 6 frames. The node is built from the director, so it must be
// declared after it.
class RepeatTest : public ::testing::Test {
protected:
    uint64_t frame() const { return Director::getInstance()->getTotalFrames(); }
    CallFunc* mark() {
        return CallFunc::create([this] { frames.push_back(frame()); });
    }

    std::vector<uint64_t> frames;
    test::HeadlessDirector headless;
    Node* node = [this] {
        Node* n = Node::create();
        headless.scene()->addChild(n);
        return n;
    }();
};

TEST_F(RepeatTest, ACallInsideARepeatedSequenceRunsOncePerRound) {
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), mark()), 3));
    headless.step(30);
    EXPECT_EQ(frames, (std::vector<uint64_t>{6, 12, 18}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Round two starts in frame 6, where round one ends, so its call doesn't wait for frame 7.
TEST_F(RepeatTest, CallsAtTheStartOfEachRoundRunAtTheRoundBoundary) {
    node->runAction(Repeat::create(Sequence::create(mark(), DelayTime::create(0.1f)), 3));
    headless.step(30);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 6, 12}));
}

TEST_F(RepeatTest, AZeroLengthRoundRepeatsAllAtOnce) {
    node->runAction(Repeat::create(Sequence::create(mark(), mark()), 3));
    headless.step(3);
    // Round brackets make this six entries of 1, two calls in each of three rounds.
    EXPECT_EQ(frames, (std::vector<uint64_t>(6, 1)));
}

TEST_F(RepeatTest, MovesAddUpOverRounds) {
    node->runAction(Repeat::create(MoveBy::create(0.25f, {10, 0}), 4));
    headless.step(30);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    // Four rounds fill 60 frames; the 10 beyond them must add nothing.
    headless.step(40);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40);
}

TEST_F(RepeatTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), mark())));
    headless.step(60);
    ASSERT_EQ(frames.size(), 10u);
    // A round that dropped its leftover time would let later calls drift off the multiples of 6.
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 6 * (i + 1));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// Unlike Repeat, an endless action can't play all its instant rounds at once, so it is held to one
// a frame.
TEST_F(RepeatTest, RepeatForeverOfAnInstantRoundRunsOncePerFrame) {
    node->runAction(RepeatForever::create(Sequence::create(mark())));
    headless.step(4);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3, 4}));
}

TEST_F(RepeatTest, StoppingByTagEndsAForeverAction) {
    auto* pulse = RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 1.5f), ScaleTo::create(0.2f, 1.0f), mark()));
    pulse->setTag(100003);
    node->runAction(pulse);
    headless.step(30);
    // One round is 0.2 + 0.2 s, or 24 frames; the next call would have come in frame 48.
    EXPECT_EQ(frames, (std::vector<uint64_t>{24}));
    ASSERT_EQ(node->getActionByTag(100003), pulse);
    node->stopActionByTag(100003);
    headless.step(60);
    EXPECT_EQ(frames.size(), 1u);
}

}  // namespace
}  // namespace engine
