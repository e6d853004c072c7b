// Timers and per-frame updates on the virtual clock (frames of 1/60 s).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "support/HeadlessDirector.h"

namespace engine {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    // The frame in progress is already counted while callbacks run, so a timer that fires in the
    // first step reads 1.
    uint64_t frame() const { return Director::getInstance()->getTotalFrames(); }
    Node* addNode() {
        Node* node = Node::create();
        headless.scene()->addChild(node);
        return node;
    }

    std::vector<std::string> log;
    test::HeadlessDirector headless;
};

TEST_F(SchedulerTest, TimersFireOnExactFrames) {
    const struct {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<uint64_t> frames;
    } cases[] = {
        {"every frame", 0, 4, 0, {1, 2, 3, 4, 5}},
        {"half a second, repeat 2", 0.5f, 2, 0, {30, 60, 90}},
        {"delay then interval", 0.1f, 2, 0.25f, {15, 21, 27}},
        {"once after a delay", 0, 0, 0.5f, {30}},
        {"once, no delay", 0, 0, 0, {1}},
        {"forever", 1.0f, Scheduler::kRepeatForever, 0, {60, 120, 180}},
    };
    // The repeat value counts calls after the first, so 4 gives five calls. A delay takes the
    // place of the first interval: 0.25 s is 15 frames, and intervals of 0.1 s then add 6 frames
    // each, for 15, 21 and 27.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new director for each case starts the frame count again from zero, so the expected
        // frame numbers do not depend on earlier cases. The 200 steps end before the endless
        // timer's fourth call at 240.
        test::HeadlessDirector fresh;
        Node* node = Node::create();
        fresh.scene()->addChild(node);
        std::vector<uint64_t> calls;
        node->schedule([&](float) { calls.push_back(frame()); }, c.interval, c.repeat, c.delay, "t");
        fresh.step(200);
        EXPECT_EQ(calls, c.frames);
        // A timer that has used up its repeats must remove itself, while the endless one is still
        // scheduled.
        if (c.repeat != Scheduler::kRepeatForever) {
            EXPECT_FALSE(node->isScheduled("t"));
        }
    }
}

TEST_F(SchedulerTest, ScheduleOnceAndTheTimeHandedToCallbacks) {
    Node* node = addNode();
    std::vector<float> dts;
    node->schedule([&](float dt) { dts.push_back(dt); }, 0.25f, "quarter");
    uint64_t onceAt = 0;
    node->scheduleOnce([&](float) { onceAt = frame(); }, 0.75f, "once");
    headless.step(60);
    EXPECT_EQ(onceAt, 45u);
    // Sixty frames are one second, so calls fall on frames 15, 30, 45 and 60. Each is handed the
    // time since its previous call, 0.25 s, and not the length of a frame.
    ASSERT_EQ(dts.size(), 4u);
    for (float dt : dts) EXPECT_NEAR(dt, 0.25f, 1e-4f);
}

TEST_F(SchedulerTest, AHitchCallsOnceAndKeepsThePhase) {
    Node* node = addNode();
    std::vector<uint64_t> calls;
    node->schedule([&](float) { calls.push_back(frame()); }, 0.1f, "t");
    headless.step(3);                          // 0.05 s
    Director::getInstance()->mainLoop(1.02f);  // frame 4: 1.07 s, ten intervals skipped
    EXPECT_EQ(calls, (std::vector<uint64_t>{4}));
    // The next call stays on the original grid of 0.1 s steps. Counting a full interval from the
    // late call at 1.07 s would put it at 1.17 s, after these two frames.
    headless.step(2);  // 1.1033 s: due again at 1.1
    EXPECT_EQ(calls, (std::vector<uint64_t>{4, 6}));
}

TEST_F(SchedulerTest, UnschedulingFromInsideACallbackIsSafe) {
    Node* node = addNode();
    int self = 0, other = 0, later = 0;
    node->schedule(
        [&](float) {
            ++self;
            // The timer removes itself while its own function is running, and the next line still
            // reads the captured node. The function object therefore has to stay alive until it
            // returns.
            node->unschedule("self");
            node->unschedule("other");
        },
        "self");
    node->schedule([&](float) { ++other; }, "other");
    node->schedule([&](float) { ++later; }, "later");
    headless.step(3);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);  // removed before its turn in the same frame
    // Two removals during the pass must not make it skip the timer behind them, so this one runs
    // in each of the three frames.
    EXPECT_EQ(later, 3);
}

TEST_F(SchedulerTest, TimersAddedOrReplacedInsideACallbackStartNextFrame) {
    Node* node = addNode();
    std::vector<std::string> calls;
    node->scheduleOnce(
        [&](float) {
            calls.push_back("first@" + std::to_string(frame()));
            node->schedule([&](float) { calls.push_back("added@" + std::to_string(frame())); }, 0, 0, 0,
                           "added");
            // Same key as the running timer: the new one replaces it.
            node->scheduleOnce([&](float) { calls.push_back("again@" + std::to_string(frame())); }, 0,
                               "first");
        },
        0, "first");
    headless.step(4);
    // Even with no interval or delay, a timer made inside a callback waits for the next frame;
    // otherwise one that keeps rescheduling itself could hold up the frame without end. Four steps
    // give three entries, as none of them repeats.
    EXPECT_EQ(calls, (std::vector<std::string>{"first@1", "added@2", "again@2"}));
}

