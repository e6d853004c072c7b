// Scene-graph behaviour: transforms, ownership, z-order, colour and lifecycle.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/HeadlessDirector.h"

namespace engine {
namespace {

// Absolute tolerance for results that pass through float sines, cosines and products, where a
// coordinate that should be 0 can come out a tiny fraction off.
constexpr float kTol = 1e-3f;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
}

// Writes what happens to it into a shared log.
class LoggingNode : public Node {
public:
    // The node comes back autoreleased, so the caller owns no reference: once the pool drains,
    // only a parent or a RefPtr keeps it alive. The log is borrowed and has to outlive the node,
    // because the destructor still writes to it.
    static LoggingNode* create(std::string name, std::vector<std::string>* log) {
        auto* node = new LoggingNode(std::move(name), log);
        node->autorelease();
        return node;
    }
    // Logs before handing on to Node, which passes the call down to the children. That is why a
    // parent's line stands before its child's, here and in onExit() and cleanup().
    void onEnter() override {
        log_->push_back("enter " + label_);
        Node::onEnter();
    }
    void onExit() override {
        log_->push_back("exit " + label_);
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back("cleanup " + label_);
        Node::cleanup();
    }
    void draw(Renderer&, const Mat4&, uint32_t) override { log_->push_back("draw " + label_); }

protected:
    LoggingNode(std::string label, std::vector<std::string>* log) : label_(std::move(label)), log_(log) {}
    // A derived destructor body runs before the base class destructor, so a node's line is written
    // before those of children that die with it.
    ~LoggingNode() override { log_->push_back("destroyed " + label_); }

private:
    std::string label_;
    std::vector<std::string>* log_;
};

// visit() only passes the renderer through to draw(); core never touches it.
Renderer& fakeRenderer() {
    // Static, so the address stays valid after the return. No Renderer lives there: the reference
    // may be passed along but not used.
    static int storage;
    return *reinterpret_cast<Renderer*>(&storage);
}

// Members are built in the order declared and destroyed in reverse, so the order here matters:
// scene is read from headless, and nodes destroyed along with headless can still write to log.
// GoogleTest builds a new fixture for each test, so the log starts empty each time.
class NodeTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the Director, which destroys the scene
    test::HeadlessDirector headless;
    Scene* scene = headless.scene();
};

// Sizes and scales from callers' arithmetic: an infinity or NaN is misuse,
// reported, and replaced by a value that keeps the tree drawable.
TEST_F(NodeTest, NonFiniteScalesAndSizesAreRefusedWithASafeValue) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Lets a failed engine assertion be counted instead of ending the run. The setting belongs to
    // no object and would carry over into later tests, so it is put back at the end; only EXPECT
    // checks come in between, since a failing ASSERT would return before that.
    setAssertFatal(false);
    Node* node = Node::create();
    // The counter is a running total, so checks compare differences against a value taken just
    // before the call.
    int before = assertCount();
    node->setScale(nan, 2);
    EXPECT_EQ(assertCount() - before, 1);
    // Each component is judged by itself: the NaN becomes 1, the neutral scale, while the valid 2
    // is kept.
    EXPECT_EQ(node->getScaleX(), 1.f);
    EXPECT_EQ(node->getScaleY(), 2.f);
    before = assertCount();
    node->setContentSize(Size(inf, 30));
    EXPECT_EQ(assertCount() - before, 1);
    // An infinite width becomes 0 rather than 1, and the valid height of 30 survives.
    EXPECT_EQ(node->getContentSize(), Size(0, 30));
    setAssertFatal(true);
}

TEST_F(NodeTest, NestedWorldTransformsFollowPositionScaleRotationAndAnchor) {
    Node* parent = Node::create();
    // With the middle as anchor, the point (50, 25) of the parent is what setPosition() places and
    // what scale and rotation turn about. A child's position is still measured from the parent's
    // bottom-left corner.
    parent->setContentSize({100, 50});
    parent->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    parent->setPosition(300, 400);
    parent->setScale(2);
    parent->setRotation(90);  // clockwise: the parent's +x points down on screen
    scene->addChild(parent);

    Node* child = Node::create();
    child->setPosition(60, 25);  // 10 right of the parent's centre
    parent->addChild(child);

    // 10 units right of centre, scaled to 20, turned clockwise: 20 below.
    expectNear(child->convertToWorldSpace({0, 0}), {300, 380});
    // The AR variant measures from the anchor, so its origin lands on the parent's position
    // whatever the scale and rotation.
    expectNear(parent->convertToWorldSpaceAR({0, 0}), {300, 400});
    // The corner lies (-50, -25) from the anchor. Scaled by 2 that is (-100, -50), and a clockwise
    // quarter turn takes (x, y) to (y, -x), giving (-50, 100).
    expectNear(parent->convertToWorldSpace({0, 0}), {300 - 50, 400 + 100});

    parent->setPosition(0, 0);  // a parent change reaches the cached child transform
    // The child is still 20 below the parent's anchor, which now sits at the origin. A transform
    // kept from the earlier read would give (300, 380) again.
    expectNear(child->convertToWorldSpace({0, 0}), {0, -20});
}

