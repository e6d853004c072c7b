// Sequences: timing of each step and instant actions running exactly once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/HeadlessDirector.h"

namespace engine {
namespace {

// Logs each callback as its label and frame number, then compares the log with the order and
// frames a sequence should produce. The tests start sequences on a node in the scene, step 1/60 s
// at a time, and look at the log, the position and the number of actions still running. The
// fixture keeps one director for a whole test, so frame numbers go on counting between the cases
// of a table. The node is built from that director and has to be declared after it.
class SequenceTest : public ::testing::Test {
protected:
    uint64_t frame() const { return Director::getInstance()->getTotalFrames(); }
    // The label is copied into the callback, which runs long after the argument is gone.
    CallFunc* record(const std::string& label) {
        return CallFunc::create([this, label] { calls.push_back(label + "@" + std::to_string(frame())); });
    }

    std::vector<std::string> calls;
    test::HeadlessDirector headless;
    Node* node = [this] {
        Node* n = Node::create();
        headless.scene()->addChild(n);
        return n;
    }();
};

// The move takes 30 frames and the delay 15, so the call is due in frame 45: the log is still
// empty after 44 frames, and 30 more frames must not repeat it.
TEST_F(SequenceTest, MoveDelayCallFiresTheCallbackOnItsFrame) {
    node->runAction(
        Sequence::create(MoveBy::create(0.5f, {120, 0}), DelayTime::create(0.25f), record("done")));
    headless.step(15);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    headless.step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 120);  // the move ends on frame 30
    headless.step(14);
    EXPECT_TRUE(calls.empty());
    headless.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"done@45"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    headless.step(30);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SequenceTest, InstantsRunOnceEachAndInOrder) {
    const struct {
        const char* name;
        std::function<FiniteTimeAction*()> build;
        // Frames here count from the start of the case, not of the test.
        std::vector<std::string> expected;
    } cases[] = {
        {"all instants",
         [&] {
             return Sequence::create(record("a"), record("b"), Place::create({5, 5}));
         },
         {"a@1", "b@1"}},
        {"instant last", [&] { return Sequence::create(DelayTime::create(0.1f), record("end")); }, {"end@6"}},
        {"instant first",
         [&] { return Sequence::create(record("start"), DelayTime::create(0.1f)); },
         {"start@1"}},
        {"between two moves",
         [&] {
             return Sequence::create(MoveBy::create(0.1f, {1, 0}), record("mid"),
                                     MoveBy::create(0.1f, {1, 0}));
         },
         {"mid@6"}},
        {"nested, zero length",
         [&] {
             // Neither the nested sequence nor the zero delay takes up a frame, so both calls land
             // in the first.
             return Sequence::create(Sequence::create(record("in")), DelayTime::create(0), record("out"));
         },
         {"in@1", "out@1"}},
        {"empty", [&] { return Sequence::create(std::vector<FiniteTimeAction*>{}); }, {}},
        {"null entries skipped",
         [&] { return Sequence::create(record("x"), nullptr, record("y"), nullptr); },
         {"x@1", "y@1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        uint64_t start = frame();
        node->runAction(c.build());
        headless.step(30);
        std::vector<std::string> expected;
        for (const std::string& e : c.expected) {
            auto at = e.find('@');
            // Shifts the expected frame by where the case began. The second case starts after 30
            // frames, so its "end@6" becomes "end@36".
            expected.push_back(e.substr(0, at + 1) + std::to_string(start + std::stoul(e.substr(at + 1))));
        }
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(SequenceTest, ALongFrameRunsEverythingItSkippedOver) {
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), record("a"),
                                     MoveBy::create(0.1f, {0, 10}), record("b"), DelayTime::create(1)));
    // One frame of 0.5 s covers both moves, 0.2 s in all, and each must still reach its full
    // distance and fire its call. The closing delay of 1 s is left running.
    Director::getInstance()->mainLoop(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1"}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(SequenceTest, ReverseRunsTheReversedStepsBackwards) {
    auto* forward = Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 50}));
    // The way back undoes the last move first: (100, 50) after 60 frames, (100, 0) after 90, and x
    // at 0 after 120.
    node->runAction(Sequence::create(forward, forward->reverse()));
    headless.step(60);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    headless.step(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    headless.step(30);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
}

TEST_F(SequenceTest, ACallbackMayRemoveItsOwnNodeMidSequence) {
    int destroyed = 0;
    struct Counted : Node {
        int* count;
        // Counts destructions, so the test sees that the node is really freed, and only once.
        ~Counted() override { ++*count; }
    };
    auto* victim = new Counted();
    victim->count = &destroyed;
    victim->autorelease();
    headless.scene()->addChild(victim);
    // The second step removes the node that is running the sequence, and the scene was its lasting
    // owner. The step after it takes no time, so it belongs to the same frame 6 and is still
    // expected to run.
    victim->runAction(Sequence::create(DelayTime::create(0.1f),
                                       CallFunc::create([victim] { victim->removeFromParent(); }),
                                       record("after")));
    headless.step(10);
    EXPECT_EQ(destroyed, 1);
    // The rest of that one step still ran; nothing ran on a later frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"after@6"}));
}

TEST_F(SequenceTest, RemoveSelfTakesTheNodeOffAndStopsItsOtherActions) {
    Node* other = Node::create();
    // Keeps the node alive after RemoveSelf, so its parent, actions and angle can still be read.
    RefPtr<Node> holder(other);
    headless.scene()->addChild(other);
    other->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    other->runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create()));
    headless.step(12);
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    float angle = other->getRotation();
    headless.step(5);
    // The endless rotation would have added 30 degrees in these 5 frames had it survived the
    // removal.
    EXPECT_EQ(other->getRotation(), angle);
}

}  // namespace
}  // namespace engine
