/*
 * Checks which listeners the dispatcher calls for touches, keys and accelerometer samples, in what
 * order, and when it holds them back. The fixture runs a scene, and its helpers add nodes and
 * listeners that append to one shared log, so a single string comparison covers both who was
 * called and in what order. Input goes in through the dispatch calls, or through the queue calls
 * followed by a turn of the Director's main loop. Some tests also change or destroy listeners and
 * nodes while the dispatcher is going through them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

using namespace engine;

namespace {

using KeyCode = EventKeyboard::KeyCode;

// The members are public because the case tables hold lambdas that reach them through a
// DispatcherTest reference. Each TEST_F body sits in a derived class, which could not use
// protected members that way.
class DispatcherTest : public ::testing::Test {
public:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        d = EventDispatcher::getInstance();
    }
    void TearDown() override {
        // Both singletons go after each test, so listeners, active touches and the running scene
        // do not carry over. The pool is drained last to let go of the autoreleased nodes and
        // listeners the test made.
        EventDispatcher::destroyInstance();
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        Device::setAccelerometerEnabled(false);
    }

    /// A 100 × 100 node at (x, y) of its parent (anchor at its bottom left).
    Node* box(const std::string& name, float x, float y, Node* parent, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        n->setContentSize(Size(100, 100));
        n->setAnchorPoint(Vec2(0, 0));
        n->setPosition(x, y);
        parent->addChild(n, z);
        return n;
    }

    /// A touch listener on `node` that claims touches inside the node and logs
    /// "name:phase" for each call.
    EventListenerTouchOneByOne* listen(Node* node, bool swallow = true, bool claim = true) {
        auto* l = EventListenerTouchOneByOne::create();
        std::string name = node->getName();
        l->setSwallowTouches(swallow);
        // The callbacks copy the name and hold the node as a plain pointer, so a listener made
        // here does not keep its node alive. The tests that destroy nodes depend on that.
        l->onTouchBegan = [this, node, name, claim](Touch* t, Event* e) {
            log += name + ":began ";
            EXPECT_EQ(e->getCurrentTarget(), node);
            Vec2 p = node->convertToNodeSpace(t->getLocation());
            return claim && Rect(0, 0, 100, 100).containsPoint(p);
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log += name + ":moved "; };
        l->onTouchEnded = [this, name](Touch*, Event*) { log += name + ":ended "; };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log += name + ":cancelled "; };
        // Registration comes last, since a touch listener without onTouchBegan is refused, as
        // MisuseIsReportedAndRefused shows.
        d->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    EventListenerTouchOneByOne* listenFixed(const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log += name + ":began ";
            return false;
        };
        d->addEventListenerWithFixedPriority(l, priority);
        return l;
    }

    /// Down, move and lift one finger at `p`; the log of each phase, "|"-separated.
    std::string tap(Vec2 p, int id = 1) {
        std::string out;
        // The log is emptied before each phase, so a phase nobody hears leaves just its bar. A
        // touch whose claimer goes away during began reads "B:began | |" once trailing spaces are
        // cut.
        log.clear();
        d->dispatchTouchBegan(id, p);
        out += log + "| ";
        log.clear();
        d->dispatchTouchMoved(id, p + Vec2(1, 1));
        out += log + "| ";
        log.clear();
        d->dispatchTouchEnded(id, p + Vec2(2, 2));
        out += log;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

    Scene* scene = nullptr;
    EventDispatcher* d = nullptr;
    std::string log;
};

const Vec2 kOverlap{60, 60};  // inside both A at (0, 0) and B at (50, 50)

}  // namespace

TEST_F(DispatcherTest, TheFrontMostListenerGetsTheTouchFirst) {
    struct Case {
        const char* what;
        std::function<void(DispatcherTest&)> setup;
        const char* expected;  // began | moved | ended
    };
    const std::vector<Case> cases = {
        {"the later sibling is in front",
         [](DispatcherTest& t) {
             t.listen(t.box("A", 0, 0, t.scene));
             t.listen(t.box("B", 50, 50, t.scene));
         },
         "B:began | B:moved | B:ended"},
        {"a higher z-order is in front though added first",
         [](DispatcherTest& t) {
             t.listen(t.box("A", 0, 0, t.scene, 1));
             t.listen(t.box("B", 50, 50, t.scene, 0));
         },
         "A:began | A:moved | A:ended"},
        {"a child is in front of its parent",
         [](DispatcherTest& t) {
             Node* a = t.box("A", 0, 0, t.scene);
             t.listen(a);
             t.listen(t.box("B", 50, 50, a));
         },
         "B:began | B:moved | B:ended"},
        {"a child with a negative z-order is behind its parent",
         [](DispatcherTest& t) {
             Node* a = t.box("A", 0, 0, t.scene);
             t.listen(a);
             t.listen(t.box("B", 50, 50, a, -1));
         },
         "A:began | A:moved | A:ended"},
        {"a later sibling is in front of an earlier sibling's children",
         [](DispatcherTest& t) {
             // P sits at (-100, -100) and A at (100, 100) inside it, which puts A at (0, 0) in the
             // scene. A's z-order of 5 counts only among P's children, so B, added after P, is
             // still in front.
             Node* a = t.box("P", -100, -100, t.scene);
             t.listen(t.box("A", 100, 100, a, 5));
             t.listen(t.box("B", 50, 50, t.scene));
         },
         "B:began | B:moved | B:ended"},
        {"a front listener that does not swallow lets lower ones claim too",
         [](DispatcherTest& t) {
             t.listen(t.box("A", 0, 0, t.scene));
             t.listen(t.box("B", 50, 50, t.scene), false);
         },
         "B:began A:began | B:moved A:moved | B:ended A:ended"},
        {"a front listener that declines passes the touch on",
         [](DispatcherTest& t) {
             // Swallowing applies to a touch the listener claims. B swallows but returns false, so
             // A is asked next, and B hears neither moved nor ended.
             t.listen(t.box("A", 0, 0, t.scene));
             t.listen(t.box("B", 50, 50, t.scene), true, false);
         },
         "B:began A:began | A:moved | A:ended"},
        {"an invisible node gets no touch",
         [](DispatcherTest& t) {
             t.listen(t.box("A", 0, 0, t.scene));
             Node* b = t.box("B", 50, 50, t.scene);
             t.listen(b);
             b->setVisible(false);
         },
         "A:began | A:moved | A:ended"},
        {"a node under an invisible parent gets no touch",
         [](DispatcherTest& t) {
             t.listen(t.box("A", 0, 0, t.scene));
             Node* p = t.box("P", 0, 0, t.scene);
             t.listen(t.box("B", 50, 50, p));
             p->setVisible(false);
         },
         "A:began | A:moved | A:ended"},
        {"negative fixed priorities come first, positive ones last",
         [](DispatcherTest& t) {
             // Added in the order 2, 1, A, -1, -5, -1, they are called by rising priority with the
             // scene graph in the middle, and the two at -1 keep the order they were added in. A
             // must not swallow, or F+1 and F+2 would not be reached.
             t.listenFixed("F+2", 2);
             t.listenFixed("F+1", 1);
             t.listen(t.box("A", 0, 0, t.scene), false);
             t.listenFixed("F-1", -1);
             t.listenFixed("F-5", -5);
             t.listenFixed("F-1b", -1);
         },
         "F-5:began F-1:began F-1b:began A:began F+1:began F+2:began | A:moved | A:ended"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes of the case before would lie under the same tap. Fixed listeners belong to no
        // node, so clearing the scene alone would not remove them.
        scene->removeAllChildren();
        d->removeAllEventListeners();
        c.setup(*this);
        EXPECT_EQ(tap(kOverlap), c.expected);
    }
}

TEST_F(DispatcherTest, TouchesCarryStartPreviousAndCurrentLocations) {
    Node* a = box("A", 0, 0, scene);
    auto* l = EventListenerTouchOneByOne::create();
    std::vector<std::string> seen;
    // Writes the positions down during the call, so the comparison sees the touch as it was in
    // each phase.
    auto note = [&seen](const char* phase, Touch* t) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s id=%d at=%g,%g prev=%g,%g start=%g,%g", phase, t->getId(),
                      t->getLocation().x, t->getLocation().y, t->getPreviousLocation().x,
                      t->getPreviousLocation().y, t->getStartLocation().x, t->getStartLocation().y);
        seen.push_back(buf);
    };
    l->onTouchBegan = [&](Touch* t, Event*) {
        note("began", t);
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { note("moved", t); };
    l->onTouchEnded = [&](Touch* t, Event*) { note("ended", t); };
    d->addEventListenerWithSceneGraphPriority(l, a);
    d->dispatchTouchBegan(7, Vec2(10, 20));
    d->dispatchTouchMoved(7, Vec2(15, 30));
    d->dispatchTouchMoved(3, Vec2(99, 99));  // never began: ignored
    // The previous location is that of the last event delivered for this finger, (15, 30), while
    // the start stays at (10, 20). The stray move of finger 3 changes neither.
    d->dispatchTouchEnded(7, Vec2(16, 31));
    d->dispatchTouchEnded(7, Vec2(0, 0));  // already over: ignored
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "began id=7 at=10,20 prev=10,20 start=10,20",
                        "moved id=7 at=15,30 prev=10,20 start=10,20",
                        "ended id=7 at=16,31 prev=15,30 start=10,20",
                    }));
    EXPECT_EQ(d->getActiveTouchCount(), 0u);
    EXPECT_TRUE(l->getClaimedTouches().empty());
}

TEST_F(DispatcherTest, TwoFingersAreRoutedToTheirOwnClaimers) {
    listen(box("A", 0, 0, scene));
    listen(box("B", 200, 200, scene));
    d->dispatchTouchBegan(1, Vec2(10, 10));
    d->dispatchTouchBegan(2, Vec2(210, 210));
    log.clear();
    // The moves come in the opposite order to the downs, and the log follows them: each id goes to
    // the listener that claimed it, wherever that listener stands in the touch order.
    d->dispatchTouchMoved(2, Vec2(220, 220));
    d->dispatchTouchMoved(1, Vec2(20, 20));
    d->dispatchTouchEnded(1, Vec2(20, 20));
    d->dispatchTouchCancelled(2, Vec2(220, 220));
    EXPECT_EQ(log, "B:moved A:moved A:ended B:cancelled ");
}

TEST_F(DispatcherTest, AFingerThatGoesDownAgainCancelsItsLostTouch) {
    listen(box("A", 0, 0, scene));
    d->dispatchTouchBegan(1, Vec2(10, 10));
    // Finger 1 is still down, so its first touch counts as lost. A gets cancelled for it before
    // began for the new one, and one touch stays active, not two.
    d->dispatchTouchBegan(1, Vec2(20, 20));
    EXPECT_EQ(log, "A:began A:cancelled A:began ");
    EXPECT_EQ(d->getActiveTouchCount(), 1u);
}

TEST_F(DispatcherTest, ListenersPauseOffStageAndGoAtCleanup) {
    Node* a = box("A", 0, 0, scene);
    Node* b = box("B", 50, 50, scene);
    listen(a);
    listen(b);
    // Leaving the scene drops the parent's reference, so the test holds its own to be able to add
    // the node again.
    RefPtr<Node> keepB(b);

    b->removeFromParent(false);  // off stage, listener kept
    EXPECT_EQ(d->getListenerCount(), 2u);
    EXPECT_EQ(tap(kOverlap), "A:began | A:moved | A:ended");

    scene->addChild(b);  // back on stage
    EXPECT_EQ(tap(kOverlap), "B:began | B:moved | B:ended");

    // An explicit pause is kept apart from being off stage. Adding the node again lifts the second
    // but not the first, which takes a resume.
    d->pauseEventListenersForTarget(b);
    EXPECT_EQ(tap(kOverlap), "A:began | A:moved | A:ended");
    b->removeFromParent(false);
    scene->addChild(b);  // entering again does not undo an explicit pause
    EXPECT_EQ(tap(kOverlap), "A:began | A:moved | A:ended");
    d->resumeEventListenersForTarget(b);
    EXPECT_EQ(tap(kOverlap), "B:began | B:moved | B:ended");

    b->removeFromParent(true);  // cleanup drops its listener
    EXPECT_EQ(d->getListenerCount(), 1u);
    scene->addChild(b);
    EXPECT_EQ(tap(kOverlap), "A:began | A:moved | A:ended");

    // A node destroyed without cleanup takes its listener with it.
    {
        Node* c = Node::create();
        // Once the drain gives up the pool's reference this one is the last, so the release below
        // destroys the node at once and the count can be checked right after.
        c->retain();
        AutoreleasePool::current().drain();
        listen(c);
        EXPECT_EQ(d->getListenerCount(), 2u);
        c->release();
    }
    EXPECT_EQ(d->getListenerCount(), 1u);

    // A listener added to a node that is not on stage waits for it.
    RefPtr<Node> later = box("L", 50, 50, Node::create());
    listen(later);
    EXPECT_EQ(tap(kOverlap), "A:began | A:moved | A:ended");
    // The node leaves its temporary parent before the scene takes it, and passing false keeps its
    // listener through the move.
    later->removeFromParent(false);
    scene->addChild(later);
    EXPECT_EQ(tap(kOverlap), "L:began | L:moved | L:ended");
}

TEST_F(DispatcherTest, AClaimedTouchEndsOnItsClaimerEvenWhenItsNodeIsHidden) {
    Node* a = box("A", 0, 0, scene);
    listen(a);
    d->dispatchTouchBegan(1, Vec2(10, 10));
    // Visibility matters when a touch begins. One already claimed still goes to its listener,
    // which is not left waiting for an end.
    a->setVisible(false);
    d->dispatchTouchMoved(1, Vec2(12, 12));
    d->dispatchTouchEnded(1, Vec2(14, 14));
    EXPECT_EQ(log, "A:began A:moved A:ended ");
}

TEST_F(DispatcherTest, CallbacksMayChangeListenersAndNodes) {
    Node* a = box("A", 0, 0, scene);
    Node* b = box("B", 50, 50, scene);
    auto* la = listen(a, false);
    auto* lb = EventListenerTouchOneByOne::create();
    Node* c = nullptr;
    // Returning true claims the touch for a listener that has just gone with its node, so moved
    // and ended find nobody. The locals are captured by reference and have to outlive the
    // dispatch.
    lb->onTouchBegan = [&](Touch*, Event*) {
        log += "B:began ";
        d->removeEventListener(la);   // A is not called in this dispatch
        c = box("C", 50, 50, scene);  // in front, but first hears the next touch
        listen(c);
        b->removeFromParent(true);  // B's own node goes (and its listener with it)
        return true;
    };
    lb->onTouchEnded = [&](Touch*, Event*) { log += "B:ended "; };
    d->addEventListenerWithSceneGraphPriority(lb, b);

    EXPECT_EQ(tap(kOverlap), "B:began | |");
    EXPECT_EQ(d->getListenerCount(), 1u);
    // Gives up the pool's references to what the callback removed, B's node among them, so b must
    // not be used after this.
    AutoreleasePool::current().drain();
    EXPECT_EQ(tap(kOverlap), "C:began | C:moved | C:ended");

    // A listener that removes itself while handling moved gets no ended.
    auto* self = listen(box("D", 50, 50, scene));
    self->onTouchMoved = [&](Touch*, Event*) {
        log += "D:moved ";
        d->removeEventListener(self);
    };
    EXPECT_EQ(tap(kOverlap), "D:began | D:moved |");
}

TEST_F(DispatcherTest, QueuedInputArrivesAtTheStartOfTheNextFrame) {
    Node* a = box("A", 0, 0, scene);
    listen(a);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event*) {
        log += std::string("key:") + EventKeyboard::nameOf(k) + " ";
    };
    d->addEventListenerWithSceneGraphPriority(keys, a);

    d->queueTouchBegan(1, Vec2(10, 10));
    d->queueTouchEnded(1, Vec2(10, 10));
    d->queueKey(KeyCode::KEY_ESCAPE, false);
    EXPECT_EQ(log, "");
    Director::getInstance()->stopAnimation();
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(log, "");  // a stopped loop delivers nothing; the input waits
    Director::getInstance()->startAnimation();
    Director::getInstance()->mainLoop(1.0f / 60);
    // One turn delivers the whole queue in the order it was filled, and Escape comes out under the
    // name back.
    EXPECT_EQ(log, "A:began A:ended key:back ");
    log.clear();
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(log, "");
}

TEST_F(DispatcherTest, EveryActiveKeyListenerHearsTheBackKeyUntilOneStopsIt) {
    Node* a = box("A", 0, 0, scene);
    Node* b = box("B", 0, 0, scene);
    Node* hidden = box("H", 0, 0, scene);
    hidden->setVisible(false);
    RefPtr<Node> off = Node::create();
    // Makes a listener that logs both directions and, when stop is set, ends a release there;
    // presses go on to the others. The caller registers it, so one maker serves both kinds of
    // priority.
    auto keyListener = [&](const std::string& name, bool stop) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name](KeyCode, Event*) { log += name + ":down "; };
        l->onKeyReleased = [this, name, stop](KeyCode k, Event* e) {
            log += name + ":" + EventKeyboard::nameOf(k) + " ";
            if (stop) e->stopPropagation();
        };
        return l;
    };
    d->addEventListenerWithSceneGraphPriority(keyListener("A", false), a);
    d->addEventListenerWithSceneGraphPriority(keyListener("B", false), b);
    d->addEventListenerWithSceneGraphPriority(keyListener("H", false), hidden);
    // The node of Off was not added to the scene and Disabled is switched off, so neither may
    // appear in the log. H does appear: unlike touches, keys reach the listener of a hidden node.
    // Later siblings come first, then priority 10.
    d->addEventListenerWithSceneGraphPriority(keyListener("Off", false), off);
    d->addEventListenerWithFixedPriority(keyListener("Last", false), 10);
    auto* disabled = keyListener("Disabled", false);
    disabled->setEnabled(false);
    d->addEventListenerWithFixedPriority(disabled, 5);

    d->dispatchKey(KeyCode::KEY_BACK, true);
    d->dispatchKey(EventKeyboard::fromSdlKeycode(27), false);  // Escape
    EXPECT_EQ(log, "H:down B:down A:down Last:down H:back B:back A:back Last:back ");

    log.clear();
    d->addEventListenerWithFixedPriority(keyListener("First", true), -1);
    d->dispatchKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(log, "First:back ");
}

TEST_F(DispatcherTest, AccelerationReachesListenersOnlyWhileTheAccelerometerIsOn) {
    Node* a = box("A", 0, 0, scene);
    std::vector<double> ys;
    d->addEventListenerWithSceneGraphPriority(
        EventListenerAcceleration::create([&](Acceleration* acc, Event*) { ys.push_back(acc->y); }), a);
    d->dispatchAcceleration({0, 0.1, -1, 1.0});
    // A sample queued while the accelerometer is off is lost, not kept: 0.2 does not turn up in
    // the frame run after the switch goes on.
    d->queueAcceleration({0, 0.2, -1, 1.1});
    Director::getInstance()->mainLoop(1.0f / 60);
    Device::setAccelerometerEnabled(true);
    d->dispatchAcceleration({0, 0.5, -1, 1.2});
    d->queueAcceleration({0, 1.05, -1, 1.3});
    Director::getInstance()->mainLoop(1.0f / 60);
    Device::setAccelerometerEnabled(false);
    d->dispatchAcceleration({0, 2.0, -1, 1.4});
    EXPECT_EQ(ys, (std::vector<double>{0.5, 1.05}));
}

TEST_F(DispatcherTest, ADisabledDispatcherDeliversNothing) {
    listen(box("A", 0, 0, scene));
    d->setEnabled(false);
    d->queueTouchBegan(1, Vec2(10, 10));
    Director::getInstance()->mainLoop(1.0f / 60);
    // Finger 2 goes down while delivery is off and is not recorded as active, so its ended has no
    // touch to belong to even though the dispatcher is on again by then.
    d->dispatchTouchBegan(2, Vec2(10, 10));
    d->setEnabled(true);
    d->dispatchTouchEnded(2, Vec2(10, 10));
    EXPECT_EQ(log, "");
    EXPECT_EQ(d->getActiveTouchCount(), 0u);
}

TEST_F(DispatcherTest, MisuseIsReportedAndRefused) {
    // The setting outlives the test, so it is put back at the end. With fatal off each misuse is
    // only counted, and assertCount is a running total, hence the difference.
    bool fatal = isAssertFatal();
    setAssertFatal(false);
    int before = assertCount();
    auto* l = EventListenerTouchOneByOne::create();
    d->addEventListenerWithFixedPriority(l, 1);  // no onTouchBegan
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    d->addEventListenerWithFixedPriority(l, 0);  // priority 0 is the scene graph's
    d->addEventListenerWithSceneGraphPriority(l, nullptr);
    EXPECT_EQ(d->getListenerCount(), 0u);
    // The same listener registers properly once the arguments are right, so the three refusals
    // left no mark on it. The fourth report comes from registering it again.
    d->addEventListenerWithFixedPriority(l, 1);
    d->addEventListenerWithFixedPriority(l, 2);  // already registered
    EXPECT_EQ(d->getListenerCount(), 1u);
    EXPECT_EQ(assertCount() - before, 4);
    setAssertFatal(fatal);
}

TEST_F(DispatcherTest, ListenersWhoseCapturesHoldTheLastReferenceToANodeGoCleanly) {
    // Dropping the first listener releases a node whose destruction takes the
    // second listener with it, while the dispatcher is still going through the list.
    const struct {
        const char* name;
        std::function<void(EventDispatcher*, Node*)> remove;
    } cases[] = {
        {"every listener", [](EventDispatcher* dispatcher, Node*) { dispatcher->removeAllEventListeners(); }},
        {"the listeners of the node",
         [](EventDispatcher* dispatcher, Node* node) { dispatcher->removeEventListenersForTarget(node); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setName("held");
        auto* holder = EventListenerTouchOneByOne::create();
        // The capture is a counted reference, so the node lives as long as this listener, which is
        // itself attached to that node. Removing the listener is what ends the pair.
        holder->onTouchBegan = [keep = RefPtr<Node>(node)](Touch*, Event*) { return false; };
        d->addEventListenerWithSceneGraphPriority(holder, node);
        listen(node);
        AutoreleasePool::current().drain();  // the first listener holds the node's only reference
        // The node is alive when the call starts and gone once it returns, so the pointer must not
        // be used below.
        c.remove(d, node);
        EXPECT_EQ(d->getListenerCount(), 0u);
    }
}

// Uses no fixture, because SetUp would start a Director. One left by an earlier test is destroyed
// first; then the dispatcher comes and goes alone, and must neither create a Director nor leave a
// hook registered.
TEST(DispatcherLifetimeTest, MadeAndDestroyedWithoutADirectorLeavesNoneBehind) {
    Director::destroyInstance();
    EventDispatcher::getInstance();
    EventDispatcher::destroyInstance();
    EXPECT_EQ(Director::peekInstance(), nullptr);
    EXPECT_TRUE(Director::hooks().empty());
}
