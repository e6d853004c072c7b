/*
 * Checks how nodes are found, located and printed in a scene graph. Each test builds a small tree
 * under the scene of a headless director, asks app::SceneQuery for a node, a world position or a
 * text dump, and compares the answer with values worked out by hand. Draw order and visibility
 * decide which node wins a search and which lines a dump holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneQuery.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/HeadlessDirector.h"

namespace {

using engine::Node;
using engine::Vec2;

// A node made without a tag carries kInvalidTag, which the dump tests expect to see printed as -1.
Node* child(Node* parent, const std::string& name, int z = 0, int tag = Node::kInvalidTag) {
    Node* n = Node::create();
    n->setName(name);
    n->setTag(tag);
    parent->addChild(n, z);
    return n;
}

class SceneQueryTest : public ::testing::Test {
protected:
    engine::test::HeadlessDirector clock_;
    engine::Scene* scene() { return clock_.scene(); }
};

TEST_F(SceneQueryTest, FindsTheLastDrawnOfTheShownNodes) {
    // Drawing order: a, under (z -1, drawn before its parent), mid, midChild, top.
    Node* a = child(scene(), "x", 0, 5);
    Node* mid = child(scene(), "m", 1);
    Node* under = child(mid, "x", -1, 5);
    Node* midChild = child(mid, "x", 0, 6);
    Node* hidden = child(scene(), "x", 3, 5);
    hidden->setVisible(false);
    Node* insideHidden = child(hidden, "y", 0, 7);

    EXPECT_EQ(app::SceneQuery::findByName(scene(), "x"), midChild);
    // Three nodes carry tag 5. The one at z 3 is hidden, and a (z 0) is drawn before the whole
    // subtree of mid (z 1), so under wins although its own z is -1.
    EXPECT_EQ(app::SceneQuery::findByTag(scene(), 5), under);
    EXPECT_EQ(app::SceneQuery::findByName(scene(), "m"), mid);
    // Nothing below a hidden node counts, however visible itself.
    EXPECT_TRUE(insideHidden->isVisible());
    EXPECT_EQ(app::SceneQuery::findByName(scene(), "y"), nullptr);
    EXPECT_EQ(app::SceneQuery::findByTag(scene(), 7), nullptr);
    EXPECT_EQ(app::SceneQuery::findByName(scene(), "nobody"), nullptr);
    EXPECT_EQ(app::SceneQuery::findByName(nullptr, "x"), nullptr);

    // Re-ordering changes who is in front.
    a->setLocalZOrder(10);
    EXPECT_EQ(app::SceneQuery::findByName(scene(), "x"), a);
}

TEST_F(SceneQueryTest, WorldCentreFollowsTheParentsTransforms) {
    Node* parent = child(scene(), "p");
    parent->setPosition(10, 10);
    parent->setScale(2);
    Node* n = child(parent, "n");
    n->setContentSize(engine::Size(100, 50));
    n->setAnchorPoint(Vec2(0, 0));
    n->setPosition(200, 300);
    Vec2 c = app::SceneQuery::worldCentre(n);
    // With the anchor at (0, 0) the centre lies half a size from the position: 200 + 50 = 250 and
    // 300 + 25 = 325 in the parent. Scale 2 and the offset of 10 give (510, 660).
    EXPECT_NEAR(c.x, 10 + 2 * (200 + 50), 1e-3);
    EXPECT_NEAR(c.y, 10 + 2 * (300 + 25), 1e-3);

    parent->setRotation(90);  // clockwise on screen: +x goes to -y
    c = app::SceneQuery::worldCentre(n);
    // The clockwise quarter turn takes (x, y) to (y, -x): the scaled (500, 650) becomes (650,
    // -500), and the offset makes it (660, -490).
    EXPECT_NEAR(c.x, 10 + 2 * (300 + 25), 1e-3);
    EXPECT_NEAR(c.y, 10 - 2 * (200 + 50), 1e-3);
}

TEST_F(SceneQueryTest, DumpIndentsByDepthAndStopsAtHiddenNodes) {
    Node* panel = child(scene(), "panel", 0, 3);
    panel->setPosition(12.5f, -4);
    panel->setScale(0.5f, 2);
    panel->setRotation(-30);
    panel->setOpacity(128);
    // Added first but with the higher z, so the dump has to list it after "back".
    child(panel, "front", 2);
    child(panel, "back", -1);
    Node* hidden = child(scene(), "hidden");
    hidden->setVisible(false);
    child(hidden, "never");

    std::vector<std::string> lines;
    app::SceneQuery::dump(scene(), [&](const std::string& l) { lines.push_back(l); });
    const std::vector<std::string> expected = {
        "Scene name= tag=-1 pos=0.00,0.00 scale=1.000,1.000 rot=0.00 opacity=255 visible=1",
        "  Node name=panel tag=3 pos=12.50,-4.00 scale=0.500,2.000 rot=-30.00 opacity=128 visible=1",
        "    Node name=back tag=-1 pos=0.00,0.00 scale=1.000,1.000 rot=0.00 opacity=255 visible=1",
        "    Node name=front tag=-1 pos=0.00,0.00 scale=1.000,1.000 rot=0.00 opacity=255 visible=1",
        "  Node name=hidden tag=-1 pos=0.00,0.00 scale=1.000,1.000 rot=0.00 opacity=255 visible=0",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(SceneQueryTest, ANodesOwnFieldsEndItsLine) {
    struct Counter : Node {
        std::string dumpFields() const override { return " undo=2 redo=0"; }
    };
    // Node::create() would build a plain Node without the override, so the subclass is made with
    // new and given to autorelease by hand.
    auto* counter = new Counter();
    counter->autorelease();
    counter->setName("board");
    scene()->addChild(counter);
    std::vector<std::string> lines;
    app::SceneQuery::dump(scene(), [&](const std::string& l) { lines.push_back(l); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              "  Node name=board tag=-1 pos=0.00,0.00 scale=1.000,1.000 rot=0.00 opacity=255 visible=1 "
              "undo=2 redo=0");
}

}  // namespace
