// A node whose children show only where (or, inverted, only where not) its
// stencil shape is drawn.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace engine {

/// The stencil is a node of its own, drawn in the clipping node's space as
/// if it were a child (its position, scale and transform apply) but never
/// shown; it goes on and off stage with the clipping node, so its actions
/// run. With the alpha threshold at 1 (the default) every fragment of the
/// stencil's shapes counts; below 1 only texels whose alpha is above the
/// threshold do, which cuts along a sprite's picture instead of its
/// rectangle. Clipping nodes nest (up to the renderer's stencil levels).
/// Without a stencil nothing cuts: the children are drawn as they are.
class ClippingNode : public Node {
public:
    /// Autoreleased; `stencil` is retained (may be null and set later).
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    const char* className() const override { return "ClippingNode"; }

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    /// Children show everywhere except inside the stencil.
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    /// 0..1; see the class comment.
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return alphaThreshold_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    ClippingNode() = default;
    ~ClippingNode() override;

private:
    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace engine
