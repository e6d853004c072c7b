/*
 * Draws a node's subtree through a mask drawn by a second node, the stencil. The stencil is held
 * apart from the children, so enter, exit, cleanup and drawing are passed on to it by hand, and
 * setStencil catches a new one up when swapped on stage.
 */
#include "engine/nodes/ClippingNode.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // Holds a reference so the old stencil is still alive for its onExit below.
    RefPtr<Node> old = stencil_;
    stencil_ = stencil;
    // The stencil lives on stage exactly when the clipping node does.
    if (isRunning()) {
        if (old) old->onExit();
        if (stencil_) {
            stencil_->onEnter();
            stencil_->onEnterTransitionDidFinish();
        }
    }
}

void ClippingNode::setAlphaThreshold(float threshold) { alphaThreshold_ = std::clamp(threshold, 0.f, 1.f); }

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExit() {
    // Leaves in the reverse of the order used by onEnter.
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The stencil is placed in this node's own space, as a child would be.
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    // The order matters: mask, then content, then end, so the clipping stops with this subtree.
    renderer.beginStencilMask(inverted_, alphaThreshold_);
    stencil_->visit(renderer, transform,
                    parentFlags | (isTransformDirtyForDrawing() ? kFlagTransformDirty : 0));
    renderer.beginStencilContent();
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.endStencil();
}

}  // namespace engine