TEST_F(NodeTest, PositiveRotationTurnsClockwiseOnScreen) {
    Node* node = Node::create();
    scene->addChild(node);
    // Each row gives where a point one unit to the node's right ends up, with y pointing up. A
    // negative angle turns the other way, and 450 is a full turn plus 90, so it matches the 90
    // row.
    const struct {
        float degrees;
        Vec2 rightOfNode;
    } cases[] = {{0, {1, 0}}, {90, {0, -1}}, {180, {-1, 0}}, {-90, {0, 1}}, {450, {0, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        node->setRotation(c.degrees);
        // The node has no size and stays at the origin, so the result is the bare direction with
        // no anchor or position mixed in.
        expectNear(node->convertToWorldSpace({1, 0}), c.rightOfNode);
    }
}

TEST_F(NodeTest, ConvertToNodeSpaceUndoesConvertToWorldSpace) {
    Node* a = Node::create();
    a->setContentSize({40, 30});
    a->setAnchorPoint({0.25f, 0.75f});
    a->setPosition(120, -35);
    a->setRotation(33);
    // Uneven scale here, above b's own rotation, shears b's world transform, so undoing it takes
    // the whole chain of matrices and not just b's values. No scale may be 0, as such a transform
    // has no inverse.
    a->setScale(1.5f, 0.5f);
    Node* b = Node::create();
    b->setPosition(7, 9);
    b->setRotation(-120);
    b->setScale(3);
    scene->addChild(a);
    a->addChild(b);

    for (Vec2 p : {Vec2{0, 0}, Vec2{10, -4}, Vec2{-250, 600}}) {
        expectNear(b->convertToNodeSpace(b->convertToWorldSpace(p)), p);
        expectNear(b->convertToWorldSpace(b->convertToNodeSpace(p)), p);
        // The AR pair is checked on a because a has a size: its anchor lies at (10, 22.5), so AR
        // and plain results differ. On b, which has no size, they would be the same.
        expectNear(a->convertToNodeSpaceAR(a->convertToWorldSpaceAR(p)), p);
    }
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace) {
    Node* node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setPosition(200, 100);
    // The anchor is half the size in from the corner: 200 - 50 = 150 and 100 - 25 = 75.
    EXPECT_EQ(node->getBoundingBox(), Rect(150, 75, 100, 50));

    node->setRotation(90);
    node->setScale(2);
    // Scaled to 200 by 100 and turned a quarter, the box is 100 wide and 200 high, still centred
    // on (200, 100). Its corner is therefore (150, 0).
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 150, kTol);
    EXPECT_NEAR(box.origin.y, 0, kTol);
    EXPECT_NEAR(box.size.width, 100, kTol);
    EXPECT_NEAR(box.size.height, 200, kTol);
}

TEST_F(NodeTest, ScenesAndLayersArePlacedByTheirBottomLeftCorner) {
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(640, 960));
    EXPECT_EQ(scene->getContentSize(), Size(640, 960));
    layer->setPosition(10, 20);
    // The position is the box's corner itself; no share of the size is taken off for the anchor,
    // unlike for the plain node in the test before.
    EXPECT_EQ(layer->getBoundingBox(), Rect(10, 20, 640, 960));
    // Scaling still happens about the anchor (the middle).
    layer->setScale(0.5f);
    // At half scale the layer measures 320 by 480 about its unmoved centre (330, 500), so the
    // corner moves in by 160 and 240.
    Rect box = layer->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 10 + 160, kTol);
    EXPECT_NEAR(box.origin.y, 20 + 240, kTol);
}

