/*
 * Searches and prints a tree of nodes by recursive walks. The finders share a walk over the shown
 * nodes in drawing order and keep the last match; the dump has its own, parent first, which also
 * lists a hidden node. Both walks call sortAllChildren() before reading a node's children.
 */
#include "app/SceneQuery.h"

#include <cstdio>

#include "engine/core/Node.h"

namespace app {

namespace {

// Visits the shown nodes in drawing order: children below zero, the node,
// then the other children (as Node::visit draws them).
template <class F>
void forEachShownInDrawingOrder(engine::Node* node, F& visit) {
    // Returning here leaves out the whole subtree, even children that are themselves set visible.
    if (!node->isVisible()) return;
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on the sort above: with z orders -2, 0, 3 this loop stops at 0, and the later loop
    // goes on from the same `i`.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        forEachShownInDrawingOrder(children[i].get(), visit);
    visit(node);
    for (; i < children.size(); ++i) forEachShownInDrawingOrder(children[i].get(), visit);
}

// Never stops early, since a later match is drawn further in front and must replace an earlier
// one.
template <class Match>
engine::Node* findLast(engine::Node* root, Match match) {
    engine::Node* found = nullptr;
    auto visit = [&](engine::Node* n) {
        if (match(n)) found = n;
    };
    if (root) forEachShownInDrawingOrder(root, visit);
    return found;
}

void dumpNode(engine::Node* node, int depth, std::string& line,
              const std::function<void(const std::string&)>& out) {
    char fields[256];
    std::snprintf(fields, sizeof fields,
                  " tag=%d pos=%.2f,%.2f scale=%.3f,%.3f rot=%.2f opacity=%d visible=%d", node->getTag(),
                  static_cast<double>(node->getPositionX()), static_cast<double>(node->getPositionY()),
                  static_cast<double>(node->getScaleX()), static_cast<double>(node->getScaleY()),
                  static_cast<double>(node->getRotation()), static_cast<int>(node->getOpacity()),
                  node->isVisible() ? 1 : 0);
    // One buffer serves the whole recursion, so the line must reach `out` before a child
    // overwrites it.
    line.assign(static_cast<size_t>(depth) * 2, ' ');
    line += node->className();
    line += " name=";
    line += node->getName();
    line += fields;
    line += node->dumpFields();
    out(line);
    if (!node->isVisible()) return;
    node->sortAllChildren();
    for (const auto& child : node->getChildren()) dumpNode(child.get(), depth + 1, line, out);
}

}  // namespace

engine::Node* SceneQuery::findByName(engine::Node* root, const std::string& name) {
    return findLast(root, [&](const engine::Node* n) { return n->getName() == name; });
}

engine::Node* SceneQuery::findByTag(engine::Node* root, int tag) {
    return findLast(root, [tag](const engine::Node* n) { return n->getTag() == tag; });
}

// Halves the size in the node's own space, then converts: 100x40 starts as (50, 20).
engine::Vec2 SceneQuery::worldCentre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

void SceneQuery::dump(engine::Node* root, const std::function<void(const std::string&)>& out) {
    if (!root) return;
    std::string line;
    dumpNode(root, 0, line, out);
}

}  // namespace app
