// The action manager with a minimal action of the test's own: when actions
// step, wait, stop and die, and what a step may do to its own node.
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Assert.h"
#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/HeadlessDirector.h"

namespace engine {
namespace {

// Steps a fixed number of times, running `onStep` on each; counts its own life.
class ProbeAction : public Action {
public:
    // The pool owns the new action until the next drain, so a test that reads it after a step
    // needs a RefPtr or a manager that still holds it.
    static ProbeAction* create(int steps, int* alive = nullptr) {
        auto* action = new ProbeAction(steps, alive);
        action->autorelease();
        return action;
    }
    // The copy starts from zero steps and without onStep, but counts its life in the same counter.
    ProbeAction* clone() const override { return create(steps_, alive_); }
    ProbeAction* reverse() const override { return clone(); }
    void step(float) override {
        ++stepped;
        if (onStep) onStep();
    }
    void update(float) override {}
    bool isDone() const override { return stepped >= steps_; }
    // Counts first, then lets the base class clear the target.
    void stop() override {
        ++stops;
        Action::stop();
    }

    int stepped = 0;
    int stops = 0;
    std::function<void()> onStep;

private:
    ProbeAction(int steps, int* alive) : steps_(steps), alive_(alive) {
        if (alive_) ++*alive_;
    }
    ~ProbeAction() override {
        if (alive_) --*alive_;
    }
    int steps_;
    int* alive_;
};

// The destructor is private, so a node can't be deleted directly or put on the stack; it goes
// through its reference count.
class CountedNode : public Node {
public:
    static CountedNode* create(int* destroyed) {
        auto* node = new CountedNode(destroyed);
        node->autorelease();
        return node;
    }

private:
    explicit CountedNode(int* destroyed) : destroyed_(destroyed) {}
    ~CountedNode() override { ++*destroyed_; }
    int* destroyed_;
};

class ActionManagerTest : public ::testing::Test {
protected:
    // The counters stand before headless so that they outlive it: actions and nodes destroyed
    // along with the director still write to them.
    int alive = 0;
    int destroyed = 0;
    test::HeadlessDirector headless;
    Scene* scene = headless.scene();
};

TEST_F(ActionManagerTest, AFinishedActionIsStoppedOnceAndReleased) {
    Node* node = Node::create();
    scene->addChild(node);
    auto* probe = ProbeAction::create(3, &alive);
    // The manager drops the action when it is done, and the test reads it afterwards, so it needs
    // a reference of its own.
    RefPtr<ProbeAction> watch(probe);
    node->runAction(probe);
    EXPECT_EQ(probe->getTarget(), node);
    // Two steps more than the action needs, to show that it is neither stepped nor stopped again.
    headless.step(5);
    EXPECT_EQ(probe->stepped, 3);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(probe->getTarget(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    watch = nullptr;
    EXPECT_EQ(alive, 0);
}

TEST_F(ActionManagerTest, ActionsOfAnOffStageNodeWaitUntilItEnters) {
    Node* node = Node::create();
    // Without a parent the node would go at the first pool drain, and its action with it.
    RefPtr<Node> holder(node);
    auto* probe = ProbeAction::create(100);
    node->runAction(probe);
    headless.step(10);
    EXPECT_EQ(probe->stepped, 0);
    scene->addChild(node);
    headless.step(2);
    EXPECT_EQ(probe->stepped, 2);
    // false means no cleanup, so the action is kept but no longer stepped.
    node->removeFromParent(false);  // leaving pauses
    headless.step(2);
    EXPECT_EQ(probe->stepped, 2);
}

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    Node* node = Node::create();
    scene->addChild(node);
    auto* a = ProbeAction::create(100);
    auto* b = ProbeAction::create(100);
    auto* c = ProbeAction::create(100);
    a->setTag(1);
    b->setTag(2);
    c->setTag(2);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    // Of two actions with the same tag the one started first is found, and stopActionByTag stops
    // just that one, which leaves c.
    EXPECT_EQ(node->getActionByTag(2), b);
    node->stopActionByTag(2);
    EXPECT_EQ(node->getActionByTag(2), c);
    node->stopAllActionsByTag(2);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(a);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(a->stops, 1);
}

TEST_F(ActionManagerTest, AStepMayRemoveAndReleaseItsOwnNode) {
    auto* node = CountedNode::create(&destroyed);
    scene->addChild(node);
    auto* probe = ProbeAction::create(100, &alive);
    auto* sibling = ProbeAction::create(100, &alive);
    // The lambda holds a plain pointer; a counted one would form a ring of node, action and
    // lambda, and the node would not be destroyed.
    probe->onStep = [node] { node->removeFromParent(); };  // cleanup stops both actions
    node->runAction(probe);
    node->runAction(sibling);
    headless.step();  // the pool drain drops the last outside references
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(alive, 0);
    // Steps on with both gone, so an entry left behind in the manager would be used here.
    headless.step(2);
}

TEST_F(ActionManagerTest, AStepMayStopOtherNodesActionsAndStartNewOnes) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto* first = ProbeAction::create(100);
    auto* victim = ProbeAction::create(100);
    RefPtr<ProbeAction> keepVictim(victim);  // stopping releases it; the test still reads it
    auto* added = ProbeAction::create(100);
    first->onStep = [&] {
        // stepped is raised before onStep runs, so this is true on the first step alone; later
        // steps would otherwise start added again while it runs.
        if (first->stepped == 1) {
            b->stopAllActions();
            a->runAction(added);
        }
    };
    a->runAction(first);
    b->runAction(victim);
    headless.step();
    // a started its action first and is stepped first, so b's action is stopped before its turn in
    // the same pass.
    EXPECT_EQ(victim->stepped, 0);
    EXPECT_EQ(added->stepped, 0);  // added during the pass: starts next frame
    headless.step();
    EXPECT_EQ(added->stepped, 1);
}

// A running action doesn't keep its node alive: the pool held the one reference, and the node's
// end also empties the manager.
TEST_F(ActionManagerTest, ADestroyedNodeTakesItsActionsWithIt) {
    auto* node = CountedNode::create(&destroyed);
    node->runAction(ProbeAction::create(100, &alive));
    EXPECT_EQ(alive, 1);
    headless.step();  // never added to the stage: the drain destroys it
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RunningOneActionTwiceIsRefused) {
    // The refusal goes through an assertion, which has to be non-fatal for the test to go on. The
    // flag is shared, so it is set back at the end.
    setAssertFatal(false);
    int before = assertCount();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto* probe = ProbeAction::create(100);
    a->runAction(probe);
    // The action already has a target. The second call adds one assertion and changes nothing: the
    // action stays with a, and b gets none.
    b->runAction(probe);
    EXPECT_EQ(assertCount() - before, 1);
    EXPECT_EQ(probe->getTarget(), a);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    setAssertFatal(true);
}

}  // namespace
}  // namespace engine