TEST_F(SchedulerTest, ReplacingANodesOnlyTimerOutsideAPassKeepsTheNewOne) {
    Node* node = addNode();
    std::vector<std::string> calls;
    // Two presses within the delay: the second replaces the first, and it must still fire.
    node->scheduleOnce([&](float) { calls.push_back("first"); }, 0.3f, "debounce");
    headless.step(6);
    node->scheduleOnce([&](float) { calls.push_back("second@" + std::to_string(frame())); }, 0.3f,
                       "debounce");
    EXPECT_TRUE(node->isScheduled("debounce"));
    headless.step(30);
    // The new timer starts its own 0.3 s, or 18 frames, at frame 6 and fires at 24. The replaced
    // one would have fired at 18.
    EXPECT_EQ(calls, (std::vector<std::string>{"second@24"}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderAndAfterTimers) {
    struct Updating : Node {
        std::vector<std::string>* out;
        std::string label;
        void update(float) override { out->push_back(label); }
    };
    auto make = [&](const char* label, int priority) {
        auto* n = new Updating();
        n->out = &log;
        n->label = label;
        n->autorelease();
        headless.scene()->addChild(n);
        n->scheduleUpdateWithPriority(priority);
        return n;
    };
    make("p5", 5);
    make("p0a", 0);
    make("m1", -1);
    make("p0b", 0);
    // Added last and still expected first, since timers run before updates whatever their
    // priority. Among the updates lower numbers go first, and the two with priority 0 keep the
    // order in which they were scheduled.
    Node* timed = addNode();
    timed->schedule([&](float) { log.push_back("timer"); }, "t");
    headless.step();
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "m1", "p0a", "p0b", "p5"}));
}

TEST_F(SchedulerTest, TimersOfAnOffStageNodeWaitUntilItEnters) {
    Node* node = Node::create();
    // With no parent, the node would be destroyed when the first step drains the pool.
    RefPtr<Node> holder(node);
    std::vector<uint64_t> calls;
    node->schedule([&](float) { calls.push_back(frame()); }, 0.5f, "t");
    headless.step(40);
    EXPECT_TRUE(calls.empty());
    headless.scene()->addChild(node);  // enters after frame 40
    headless.step(40);
    // The clock starts on entering, not on scheduling: frame 40 plus 30 frames for 0.5 s.
    EXPECT_EQ(calls, (std::vector<uint64_t>{70}));
}

TEST_F(SchedulerTest, PauseStopsTheClockOfOneNode) {
    Node* node = addNode();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.5f, "t");
    headless.step(20);
    node->pause();
    headless.step(100);
    EXPECT_EQ(calls, 0);
    node->resume();
    // Twenty frames before the pause and ten after make the 30 that 0.5 s needs. A pause that
    // reset the elapsed time would leave the count at 0.
    headless.step(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, TimeScaleSpeedsUpEveryTimer) {
    Node* node = addNode();
    uint64_t at = 0;
    node->scheduleOnce([&](float) { at = frame(); }, 0.5f, "t");
    Director::getInstance()->getScheduler()->setTimeScale(2);
    headless.step(20);
    // At double speed each frame counts as 1/30 s, so 0.5 s takes 15 frames. The timer was
    // scheduled before the change and follows it all the same.
    EXPECT_EQ(at, 15u);
}

TEST_F(SchedulerTest, ANodeMayRemoveAndReleaseItselfFromItsTimer) {
    struct Counted : Node {
        int* destroyed;
        ~Counted() override { ++*destroyed; }
    };
    int destroyed = 0;
    auto* node = new Counted();
    node->destroyed = &destroyed;
    node->autorelease();
    headless.scene()->addChild(node);
    int calls = 0;
    node->schedule(
        [&](float) {
            ++calls;
            // This happens in the first frame, while the pool still holds its reference from
            // autorelease(), so the node is not destroyed under its own callback. By the end of
            // the steps it must be gone, exactly once.
            node->removeFromParent();  // cleanup unschedules this very timer
        },
        "bye");
    Node* other = addNode();
    int otherCalls = 0;
    other->schedule([&](float) { ++otherCalls; }, "keep");
    headless.step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(otherCalls, 3);
}

TEST_F(SchedulerTest, UnscheduleAllCallbacksFromInsideOneOfThem) {
    Node* node = addNode();
    int a = 0, b = 0, updates = 0;
    struct Updating : Node {
        int* count;
        void update(float) override { ++*count; }
    };
    auto* updating = new Updating();
    updating->count = &updates;
    updating->autorelease();
    headless.scene()->addChild(updating);
    updating->scheduleUpdate();
    node->schedule(
        [&](float) {
            ++a;
            // The timer b is still waiting for its turn in this pass, and updates run after
            // timers, so both are cancelled before their first call and stay at zero.
            node->unscheduleAllCallbacks();
            updating->unscheduleAllCallbacks();
        },
        "a");
    node->schedule([&](float) { ++b; }, "b");
    headless.step(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(updates, 0);
}

}  // namespace
}  // namespace engine