TEST_F(NodeTest, EqualZOrdersKeepInsertionOrderAndReorderingGoesLast) {
    auto add = [&](const char* name, int z) {
        auto* n = LoggingNode::create(name, &log);
        scene->addChild(n, z);
        return n;
    };
    add("a", 0);
    add("b", -1);
    Node* c = add("c", 0);
    add("d", 1);
    add("e", 0);
    add("f", -1);

    // The scene is already running, so adding the nodes logged "enter" lines; they are dropped to
    // leave just the drawing order. The scene is no LoggingNode and adds no line of its own.
    log.clear();
    scene->visit(fakeRenderer(), Mat4::identity(), 0);
    // Sorted by z first, then by arrival: b and f at -1, then a, c and e at 0, then d at 1.
    EXPECT_EQ(log, (std::vector<std::string>{"draw b", "draw f", "draw a", "draw c", "draw e", "draw d"}));

    c->setLocalZOrder(0);  // same z, but counts as arriving now
    log.clear();
    scene->visit(fakeRenderer(), Mat4::identity(), 0);
    // Only c moves, to the end of the z 0 group behind e; the nodes at other z values keep their
    // places.
    EXPECT_EQ(log, (std::vector<std::string>{"draw b", "draw f", "draw a", "draw e", "draw c", "draw d"}));
}

TEST_F(NodeTest, VisitDrawsNegativeChildrenBeforeTheParentAndSkipsHiddenSubtrees) {
    auto* parent = LoggingNode::create("parent", &log);
    parent->addChild(LoggingNode::create("behind", &log), -2);
    parent->addChild(LoggingNode::create("front", &log), 3);
    auto* hidden = LoggingNode::create("hidden", &log);
    // This child is itself visible; it goes undrawn solely because visit() does not descend into a
    // hidden parent.
    hidden->addChild(LoggingNode::create("under-hidden", &log));
    hidden->setVisible(false);
    // At z 1 it would be drawn between parent and front if it were visible.
    parent->addChild(hidden, 1);
    scene->addChild(parent);

    log.clear();
    scene->visit(fakeRenderer(), Mat4::identity(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"draw behind", "draw parent", "draw front"}));
}

TEST_F(NodeTest, RemovingWithCleanupStopsEverythingAndDestroysAtTheLastReference) {
    auto* node = LoggingNode::create("n", &log);
    auto* child = LoggingNode::create("kid", &log);
    node->addChild(child);
    scene->addChild(node);
    int calls = 0;
    child->schedule([&](float) { ++calls; }, "tick");
    headless.step();  // drains the pool: the tree holds the only references now
    ASSERT_EQ(calls, 1);

    // A second reference, so that removal and destruction can be observed apart. It also keeps
    // child valid for the checks below, since node still owns it.
    RefPtr<Node> holder(node);
    log.clear();
    node->removeFromParent();
    // The whole subtree leaves the stage before any of it is cleaned up, parent first in both
    // passes. No "destroyed" line appears while holder has its reference.
    EXPECT_EQ(log, (std::vector<std::string>{"exit n", "exit kid", "cleanup n", "cleanup kid"}));
    EXPECT_FALSE(child->isScheduled("tick"));
    headless.step(3);
    // The count stays at 1 over three more frames, so the timer is truly gone and not just
    // unlisted.
    EXPECT_EQ(calls, 1);

    log.clear();
    // Drops the last reference to node, and with it the only one to child.
    holder = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"destroyed n", "destroyed kid"}));
}

TEST_F(NodeTest, RemovingWithoutCleanupKeepsTimersForLater) {
    Node* node = Node::create();
    // Keeps the node alive while it has no parent, because the steps in between drain the pool.
    RefPtr<Node> holder(node);
    scene->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick");
    headless.step();
    // With false, the node leaves the stage but cleanup is skipped, so its timer is paused and not
    // dropped.
    node->removeFromParent(false);
    headless.step(2);
    EXPECT_EQ(calls, 1);  // paused while off stage
    scene->addChild(node);
    headless.step(2);
    // One call before removal, none while away, two after the return: missed frames are not made
    // up.
    EXPECT_EQ(calls, 3);
}

TEST_F(NodeTest, ChildrenAreFoundByTagAndNameAndRemovedByTag) {
    // The last argument picks the overload: a number sets the tag, a string sets the node's name.
    // The string given to create() is just the label used in the log, so "two" is found as
    // "second".
    scene->addChild(LoggingNode::create("one", &log), 0, 7);
    scene->addChild(LoggingNode::create("two", &log), 0, "second");
    EXPECT_NE(scene->getChildByTag(7), nullptr);
    EXPECT_EQ(scene->getChildByName("second")->getName(), "second");
    EXPECT_EQ(scene->getChildByTag(8), nullptr);
    EXPECT_EQ(scene->getChildByName("third"), nullptr);

    // Drains the pool, so that the removal below drops the last reference and the "destroyed" line
    // comes at once.
    headless.step();
    log.clear();
    scene->removeChildByTag(7);
    EXPECT_EQ(log, (std::vector<std::string>{"exit one", "cleanup one", "destroyed one"}));
    scene->removeChildByTag(7);  // nothing left with that tag: no effect
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(NodeTest, MisuseIsRefusedWithAnAssertion) {
    setAssertFatal(false);
    int before = assertCount();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    a->addChild(b);
    b->setName("b");
    b->setTag(5);
    scene->addChild(b);                // already has a parent
    scene->addChild(b, 0, "renamed");  // refused: keeps its name
    scene->addChild(b, 0, 9);          // refused: keeps its tag
    // This call breaks two rules, as a already has the scene for a parent, yet it adds a single
    // report.
    b->addChild(a);                    // would make a cycle
    a->addChild(nullptr);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_EQ(a->getParent(), scene);
    EXPECT_EQ(b->getName(), "b");
    EXPECT_EQ(b->getTag(), 5);
    // Five bad calls, one report each; the two valid addChild() calls at the start add none.
    EXPECT_EQ(assertCount() - before, 5);
    setAssertFatal(true);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyFromParentsThatAskForIt) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // plain nodes do not cascade

    parent->setCascadeOpacityEnabled(true);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child itself does not cascade
    child->setCascadeOpacityEnabled(true);
    // Now that child passes its value on, grandchild shows its own 255 scaled by child's displayed
    // 64, not by child's own 128.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 128, 0});
    child->setColor({128, 255, 255});
    // Channels multiply separately: 255 with 128 gives 128, 128 with 255 gives 128, and 0 with 255
    // gives 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));

    // No frame has run, so the pool still holds child after the parent lets go and it may be read
    // below. Without a parent its displayed values fall back to its own.
    child->removeFromParent();
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

// Counts how often its displayed values are recomputed.
class CountingNode : public Node {
public:
    static CountingNode* create() {
        auto* node = new CountingNode();
        node->init();
        node->autorelease();
        return node;
    }
    // The call must go on to Node, which does the actual computing; the override just counts it.
    void updateDisplayedOpacity(uint8_t parentOpacity) override {
        ++opacityUpdates;
        Node::updateDisplayedOpacity(parentOpacity);
    }
    void updateDisplayedColor(const Color3B& parentColor) override {
        ++colorUpdates;
        Node::updateDisplayedColor(parentColor);
    }
    int opacityUpdates = 0;
    int colorUpdates = 0;
};

TEST_F(NodeTest, DisplayedValuesOfADeepChainFollowEveryChangeMadeBeforeTheyAreRead) {
    // A cascading chain changed at several depths, reparented and switched
    // while stale: every read must see the product of what is above it now.
    std::vector<Node*> chain;
    for (int i = 0; i < 6; ++i) {
        Node* n = Node::create();
        n->setCascadeOpacityEnabled(true);
        n->setCascadeColorEnabled(true);
        // Each node hangs under the one before, so chain[0] is the root. None of them is on stage:
        // displayed values need no running scene.
        if (!chain.empty()) chain.back()->addChild(n);
        chain.push_back(n);
    }
    chain[0]->setOpacity(128);
    chain[3]->setOpacity(128);
    chain[1]->setColor({128, 255, 255});
    // Both 128s lie above chain[5], giving 128 * 128 / 255, or 64. Only the first lies above
    // chain[2], which shows 128.
    EXPECT_EQ(chain[5]->getDisplayedOpacity(), 64);
    EXPECT_EQ(chain[2]->getDisplayedOpacity(), 128);
    EXPECT_EQ(chain[5]->getDisplayedColor(), Color3B(128, 255, 255));

    chain[0]->setOpacity(255);
    chain[4]->setOpacity(0);
    // Reading halfway down brings values up to date as far as chain[3], and must leave chain[4]
    // and chain[5] marked as stale for the next read.
    EXPECT_EQ(chain[3]->getDisplayedOpacity(), 128) << "read above the second change";
    EXPECT_EQ(chain[5]->getDisplayedOpacity(), 0);

    // A stale subtree moved under another parent takes that parent's values.
    chain[4]->setOpacity(255);
    chain[2]->setOpacity(64);
    Node* other = Node::create();
    other->setCascadeOpacityEnabled(true);
    other->setOpacity(128);
    chain[3]->removeFromParent();
    other->addChild(chain[3]);
    // Under other this is 128 * 128 / 255 = 64. Had the old parent's 64 still counted, it would be
    // 32.
    EXPECT_EQ(chain[5]->getDisplayedOpacity(), 64);

    // Switching cascading off while the parent's value is stale.
    other->setOpacity(32);
    other->setCascadeOpacityEnabled(false);
    // With other no longer cascading, the 128 set on chain[3] is all that remains; its pending
    // change to 32 must not leak through.
    EXPECT_EQ(chain[5]->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, SettingTheSameColourOrOpacityAgainRecomputesNothing) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    CountingNode* child = CountingNode::create();
    parent->addChild(child);
    parent->setOpacity(100);
    parent->setColor({10, 20, 30});
    // These first reads settle the pending changes, so the counts taken next are a true baseline.
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(10, 20, 30));
    const int opacityUpdates = child->opacityUpdates, colorUpdates = child->colorUpdates;
    for (int i = 0; i < 5; ++i) {
        parent->setOpacity(100);
        parent->setColor({10, 20, 30});
        // The read belongs inside the loop: recomputing waits for a read, so an opacity needlessly
        // marked stale would show up in the count only here.
        EXPECT_EQ(child->getDisplayedOpacity(), 100);
    }
    EXPECT_EQ(child->opacityUpdates, opacityUpdates);
    EXPECT_EQ(child->colorUpdates, colorUpdates);

    // Many changes before a read cost one recomputation.
    for (uint8_t v = 1; v < 50; ++v) parent->setOpacity(v);
    EXPECT_EQ(child->getDisplayedOpacity(), 49);
    // Each of the 49 calls sets a new value, yet they only mark the child as stale; the single
    // read does the work once.
    EXPECT_EQ(child->opacityUpdates, opacityUpdates + 1);
}

TEST_F(NodeTest, EnteringAndLeavingTheStageReachesTheWholeSubtree) {
    auto* parent = LoggingNode::create("p", &log);
    parent->addChild(LoggingNode::create("c", &log));
    EXPECT_TRUE(log.empty());  // not on stage yet
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"enter p", "enter c"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(parent->getScene(), scene);

    auto* late = LoggingNode::create("late", &log);
    parent->addChild(late);
    // Adding to a parent that is already running brings the child on stage at once.
    EXPECT_TRUE(late->isRunning());
}

TEST_F(NodeTest, RemoveAllChildrenReleasesEveryChild) {
    for (const char* name : {"a", "b", "c"}) scene->addChild(LoggingNode::create(name, &log));
    // Empties the pool, leaving the scene as sole owner, so that removal destroys the children on
    // the spot.
    headless.step();
    log.clear();
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Finding the prefix at position 0 picks out the destructor lines and skips the "exit" and
    // "cleanup" ones. Order is left to the next test.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& s) { return s.rfind("destroyed", 0) == 0; }),
              3);
}

// Destructors trace (a form's closing, say): children go first to last,
// whether their parent goes or only they do, on every C++ library.
TEST_F(NodeTest, ChildrenAreReleasedFirstToLast) {
    const std::vector<std::string> inOrder{"destroyed back", "destroyed middle", "destroyed front"};
    auto fill = [this](Node* parent) {
        for (const char* name : {"back", "middle", "front"})
            parent->addChild(LoggingNode::create(name, &log));
    };
    // Keeps only the destructor lines, in the order written, so exit and cleanup lines do not
    // disturb the comparison.
    auto destroyed = [this] {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind("destroyed", 0) == 0) out.push_back(line);
        return out;
    };

    auto* parent = LoggingNode::create("parent", &log);
    scene->addChild(parent);
    fill(parent);
    headless.step();
    log.clear();
    // First case: the children go while their parent lives on, which lets the same parent be
    // filled again below.
    parent->removeAllChildren();
    EXPECT_EQ(destroyed(), inOrder);

    fill(parent);
    headless.step();
    log.clear();
    parent->removeFromParent();
    std::vector<std::string> expected = inOrder;
    // The parent's own line comes first, since its destructor body runs before Node's destructor
    // lets go of the children.
    expected.insert(expected.begin(), "destroyed parent");
    EXPECT_EQ(destroyed(), expected);
}

}  // namespace
}  // namespace engine
